#pragma once
// The engine: owns the scene objects and the services, runs the frame in its fixed order, loads
// scenes and copies templates. Everything the game shares (input, the store, the quality, the
// screen, the device...) is a service of one engine, so two engines in one process (tests,
// benches) share nothing. Engine::current() is the running engine, the newest one alive: the
// static faces the game's own names need (ProgressStore::ReadInt, Time::deltaTime, Input's
// getters) forward to it.
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "platform/core/Codec.h"
#include "platform/core/Log.h"
#include "platform/core/Routine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"

namespace zk {

class SceneBlueprint;
class TemplateLibrary;
struct RoutineRecord;
struct DelayedCall;

// A service that takes part in the frame (physics world, animators, renderer, input).
// Each hook runs at its place in Engine::frame; none may destroy objects directly (use
// Engine::destroy, which waits for the end of the frame).
class EngineSystem {
  public:
    virtual ~EngineSystem() = default;
    // The engine this system was added to (Engine::addSystem sets it).
    Engine& engine() const { return *engine_; }
    bool hasEngine() const { return engine_ != nullptr; }
    // First thing in a frame, unscaled clock: read devices into input state.
    virtual void pollInput() {}
    // Once per fixed step after the components' physics steps, game clock (`dt` is the fixed
    // step). Report trigger contacts of the step through Engine::dispatchTrigger.
    virtual void stepWorld(double /*dt*/) {}
    // After routines resumed, before after-frame updates: animators and their IK pass.
    virtual void animate(double /*dt*/) {}
    // After the after-frame updates; `interpolation` places the drawn pose between steps.
    virtual void render(double /*interpolation*/) {}
    // The active scene is about to be replaced (its objects are still alive).
    virtual void sceneUnloading() {}
    // A scene being loaded is built and waits to go live (its objects are not live yet): a
    // renderer can get what they draw with ready now, rather than in the frame they appear.
    // True when it did work: the scene then goes live a frame later, not in this one.
    virtual bool sceneStaged(const std::vector<std::unique_ptr<SceneObject>>& /*objects*/) {
        return false;
    }

  private:
    friend class Engine;
    Engine* engine_ = nullptr;
};

struct FrameTime {
    double gameTime = 0;  // game seconds since the engine started
    double unscaledTime = 0;
    double gameDelta = 0;  // this frame's game seconds
    double unscaledDelta = 0;
    double fixedStep = 0.02;
    bool inFixedStep = false;
    std::int64_t frameCount = 0;
    int targetFrameRate = -1;
    double delta() const { return inFixedStep ? fixedStep : gameDelta; }
};

// A scene being loaded in the background. A worker thread reads the file, parses it and
// checks it whole; the main thread then builds the objects (one frame) and hands the scene
// over (the next), so the frames in between keep running.
class SceneLoad {
  public:
    const std::string& sceneName() const { return name_; }
    // 0 to 1: creeping towards 0.5 while the worker reads, 0.9 once built (held there while
    // activation is not allowed), 1 when the scene is live.
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    bool failed() const { return !error_.empty(); }
    const std::string& error() const { return error_; }
    bool allowSceneActivation = true;

