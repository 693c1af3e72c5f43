#pragma once
// The desktop's stand-in for the Android Java runtime. It knows the classes the game touches
// (android.content.Intent and the game's activity), answers their static fields and methods as
// Android does, and carries out the one intent the game sends: a plain-text share
// (ACTION_SEND, "text/plain", a subject and a text) goes onto the clipboard with a short notice,
// since a desktop has no share sheet. Every call it receives is recorded for tests.
// Not implemented: other intents, other classes, constructors with arguments.
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/java/Clipboard.h"
#include "platform/java/JavaBridge.h"

namespace zk {

struct JavaCall {
    std::string what;    // "class", "static", "new" or "call"
    std::string target;  // class name, or the object's class for "call"
    std::string member;  // field or method name ("" for "class" and "new")
    std::vector<JavaValue> args;
};

class DesktopJavaRuntime : public JavaRuntime {
  public:
    // A share's text goes to `clipboard` (none: only to clipboard() below).
    explicit DesktopJavaRuntime(std::shared_ptr<Clipboard> clipboard = nullptr);

    void findClass(const std::string& className) override;
    JavaValue getStatic(const std::string& className, const std::string& field) override;
    JavaHandle newObject(const std::string& className, const std::vector<JavaValue>& args) override;
    JavaValue call(JavaHandle object, const std::string& method,
                   const std::vector<JavaValue>& args) override;

    // A runtime without that class, as on a device whose runtime lacks it.
    void removeClass(const std::string& className) { classes_.erase(className); }

    const std::vector<JavaCall>& calls() const { return calls_; }
    // What the last share put on the clipboard ("" before any).
    const std::string& clipboard() const { return clipboard_; }

    // Where the clipboard text goes (default: the clipboard given, if any; false when it could
    // not be reached) and how the player is told (default: a log line; the app shows it on
    // screen too). Tests replace them.
    std::function<bool(const std::string&)> setClipboard;
    std::function<void(const std::string&)> notice;

  private:
    struct Object {
        std::string className;
        std::map<std::string, std::string> strings;  // action, type and extras of an intent
    };
    Object& object(JavaHandle handle, const std::string& method);
    void startActivity(const std::vector<JavaValue>& args);

    std::set<std::string> classes_;
    std::map<std::uint64_t, Object> objects_;
    std::uint64_t nextId_ = 1;
    JavaHandle activity_;
    std::vector<JavaCall> calls_;
    std::string clipboard_;
};

}  // namespace zk
