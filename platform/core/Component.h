#pragma once
// Base of every component. The engine calls the hooks below at fixed moments of the frame
// (the order lives in Engine::frame). Every hook runs under a guard: an exception is logged
// with this object as context and the rest of that hook is skipped.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/Life.h"
#include "platform/core/Math.h"
#include "platform/core/Routine.h"

namespace zk {

class SceneObject;
class Engine;
struct TypeInfo;

class Component {
  public:
    Component() = default;
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    // --- Engine moments. None of them may delete `this` directly: use Engine::destroy. ---
    // Once, when the object first becomes live and shown. All objects of a loaded scene are
    // created before any of them starts, so references may be looked up but not yet used.
    virtual void onCreated() {}
    // Each time the component becomes enabled on a shown object (and after onCreated).
    virtual void onEnabled() {}
    virtual void onDisabled() {}
    // Once, before the first frame or physics step this component takes part in.
    virtual void onStarted() {}
    // Every frame, game clock (Time::deltaTime()). The three per-frame hooks' own bodies mark
    // the component as one that does not override them, and the engine's passes leave it out
    // from then on: a scene of props costs nothing per frame for the hooks it never uses.
    virtual void onUpdate() { unusedHooks_ |= kUpdateHook; }
    // Every frame after every onUpdate, routines and animators: cameras that follow.
    virtual void onLateUpdate() { unusedHooks_ |= kLateUpdateHook; }
    // Every fixed step (Time::fixedDeltaTime()), before the physics world steps.
    virtual void onPhysicsStep() { unusedHooks_ |= kPhysicsStepHook; }
    // After a physics step, once per pair that began or stopped touching a trigger.
    virtual void onTriggerEnter(SceneObject& /*other*/) {}
    virtual void onTriggerExit(SceneObject& /*other*/) {}
    // After every physics step in which the pair still touches (2D sensors).
    virtual void onTriggerStay(SceneObject& /*other*/) {}
    // The app went to the background (paused = true) or came back.
    virtual void onAppPaused(bool /*paused*/) {}
    // Once, when the component or its object is destroyed (only if onCreated ran).
    virtual void onDestroyed() {}

    // Where the object is to be drawn this frame, when that is not where its node stands (a
    // body drawn between its last two physics steps). False: at the node.
    virtual bool drawnPose(Vec3& /*position*/, Quat& /*rotation*/) const { return false; }

    SceneObject& object() const { return *object_; }
    Engine& engine() const;
    const Life& life() const { return life_; }
    bool destroyed() const { return destroyed_; }
    // The registered type name ("bicycle_code"), or "Component" for unregistered ones.
    const std::string& typeName() const;
    // "typeName on 'a/b/c'", for error messages.
    std::string describe() const;

    // onStarted has run: hooks of other services (an animator's IK pass) wait for it.
    bool started() const { return started_; }
    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    // Enabled, and its object shown in the live scene.
    bool activeAndEnabled() const;

    // --- Routines: run on this component, stop when its object is hidden or destroyed. ---
    RoutineHandle startRoutine(Routine routine);
    void stopRoutine(RoutineHandle handle);
    void stopAllRoutines();

    // --- Delayed calls of this component's own registered operations, in game seconds. ---
    void invoke(std::string_view operation, float delaySeconds);
    void invokeRepeating(std::string_view operation, float delaySeconds, float repeatSeconds);
    void cancelInvoke();
    void cancelInvoke(std::string_view operation);
    bool isInvoking(std::string_view operation) const;
    // Game seconds until the next pending delayed call of `operation`; negative when none is.
    double invokeTimeLeft(std::string_view operation) const;

  private:
    friend class Engine;
    friend class SceneObject;
    friend class SceneBlueprint;
    SceneObject* object_ = nullptr;
    const TypeInfo* type_ = nullptr;
    Life life_ = makeLife();
    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // onEnabled has run without a matching onDisabled
    bool destroyed_ = false;
    bool registered_ = false;      // live in the engine
    bool hooked_ = false;          // in the engine's per-frame hook lists (from its first enable)
    std::uint64_t liveOrder_ = 0;  // when it went live: the hook lists' order
    static constexpr unsigned char kUpdateHook = 1, kLateUpdateHook = 2, kPhysicsStepHook = 4;
    unsigned char unusedHooks_ = 0;  // per-frame hooks this class leaves as the base's
};

}  // namespace zk
