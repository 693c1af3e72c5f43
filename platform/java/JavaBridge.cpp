/*
 * Forwards the calls of JavaClass and JavaObject to the JavaRuntime kept by the running engine.
 * The runtime is looked up afresh on each use, so a handle has meaning only while the runtime that
 * issued it is still the one set. If none has been set, the first lookup makes a
 * DesktopJavaRuntime.
 */
#include "platform/java/JavaBridge.h"

#include "platform/core/Engine.h"
#include "platform/java/DesktopJavaRuntime.h"

namespace zk {

namespace {

// The engine's slot for its runtime.
struct RuntimeSlot {
    std::unique_ptr<JavaRuntime> runtime;
};

}  // namespace

std::string describe(const JavaValue& value) {
    struct Visitor {
        std::string operator()(std::monostate) const { return "null"; }
        std::string operator()(std::int32_t v) const { return std::to_string(v); }
        std::string operator()(const std::string& v) const { return "\"" + v + "\""; }
        std::string operator()(JavaHandle h) const { return "object#" + std::to_string(h.id); }
    };
    return std::visit(Visitor{}, value);
}

JavaRuntime& JavaRuntime::of(Engine& engine) {
    auto& runtime = engine.ensureService<RuntimeSlot>().runtime;
    if (!runtime) runtime = std::make_unique<DesktopJavaRuntime>();
    return *runtime;
}

void JavaRuntime::set(Engine& engine, std::unique_ptr<JavaRuntime> runtime) {
    // The previous runtime is destroyed here, so references obtained earlier from of() no longer
    // hold. Setting null makes the next of() create a new desktop runtime.
    engine.ensureService<RuntimeSlot>().runtime = std::move(runtime);
}

JavaRuntime& JavaRuntime::current() {
    return of(Engine::current());
}

void JavaRuntime::setCurrent(std::unique_ptr<JavaRuntime> runtime) {
    set(Engine::current(), std::move(runtime));
}

JavaClass::JavaClass(std::string className) : name_(std::move(className)) {
    // With DesktopJavaRuntime a class it lacks throws here, so construction fails and no later
    // call can be made through it.
    JavaRuntime::current().findClass(name_);
}

JavaValue JavaClass::getStatic(const std::string& field) const {
    return JavaRuntime::current().getStatic(name_, field);
}

std::string JavaClass::getStaticString(const std::string& field) const {
    JavaValue value = getStatic(field);
    // A null or a number is refused too, and the error shows the value, as in "is not a string:
    // object#1".
    if (auto* text = std::get_if<std::string>(&value)) return *text;
    throw JavaError("static field " + name_ + "." + field + " is not a string: " + describe(value));
}

JavaHandle JavaClass::getStaticObject(const std::string& field) const {
    JavaValue value = getStatic(field);
    if (auto* object = std::get_if<JavaHandle>(&value)) return *object;
    throw JavaError("static field " + name_ + "." + field +
                    " is not an object: " + describe(value));
}

JavaObject::JavaObject(const std::string& className, const std::vector<JavaValue>& args)
    : handle_(JavaRuntime::current().newObject(className, args)) {}

JavaValue JavaObject::call(const std::string& method, const std::vector<JavaValue>& args) const {
    return JavaRuntime::current().call(handle_, method, args);
}

}  // namespace zk