  private:
    friend class Engine;
    std::string name_;
    float progress_ = 0;
    bool done_ = false;
    std::string error_;
    int stage_ = 0;
    std::future<std::unique_ptr<SceneBlueprint>> reading_;
    std::unique_ptr<SceneBlueprint> blueprint_;
    std::vector<std::unique_ptr<SceneObject>> staged_;
};

// Which moment of a trigger contact an event reports.
enum class TriggerPhase { Enter, Stay, Exit };

namespace detail {
// Every service type has its own slot in every engine, numbered as the types are first used.
std::size_t nextServiceSlot();
template <class T>
std::size_t serviceSlot() {
    static const std::size_t slot = nextServiceSlot();
    return slot;
}
}  // namespace detail

struct EngineOptions {
    std::filesystem::path assetsDir;  // empty: the game's assets folder
};

class Engine {
  public:
    explicit Engine(EngineOptions options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& current();
    static bool hasCurrent();
    static std::filesystem::path defaultAssetsDir();
    const std::filesystem::path& assetsDir() const { return assetsDir_; }

    // --- The frame ---
    // Runs one frame covering `unscaledSeconds` of wall time. The order is written here only.
    void frame(double unscaledSeconds);
    void runFrames(int count, double unscaledSeconds = 1.0 / 60.0);
    // One fixed step as a frame runs it (the components' steps, then the worlds' with their
    // trigger events), outside any frame: for benchmarks that time a step alone.
    void fixedStep();
    // Runs frames until `gameSeconds` of game time have passed (or maxFrames ran).
    void runFor(double gameSeconds, double unscaledSeconds = 1.0 / 60.0, int maxFrames = 1000000);
    FixedStepClock& clock() { return clock_; }
    FrameTime& frameTime() { return time_; }
    const FrameTime& frameTime() const { return time_; }

    void addSystem(std::shared_ptr<EngineSystem> system);
    template <class T>
    T* system() const {
        for (const auto& s : systems_) {
            if (auto* t = dynamic_cast<T*>(s.get())) return t;
        }
        return nullptr;
    }
    // The engine's services, one of each type. A service lives as long as its engine and goes
    // after every object of it has had its destroyed hook, the last installed first. Replacing
    // one releases the old one at once. Lookups are an index into a vector: cheap enough for a
    // static face called many times a frame.
    template <class T>
    void setService(std::shared_ptr<T> service) {
        const std::size_t slot = detail::serviceSlot<T>();
        if (slot >= services_.size()) services_.resize(slot + 1);
        std::shared_ptr<void> old = std::move(services_[slot]);
        services_[slot] = std::static_pointer_cast<void>(std::move(service));
        std::erase(serviceOrder_, slot);
        if (services_[slot]) serviceOrder_.push_back(slot);
    }
    template <class T>
    T* service() const {
        const std::size_t slot = detail::serviceSlot<T>();
        return slot < services_.size() ? static_cast<T*>(services_[slot].get()) : nullptr;
    }
    // The engine's T, made on first use: T(Engine&) when it has that constructor, else T().
    // Main thread only.
    template <class T>
    T& ensureService() {
        if (T* existing = service<T>()) return *existing;
        std::shared_ptr<T> made;
        if constexpr (std::is_constructible_v<T, Engine&>)
            made = std::make_shared<T>(*this);
        else
            made = std::make_shared<T>();
        T& ref = *made;
        setService<T>(std::move(made));
        return ref;
    }

    // --- Objects ---
    // A new object in the live scene (under `parent` when given).
    SceneObject& createObject(std::string name, SceneObject* parent = nullptr);
    // Destroys at the end of this frame, or after `delaySeconds` of game time.
    void destroy(SceneObject& object, float delaySeconds = 0);
    void destroy(Component& component);
    // Destroys now: hooks run and references see it gone at once; memory goes at frame end.
    void destroyImmediate(SceneObject& object);
    // The object's whole tree survives scene changes.
    void markPersistent(SceneObject& object);

    // Shown objects only. "a/b/c" is a path from a root; a plain name matches anywhere.
    SceneObject* find(std::string_view nameOrPath) const;
    // Any object, shown or hidden, by path from a root.
    SceneObject* findPath(std::string_view path) const;
    SceneObject* findWithTag(std::string_view tag) const;
    std::vector<SceneObject*> findAllWithTag(std::string_view tag) const;
    const std::vector<SceneObject*>& roots() const { return roots_; }
    std::size_t objectCount() const { return objects_.size(); }
    template <class T>
    T* findComponent(bool includeHidden = false) const {
        for (SceneObject* r : roots_) {
            if (T* t = r->getComponentInChildren<T>(includeHidden)) return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> findComponents(bool includeHidden = false) const {
        std::vector<T*> out;
        for (SceneObject* r : roots_) {
            auto more = r->getComponentsInChildren<T>(includeHidden);
            out.insert(out.end(), more.begin(), more.end());
        }
        return out;
    }

    // --- Templates (assets/templates/NAME.json) ---
    // A live copy named NAME + "(Clone)". Throws SceneError for an unknown or bad template.
    SceneObject& instantiate(const std::string& templateName, SceneObject* parent = nullptr);
    SceneObject& instantiate(const TemplateRef& ref, Vec3 position, Quat rotation,
                             SceneObject* parent = nullptr);
    TemplateLibrary& templates() { return *templates_; }

    // --- Scenes (assets/scenes/NAME.json) ---
    // Loads now and activates at once; throws SceneError on a bad scene (the old one stays).
    void loadScene(const std::string& name);
    // Loads over the next frames; progress goes 0 to 1, holding at 0.9 until allowed.
    std::shared_ptr<SceneLoad> loadSceneAsync(const std::string& name);
    const std::string& activeSceneName() const { return activeScene_; }
    // Counts the scenes that went live: a level started again has the same name, not the same
    // count.
    std::uint64_t sceneActivations() const { return sceneActivations_; }
    // Off: a frame finds the worker still reading and goes on, so the frames and the loading
    // bar never wait for the disk (a window on the wall clock). On (the default, headless and
    // tests): the frame after the worker started waits for it, so a load takes the same frames
    // on every run.
    void setWaitForReading(bool wait) { waitForReading_ = wait; }
    std::filesystem::path scenePath(const std::string& name) const;
    // Scene text used instead of the file of that name (tests, generated scenes).
    void registerScene(const std::string& name, Json document);
    Json sceneDocument(const std::string& name) const;

    // --- Events from services ---
    void dispatchTrigger(SceneObject& self, SceneObject& other, bool enter) {
        dispatchTrigger(self, other, enter ? TriggerPhase::Enter : TriggerPhase::Exit);
    }
    void dispatchTrigger(SceneObject& self, SceneObject& other, TriggerPhase phase);
    void setAppPaused(bool paused);

    // --- Guards ---
    // Runs f; an exception is logged with the component as context. Returns false if it threw.
    template <class F>
    bool guard(const Component* context, std::string_view moment, F&& f) {
        try {
            f();
            return true;
        } catch (const std::exception& e) {
            logFailure(context, moment, e.what());
        } catch (...) {
            logFailure(context, moment, "unknown exception");
        }
        return false;
    }
    void logFailure(const Component* context, std::string_view moment, std::string_view what);

    // --- Used by Component ---
    RoutineHandle startRoutine(Component& owner, Routine routine);
    void stopRoutine(Component& owner, RoutineHandle handle);
    void stopRoutines(const Component& owner);
    std::size_t routineCount() const;
    void addDelayedCall(Component& owner, std::string_view op, double delay, double repeat);
    void cancelDelayedCalls(const Component& owner, std::string_view op);  // "" = all
    bool hasDelayedCall(const Component& owner, std::string_view op) const;
    // Game seconds until the earliest pending call of `op` is due; negative when none is.
    double delayedCallTimeLeft(const Component& owner, std::string_view op) const;
    void componentEnabledChanged(Component& component);
    bool inFrame() const { return inFrame_; }
    // Counts changes of the scene's make-up: objects and components added, destroyed, shown,
    // hidden, enabled, disabled or moved to another parent. Moves of nodes do not count. A
    // system that keeps lists of components built from a walk of the scene (the UI's layout)
    // walks again only when the count moved.
    std::uint64_t structureGeneration() const { return structureGeneration_; }
    void structureChanged() { ++structureGeneration_; }
    std::uint64_t routinePass() const { return routinePass_; }
    std::uint64_t endOfFramePass() const { return endOfFramePass_; }

  private:
    friend class SceneObject;
    friend struct RoutineRecord;

    void runStarts();
    // The components of one per-frame hook, in the order they went live; a component joins
    // when it is first enabled (hidden objects' components cost a frame nothing), and one whose
    // class leaves the hook as the base's drops out after its first call. One that joins while
    // its list is being walked waits in `joining` until the walk is over: it has not started,
    // so the walk would have passed it over anyway.
    struct HookList {
        std::vector<Component*> members;
        unsigned char hook = 0;
        bool hasUnused = false;
        bool walking = false;
        std::vector<Component*> joining;
    };
    template <class F>
    void forEachActive(HookList& list, const char* moment, F&& f);
    void addToHookLists(Component& c);
    void joinHookLists(Component& c);
    static void join(HookList& list, Component& c);
    void resumeRoutines(WaitKind kind);
    void reapRoutines();
    void runDelayedCalls();
    void processDestroys();

    void goLive(std::vector<std::unique_ptr<SceneObject>> newObjects,
                const std::vector<SceneObject*>& newRoots, SceneObject* parent);
    void componentAdded(Component& c);
    void resume(RoutineRecord& record);
    Json readSceneDocument(const std::string& name) const;
    void checkSceneFile(const std::string& name) const;
    void objectActivated(SceneObject& object);
    void objectDeactivated(SceneObject& object);
    void createComponent(Component& c);
    void enableComponent(Component& c);
    void disableComponent(Component& c);
    void destroyComponentNow(Component& c);
    void destroyTree(SceneObject& object);
    SceneObject& adopt(std::unique_ptr<SceneObject> object);
    void stepLoad(SceneLoad& load);
    void activate(SceneLoad& load);

    std::filesystem::path assetsDir_;
    FixedStepClock clock_;
    FrameTime time_;
    std::vector<std::shared_ptr<EngineSystem>> systems_;
    std::vector<std::shared_ptr<void>> services_;  // by slot
    std::vector<std::size_t> serviceOrder_;        // slots in the order installed

    std::vector<std::unique_ptr<SceneObject>> objects_;
    std::vector<SceneObject*> roots_;
    std::vector<Component*> components_;
    HookList updates_{{}, Component::kUpdateHook, false};
    HookList lateUpdates_{{}, Component::kLateUpdateHook, false};
    HookList physicsSteps_{{}, Component::kPhysicsStepHook, false};
    std::vector<Component*> startQueue_;
    // The children each refreshActive of a subtree walk, one stretch per level, kept between
    // walks so that showing and hiding objects makes nothing on the heap.
    std::vector<SceneObject*> activeWalk_;
    std::uint64_t nextLiveOrder_ = 0;
    struct PendingDestroy {
        double due;
        double delay;
        SceneObject* object;
        Life life;
    };
    std::vector<PendingDestroy> timedDestroys_;
    std::vector<PendingDestroy> endOfFrameDestroys_;
    std::vector<std::pair<Component*, Life>> componentDestroys_;
    bool needsCompaction_ = false;

    std::vector<std::unique_ptr<RoutineRecord>> routines_;
    std::uint64_t nextRoutineId_ = 1;
    std::uint64_t routinePass_ = 0;
    std::uint64_t endOfFramePass_ = 0;
    std::vector<std::unique_ptr<DelayedCall>> delayedCalls_;

    std::unique_ptr<TemplateLibrary> templates_;
    std::unordered_map<std::string, Json> registeredScenes_;
    std::string activeScene_;
    std::uint64_t sceneActivations_ = 0;
    std::shared_ptr<SceneLoad> pendingLoad_;
    bool appPaused_ = false;
    bool inFrame_ = false;
    std::uint64_t structureGeneration_ = 0;
    bool waitForReading_ = true;
    // A scene went live: what its load and its first frame freed is handed back at that
    // frame's end.
    bool trimAfterFrame_ = false;
    Engine* previous_ = nullptr;
};

}  // namespace zk
