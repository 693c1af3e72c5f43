/*
 * Answers class lookups, static reads, constructions and method calls from a small in-memory model
 * of Intent and the player's activity. Objects live in objects_ under numeric ids, which is how a
 * JavaHandle finds them. A share creates an intent with newObject(), fills its strings through
 * call(), then calls startActivity on the activity handle from getStatic(); that checks the intent
 * and hands its text to setClipboard. Requests outside the model throw JavaError.
 */
#include "platform/java/DesktopJavaRuntime.h"

#include "platform/core/Log.h"

namespace zk {

namespace {

constexpr const char* kIntent = "android.content.Intent";
const std::map<std::string, std::string> kIntentStatics = {
    {"ACTION_SEND", "android.intent.action.SEND"},
    {"EXTRA_SUBJECT", "android.intent.extra.SUBJECT"},
    {"EXTRA_TEXT", "android.intent.extra.TEXT"},
};

// A missing or non-string argument gives the same error as a call with no matching overload. The
// reference points into args, so it lasts only as long as the caller's vector.
const std::string& stringArg(const std::vector<JavaValue>& args, std::size_t index,
                             const std::string& method) {
    if (index >= args.size() || !std::holds_alternative<std::string>(args[index])) {
        throw JavaError("no method " + method + " taking these arguments");
    }
    return std::get<std::string>(args[index]);
}

}  // namespace

DesktopJavaRuntime::DesktopJavaRuntime(std::shared_ptr<Clipboard> clipboard)
    : classes_{kIntent, kPlayerActivityClass} {
    // Ids start at 1, so the activity is object 1 and the first intent created is object 2.
    activity_ = JavaHandle{nextId_++};
    objects_[activity_.id] = Object{kPlayerActivityClass, {}};
    if (clipboard) {
        // The lambda holds its own shared_ptr, which keeps the clipboard alive for as long as it
        // may be called. With no clipboard given, setClipboard stays empty and startActivity()
        // skips that step.
        setClipboard = [clipboard](const std::string& text) { return clipboard->setText(text); };
    }
    notice = [](const std::string& text) { Log::info(text); };
}

void DesktopJavaRuntime::findClass(const std::string& className) {
    // Recorded before the check, here and in the other entry points, so calls() also shows
    // attempts that threw.
    calls_.push_back({"class", className, "", {}});
    if (!classes_.count(className)) throw JavaError("class not found: " + className);
}

JavaValue DesktopJavaRuntime::getStatic(const std::string& className, const std::string& field) {
    calls_.push_back({"static", className, field, {}});
    if (!classes_.count(className)) throw JavaError("class not found: " + className);
    if (className == kIntent) {
        auto found = kIntentStatics.find(field);
        if (found != kIntentStatics.end()) return found->second;
    } else if (className == kPlayerActivityClass && field == kCurrentActivityField) {
        return activity_;
    }
    throw JavaError("no static field " + className + "." + field);
}

JavaHandle DesktopJavaRuntime::newObject(const std::string& className,
                                         const std::vector<JavaValue>& args) {
    calls_.push_back({"new", className, "", args});
    if (!classes_.count(className)) throw JavaError("class not found: " + className);
    if (className != kIntent || !args.empty()) {
        throw JavaError("no constructor of " + className + " taking these arguments");
    }
    JavaHandle handle{nextId_++};
    objects_[handle.id] = Object{className, {}};
    return handle;
}

DesktopJavaRuntime::Object& DesktopJavaRuntime::object(JavaHandle handle,
                                                       const std::string& method) {
    auto found = objects_.find(handle.id);
    if (found == objects_.end()) throw JavaError("call of " + method + " on a null object");
    return found->second;
}

JavaValue DesktopJavaRuntime::call(JavaHandle handle, const std::string& method,
                                   const std::vector<JavaValue>& args) {
    auto found = objects_.find(handle.id);
    // An unknown handle is recorded with the target "null" before the error is thrown.
    calls_.push_back(
        {"call", found == objects_.end() ? "null" : found->second.className, method, args});
    if (found == objects_.end()) throw JavaError("call of " + method + " on a null object");
    Object& target = found->second;
    if (target.className == kIntent) {
        // Intent's setters return the intent itself, as on Android.
        if (method == "setAction") {
            target.strings["action"] = stringArg(args, 0, method);
            return handle;
        }
        if (method == "setType") {
            target.strings["type"] = stringArg(args, 0, method);
            return handle;
        }
        if (method == "putExtra") {
            // Extras are stored under their full key, such as "android.intent.extra.TEXT", which
            // is where startActivity() looks for them.
            target.strings[stringArg(args, 0, method)] = stringArg(args, 1, method);
            return handle;
        }
    } else if (target.className == kPlayerActivityClass && method == "startActivity") {
        startActivity(args);
        return std::monostate{};
    }
    throw JavaError("no method " + target.className + "." + method);
}

void DesktopJavaRuntime::startActivity(const std::vector<JavaValue>& args) {
    // A wrong argument count and an argument that is not a handle both end as a null pointer, and
    // so in the same error.
    const JavaHandle* intentHandle = args.size() == 1 ? std::get_if<JavaHandle>(&args[0]) : nullptr;
    if (!intentHandle) throw JavaError("no method startActivity taking these arguments");
    const Object& intent = object(*intentHandle, "startActivity");
    // A string that was never set reads as empty, so an intent without an action or type fails the
    // check below.
    auto text = [&](const std::string& key) {
        auto found = intent.strings.find(key);
        return found == intent.strings.end() ? std::string() : found->second;
    };
    if (intent.className != kIntent || text("action") != kIntentStatics.at("ACTION_SEND") ||
        text("type") != "text/plain") {
        // What a phone says when no app takes the intent.
        throw JavaError("android.content.ActivityNotFoundException: no activity to handle " +
                        text("action") + " (" + text("type") + ")");
    }
    std::string subject = text(kIntentStatics.at("EXTRA_SUBJECT"));
    std::string body = text(kIntentStatics.at("EXTRA_TEXT"));
    // Subject "Hi" and text "there" are shared as two lines, while the notice names only the
    // subject. Without a subject both use the text.
    std::string shared = subject.empty() ? body : subject + "\n" + body;
    // A failed copy returns before clipboard_ is assigned, so clipboard() still holds the last
    // share that succeeded.
    if (setClipboard && !setClipboard(shared)) {
        if (notice) notice("Could not copy to the clipboard: nothing was shared");
        return;
    }
    clipboard_ = shared;
    if (notice) notice("Copied to the clipboard: " + (subject.empty() ? body : subject));
}

}  // namespace zk
