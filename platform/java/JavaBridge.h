#pragma once
// Bridge to the Android Java runtime: classes by name, their static fields, new objects and
// method calls, with values of a few plain kinds. Game code uses JavaClass and JavaObject; what
// answers them is the process's JavaRuntime.
//
// On a phone the runtime is a JNI adapter (not in this tree yet): JavaClass maps onto
// FindClass, JavaObject's construction onto GetMethodID("<init>", "()V") + NewObject, getStatic
// onto GetStaticFieldID + GetStatic<Type>Field, call onto GetMethodID + Call<Type>Method, each
// signature derived from the argument kinds below; object handles are JNI global references,
// released when the last JavaObject copy goes. A pending Java exception becomes a JavaError.
// On the desktop the runtime is DesktopJavaRuntime (DesktopJavaRuntime.h), which understands the
// few classes the game uses and records every call for tests.
//
// Main thread only, like the rest of the game.
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace zk {

class Engine;

// The game's Android activity and its static field holding the running instance.
inline constexpr const char* kPlayerActivityClass = "org.zembrik.game.ZembrikActivity";
inline constexpr const char* kCurrentActivityField = "currentActivity";

// An object living on the Java side, known to the game by a handle the runtime gives out.
struct JavaHandle {
    std::uint64_t id = 0;
    bool operator==(const JavaHandle&) const = default;
};

// A value crossing the bridge: nothing (void or null), an int, a string or an object.
using JavaValue = std::variant<std::monostate, std::int32_t, std::string, JavaHandle>;

std::string describe(const JavaValue& value);

// Any failure on the Java side: a missing class, field or method, or an exception thrown there.
class JavaError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class JavaRuntime {
  public:
    virtual ~JavaRuntime() = default;
    // Each throws JavaError when the class, field or method does not exist.
    virtual void findClass(const std::string& className) = 0;
    virtual JavaValue getStatic(const std::string& className, const std::string& field) = 0;
    virtual JavaHandle newObject(const std::string& className,
                                 const std::vector<JavaValue>& args) = 0;
    virtual JavaValue call(JavaHandle object, const std::string& method,
                           const std::vector<JavaValue>& args) = 0;

    // An engine's runtime (a service of the engine): a desktop one until one is set (tests and
    // the phone set their own; nullptr goes back to a desktop one).
    static JavaRuntime& of(Engine& engine);
    static void set(Engine& engine, std::unique_ptr<JavaRuntime> runtime);
    // The running engine's.
    static JavaRuntime& current();
    static void setCurrent(std::unique_ptr<JavaRuntime> runtime);
};

// A Java class found by name (throws JavaError when the runtime has no such class).
class JavaClass {
  public:
    explicit JavaClass(std::string className);
    const std::string& name() const { return name_; }
    JavaValue getStatic(const std::string& field) const;
    // A static field that must hold a string (an action name, an extra's key).
    std::string getStaticString(const std::string& field) const;
    // A static field that must hold an object (the current activity).
    JavaHandle getStaticObject(const std::string& field) const;

  private:
    std::string name_;
};

// A reference to a Java object: made with `new` or read from a field.
class JavaObject {
  public:
    // new className(args...)
    JavaObject(const std::string& className, const std::vector<JavaValue>& args = {});
    explicit JavaObject(JavaHandle handle) : handle_(handle) {}
    JavaHandle handle() const { return handle_; }
    JavaValue call(const std::string& method, const std::vector<JavaValue>& args = {}) const;

  private:
    JavaHandle handle_;
};

}  // namespace zk
