/*
 * Keeps a component's enabled flag, describes it for messages, and passes routines and delayed
 * calls to the engine with the component as their owner. The engine is reached through the object,
 * so those calls need a component that is already attached to one.
 */
#include "platform/core/Component.h"

#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"
#include "platform/core/SceneObject.h"

namespace zk {

std::string FieldContext::describe() const {
    std::string who = owner ? owner->describe() : std::string("(no component)");
    return who + ", field '" + (field.empty() ? std::string("?") : field) + "'";
}

Engine& Component::engine() const {
    return object_->engine();
}

// The fallback is static because the name is returned by reference.
const std::string& Component::typeName() const {
    static const std::string unnamed = "Component";
    return type_ ? type_->name : unnamed;
}

std::string Component::describe() const {
    return typeName() + " on '" + (object_ ? object_->path() : std::string("?")) + "'";
}

// The flag changes before the engine is told, so its handler sees the new state. A component that
// is not live, or is destroyed, only stores the flag.
void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (object_ && registered_ && !destroyed_) engine().componentEnabledChanged(*this);
}

bool Component::activeAndEnabled() const {
    return enabled_ && !destroyed_ && object_ && object_->activeInHierarchy();
}

RoutineHandle Component::startRoutine(Routine routine) {
    return engine().startRoutine(*this, std::move(routine));
}
void Component::stopRoutine(RoutineHandle handle) {
    engine().stopRoutine(*this, handle);
}
void Component::stopAllRoutines() {
    engine().stopRoutines(*this);
}

// The repeat time of 0 marks a single call.
void Component::invoke(std::string_view operation, float delaySeconds) {
    engine().addDelayedCall(*this, operation, delaySeconds, 0);
}
void Component::invokeRepeating(std::string_view operation, float delaySeconds,
                                float repeatSeconds) {
    engine().addDelayedCall(*this, operation, delaySeconds, repeatSeconds);
}
void Component::cancelInvoke() {
    engine().cancelDelayedCalls(*this, "");
}
void Component::cancelInvoke(std::string_view operation) {
    // An empty name does nothing: it stops here and never reaches the engine.
    if (!operation.empty()) engine().cancelDelayedCalls(*this, operation);
}
bool Component::isInvoking(std::string_view operation) const {
    return engine().hasDelayedCall(*this, operation);
}
double Component::invokeTimeLeft(std::string_view operation) const {
    return engine().delayedCallTimeLeft(*this, operation);
}

}  // namespace zk
