/*
 * Runs a text script against the game: the source is first turned into checked commands, which are
 * then carried out in order until one fails, a quit is asked for or the list ends. Parsing and
 * execution share one table of verbs, whose handlers return an empty string for success or else
 * the reason for failure. A handler that needs the game to move on calls frame(), which runs one
 * frame and then throws if the game quit, an interrupt came or the command's deadline passed.
 * run() turns reasons and exceptions into an exit code and one failure message.
 */
#include "app/ScriptRunner.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <ostream>
#include <sstream>

#include "content/TrackBuilder.h"
#include "platform/ads/AdNetworks.h"
#include "platform/core/Compat.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"
#include "platform/device/Device.h"
#include "platform/input/Input.h"
#include "progress/ProgressStore.h"

namespace zk {
namespace {

// The input the commands hold, press and tilt.
// Splits on spaces; "double quotes" keep spaces, \" and \\ escape inside them.
bool tokenize(const std::string& line, std::vector<std::string>& out, std::string& error) {
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i])))
            ++i;
        // A # opens a comment only where a word would begin: it ends the line in `wait 1 # pause`,
        // but belongs to the word in `a#b`.
        if (i >= line.size() || line[i] == '#') break;
        std::string tok;
        if (line[i] == '"') {
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char c = line[i++];
                // The character after a backslash is taken as it stands, so \n gives the letter n
                // and not a line break. A backslash at the very end of the line has nothing to
                // escape and is kept, and the quote is then reported as unclosed.
                if (c == '\\' && i < line.size()) {
                    tok += line[i++];
                } else if (c == '"') {
                    // The word ends at the closing quote even without a space behind it: "a"b
                    // makes two words.
                    closed = true;
                    break;
                } else {
                    tok += c;
                }
            }
            if (!closed) {
                error = "unclosed quote";
                return false;
            }
            // Mark quoted words so "5" stays a string where a type is guessed.
            tok.insert(tok.begin(), '\x01');
        } else {
            // Inside a bare word a quote is an ordinary character, so a"b c" splits at the space
            // into a"b and c".
            while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i])))
                tok += line[i++];
        }
        // Empty quotes still count as an argument: the token is then the mark alone, which plain()
        // turns into an empty string.
        out.push_back(tok);
    }
    return true;
}

// Works only on tokens as tokenize() made them; once plain() has taken the mark off, a quoted word
// can no longer be told from a bare one.
bool quoted(const std::string& s) {
    return !s.empty() && s[0] == '\x01';
}
// Text arguments have to pass through here before they are used or shown, or the mark would become
// part of the key, path or name.
std::string plain(const std::string& s) {
    return quoted(s) ? s.substr(1) : s;
}

// A quoted word is never a number, so `set coins "5"` is refused where `set coins 5` passes.
// Handlers may ignore the result, because the verb's check has already read the same argument as
// the same type; a change of type in one has to be made in the other.
template <class T>
bool number(const std::string& s, T& out) {
    if (quoted(s)) return false;
    auto [p, ec] = fromChars(s.data(), s.data() + s.size(), out);
    if (ec != std::errc() || p != s.data() + s.size()) return false;
    // "nan" and "inf" parse, but no command has a use for them.
    if constexpr (std::is_floating_point_v<T>) return std::isfinite(out);
    return true;
}

// Why a command stopped between frames; not a std::exception, so no command's own handling
// can swallow it.
struct Stopped {
    std::string why;
};

// The game asked to end (the menu's Quit): the script ends there, successfully, as a run
// without one ends after the frame that asked.
struct QuitAsked {};

// A line is echoed in messages only this far, so that a runaway line cannot flood the log.
std::string shortened(const std::string& text) {
    // Counted in bytes: a text of 40 is shown whole, one of 41 as its first 40 and three dots.
    constexpr std::size_t keep = 40;
    return text.size() <= keep ? text : text.substr(0, keep) + "...";
}

// The line as written, without its indentation.
std::string trimmed(const std::string& text) {
    // Text with nothing but blanks has no first character to cut at, and substr(npos) would throw,
    // so it is returned as it is.
    const std::size_t first = text.find_first_not_of(" \t");
    return first == std::string::npos ? text : text.substr(first);
}

// Takes just these two words, quoted or not; 1, 0 or True are refused and leave out untouched.
bool parseBool(const std::string& s, bool& out) {
    if (plain(s) == "true") {
        out = true;
        return true;
    }
    if (plain(s) == "false") {
        out = false;
        return true;
    }
    return false;
}

// The integer is tried first, since 3 would parse as a float as well: 3 becomes an int, 2.5 a
// float and a quoted "3" a string. A whole number too large for an int goes on to the float.
OpArg guessArg(const std::string& s) {
    int i = 0;
    float f = 0;
    if (number(s, i)) return i;
    if (number(s, f)) return f;
    return plain(s);
}

// The type of the actual value decides how the expected text is read. A string holding 5 therefore
// matches both 5 and "5", while a number matches only the bare 5, because number() refuses quoted
// words.
bool sameValue(const Json& actual, const std::string& expectedText) {
    std::string expected = plain(expectedText);
    if (actual.is_string()) return actual.get<std::string>() == expected;
    if (actual.is_boolean()) return (actual.get<bool>() ? "true" : "false") == expected;
    if (actual.is_number()) {
        double e = 0;
        if (!number(expectedText, e)) return false;
        // The margin is 1e-4 up to an expected size of 1 and grows with it from there: expecting
        // 0.5 allows 0.0001 either way, expecting 200 allows 0.02.
        return std::abs(actual.get<double>() - e) <= 1e-4 * std::max(1.0, std::abs(e));
    }
    // Arrays, objects and null come this far. The false keeps parse() from throwing on text that
    // is not JSON; such text is compared with the dumped value instead.
    Json parsed = Json::parse(expected, nullptr, false);
    if (parsed.is_discarded()) return actual.dump() == expected;
    if (actual.is_array() && parsed.is_array() && actual.size() == parsed.size()) {
        for (std::size_t k = 0; k < actual.size(); ++k) {
            // Going through this function again gives the numbers in a list the same margin, so
            // [1.00001] matches [1]. Strings are passed on without their JSON quotes, since the
            // string branch above compares bare text.
            if (!sameValue(actual[k], parsed[k].is_string() ? parsed[k].get<std::string>()
                                                            : parsed[k].dump())) {
                return false;
            }
        }
        return true;
    }
    // Objects are compared without a margin, the numbers inside them included. Arrays of different
    // lengths end here too and are unequal.
    return actual == parsed;
}

// The checks of the verbs' values, run when the script is read (see Verb::check).
using Check = std::string (*)(const ScriptCommand& c);

// Like the other checks, this one indexes the arguments without testing how many there are, so the
// count has to be compared with the verb's limits first, as parse() does. Zero seconds is allowed.
std::string checkSeconds(const ScriptCommand& c) {
    double s = 0;
    return number(c.args[0], s) && s >= 0 ? "" : "wants a number of seconds";
}
std::string checkFrames(const ScriptCommand& c) {
    long n = 0;
    return number(c.args[0], n) && n >= 0 ? "" : "wants a number of frames";
}
std::string checkKey(const ScriptCommand& c) {
    return keyFromName(plain(c.args[0])) != Key::Unknown
               ? ""
               : "unknown key '" + shortened(plain(c.args[0])) + "'";
}
// Looks at the second argument alone; the axis name is not checked.
std::string checkAxis(const ScriptCommand& c) {
    float f = 0;
    return number(c.args[1], f) ? "" : "wants a number";
}
std::string checkTilt(const ScriptCommand& c) {
    float f = 0;
    for (const auto& a : c.args)
        if (!number(a, f)) return "wants three numbers";
    return "";
}
// Serves both set and expect-store. Reading into 32 bits makes a value such as 3000000000 an error
// when the script is read, instead of a different number in the store.
std::string checkStore(const ScriptCommand& c) {
    std::int32_t n = 0;
    if (plain(c.args[0]).empty()) return "wants a key, not an empty one";
    return number(c.args[1], n) ? "" : "wants a 32-bit integer value";
}
std::string checkScene(const ScriptCommand& c) {
    return plain(c.args[0]).empty() ? "wants a scene name, not an empty one" : "";
}
std::string checkTimeScale(const ScriptCommand& c) {
    double s = 0;
    if (!number(c.args[0], s)) return "wants a number";
    // Both ends are allowed. At 0 game time stands still, so a `wait` longer than 0 then fails,
    // while wait-frames and wait-shown, which do not go by game time, still work.
    if (s >= 0 && s <= FixedStepClock::maxTimeScale) return "";
    std::ostringstream why;  // as the clock itself would refuse it
    why << "time scale must be from 0 to " << FixedStepClock::maxTimeScale << ", got " << s;
    return why.str();
}
std::string checkShown(const ScriptCommand& c) {
    bool b = false;
    return parseBool(c.args[1], b) ? "" : "wants true or false";
}
// With a fifth argument: a number within a margin.
std::string checkMargin(const ScriptCommand& c) {
    double want = 0, margin = 0;
    // With four arguments the expected value may be text, a boolean or JSON, and which of them
    // fits is known only once sameValue() has the field.
    if (c.args.size() < 5) return "";
    return number(c.args[3], want) && number(c.args[4], margin) && margin >= 0
               ? ""
               : "wants a number and a margin of at least 0";
}
std::string checkAdEnd(const ScriptCommand& c) {
    return ads::adEndFromName(plain(c.args[0])) ? "" : "wants complete, skip or close";
}
// The handler compares with background alone and takes the rest as foreground, so this check is
// what keeps a misspelled word from resuming the app.
std::string checkAppState(const ScriptCommand& c) {
    const std::string to = plain(c.args[0]);
    return to == "background" || to == "foreground" ? "" : "wants background or foreground";
}

}  // namespace

// Each verb with its argument counts ({minimum, maximum}; -1: any number), what it does ("" when
// the command ran, else why it failed) and, for verbs whose arguments are values, a check of
// them ("" when they will do, else why not). parse() checks the counts and runs the checks, so
// a script with a bad number stops before anything runs, and a handler reads the arguments it
// was promised.
struct ScriptRunner::Verb {
    std::string_view name;
    int minArgs, maxArgs;
    std::string (*run)(ScriptRunner& r, const ScriptCommand& c);
    // Null for verbs whose arguments cannot be judged beforehand, such as click: an object path
    // means something only while the game runs.
    Check check = nullptr;
};

// All or nothing: the first bad line sets error to file, line and reason, and the list comes back
// empty. Callers have to test error and not the list, since a script of blank lines also gives an
// empty one. On success error is left as it was.
std::vector<ScriptCommand> ScriptRunner::parse(const std::string& source,
                                               const std::string& fileName, std::string& error) {
    std::vector<ScriptCommand> out;
    std::istringstream in(source);
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
        // Blank and comment lines are counted too, so the number in a message is the one an editor
        // shows.
        ++n;
        // getline() leaves the carriage return of a Windows line ending in place, and it would be
        // echoed with the line in messages.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::vector<std::string> tokens;
        std::string e;
        if (!tokenize(line, tokens, e)) {
            error = fileName + ":" + std::to_string(n) + ": " + e;
            return {};
        }
        if (tokens.empty()) continue;
        ScriptCommand c;
        c.line = n;
        c.text = line;
        // The verb loses its quote mark but the arguments keep theirs, because number() and
        // guessArg() still have to tell "5" from 5.
        c.verb = plain(tokens[0]);
        c.args.assign(tokens.begin() + 1, tokens.end());
        const Verb* verb = findVerb(c.verb);
        if (!verb) {
            error = fileName + ":" + std::to_string(n) + ": unknown command '" + shortened(c.verb) +
                    "'";
            return {};
        }
        int count = static_cast<int>(c.args.size());
        int lo = verb->minArgs, hi = verb->maxArgs;
        // A negative maximum switches the upper test off: echo, with 0 and -1, takes any number of
        // words.
        if (count < lo || (hi >= 0 && count > hi)) {
            error =
                fileName + ":" + std::to_string(n) + ": '" + c.verb + "' takes " +
                (lo == hi ? std::to_string(lo) : std::to_string(lo) + " to " + std::to_string(hi)) +
                " arguments, got " + std::to_string(count);
            return {};
        }
        if (verb->check) {
            if (std::string why = verb->check(c); !why.empty()) {
                error = fileName + ":" + std::to_string(n) + ": " + trimmed(c.text) + ": " + why;
                return {};
            }
        }
        out.push_back(std::move(c));
    }
    return out;
}

// Runs nothing and checks nothing; the commands are judged when they are executed. The file name
// only labels failure messages and is not opened here.
ScriptRunner::ScriptRunner(Engine& engine, std::string fileName,
                           std::vector<ScriptCommand> commands, std::function<void()> runFrame,
                           std::ostream& out, ScriptHooks hooks)
    : engine_(engine),
      fileName_(std::move(fileName)),
      commands_(std::move(commands)),
      runFrame_(std::move(runFrame)),
      out_(out),
      hooks_(std::move(hooks)) {}

// Returns 0 when the script ran through or was ended by a quit, and 1 at the first failure, with
// failure_ telling where and why; the commands after it are not run.
int ScriptRunner::run() {
    for (const auto& c : commands_) {
        std::string why;
        // A signal is heard between commands too: a long run of commands that take no frame
        // (thousands of `set` lines) would otherwise hold it until the next frame.
        if (hooks_.interrupted && hooks_.interrupted()) {
            failure_ = fileName_ + ":" + std::to_string(c.line) + ": " + trimmed(c.text) +
                       ": interrupted before it ran";
            return 1;
        }
        // Each command gets the whole timeout afresh. The deadline is looked at in frame(), so a
        // command that runs no frame cannot exceed it. The steady clock keeps a change of the
        // system time from shortening or stretching the wait.
        deadline_ = std::chrono::steady_clock::now() +
                    std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                        std::chrono::duration<double>(timeout_));
        try {
            why = execute(c);
        } catch (const QuitAsked&) {
            // Success even in the middle of a wait: the commands left over are dropped and no
            // failure is noted.
            return 0;
        } catch (const Stopped& s) {
            why = s.why;
        } catch (const std::exception& e) {
            // An engine call that throws, for instance an operation started by `call`, fails its
            // command just as a returned reason does.
            why = e.what();
        }
        if (!why.empty()) {
            failure_ =
                fileName_ + ":" + std::to_string(c.line) + ": " + trimmed(c.text) + ": " + why;
            return 1;
        }
        // Finds a quit that came without a frame: from the quit verb, or from something a handler
        // set off. During a frame, frame() has already thrown.
        if (quit_ || Device::of(engine_).quitRequested()) break;
    }
    return 0;
}

Input& ScriptRunner::input() const {
    return Input::of(engine_);
}

// Takes the quote mark off itself, so handlers pass the raw argument. They have to test the result
// for null.
SceneObject* ScriptRunner::object(const std::string& path) const {
    return engine_.findPath(plain(path));
}

// Handlers let time pass through here and not through runFrame_, or a quit, an interrupt or the
// timeout would go unnoticed. The quit is tested first, so a game that ends on the very frame in
// which the time runs out still counts as a success.
void ScriptRunner::frame() {
    runFrame_();
    if (Device::of(engine_).quitRequested()) throw QuitAsked{};
    if (hooks_.interrupted && hooks_.interrupted()) throw Stopped{"interrupted"};
    if (std::chrono::steady_clock::now() > deadline_) {
        std::ostringstream why;
        why << "still running after " << timeout_ << " s of wall time (--script-timeout)";
        throw Stopped{why.str()};
    }
}

std::string ScriptRunner::runGameSeconds(double seconds) {
    // The nanosecond taken off absorbs rounding in the summed frame times: 60 frames of 1/60 s can
    // add up to slightly less than 1, and `wait 1` would then cost a 61st frame.
    const double until = engine_.frameTime().gameTime + seconds - 1e-9;
    // A wait under a time scale of 0 would never end; slower waits end at the timeout.
    while (engine_.frameTime().gameTime < until) {
        // Tested before every frame and not just once, since the game may change the time scale
        // during the wait.
        if (engine_.clock().timeScale() <= 0) {
            return "game time does not advance (time scale " +
                   Json(engine_.clock().timeScale()).dump() + ")";
        }
        frame();
    }
    return "";
}

// Returns null for an unknown name. The table is static, so the pointers handed out stay valid.
// Its handlers are plain function pointers, which is possible only as long as the lambdas capture
// nothing; what they need of the runner has to come in through r.
const ScriptRunner::Verb* ScriptRunner::findVerb(std::string_view name) {
    using Command = const ScriptCommand&;
    // Verbs that share a handler tell themselves apart by c.verb.
    static constexpr auto keys = [](ScriptRunner& r, Command c) -> std::string {
        Key k = keyFromName(plain(c.args[0]));
        // hold and press put the key down, release lets it up. hold runs no frame and leaves the
        // key down for the commands that follow.
        r.input().setKey(k, c.verb != "release");
        if (c.verb == "press") {
            // Without a frame in between, the key would be down and up again before the game could
            // see it.
            r.frame();
            r.input().setKey(k, false);
        }
        return "";
    };
    static constexpr auto store = [](ScriptRunner&, Command c) -> std::string {
        const auto& a = c.args;
        std::int32_t n = 0;
        number(a[1], n);
        // The two verbs differ only here: set writes the number, expect-store compares with it.
        // Neither runs a frame.
        if (c.verb == "set") {
            ProgressStore::WriteInt(plain(a[0]), n);
            return "";
        }
        std::int32_t got = ProgressStore::ReadInt(plain(a[0]));
        return got == n ? "" : "store holds " + std::to_string(got);
    };
    static constexpr auto field = [](ScriptRunner& r, Command c) -> std::string {
        const auto& a = c.args;
        SceneObject* o = r.object(a[0]);
        if (!o) return "no object at '" + plain(a[0]) + "'";
        Component* comp = o->getComponent(plain(a[1]));
        if (!comp) return "no component '" + plain(a[1]) + "' on '" + o->path() + "'";
        const TypeInfo* t = Registry::instance().find(comp->typeName());
        const FieldInfo* f = t ? t->field(plain(a[2])) : nullptr;
        if (!f) return "component '" + plain(a[1]) + "' has no field '" + plain(a[2]) + "'";
        // Reflection hands the field over as JSON, which is what lets this one handler print and
        // compare fields of different types.
        Json value = f->write(*comp);
        // Has to come before the comparisons: print-field brings three arguments, so a[3] does not
        // exist for it.
        if (c.verb == "print-field") {
            r.out_ << o->path() << " " << comp->typeName() << "." << f->name << " = "
                   << value.dump() << "\n";
            return "";
        }
        if (a.size() > 4) {
            // A number within a margin: what a physics run can promise.
            double want = 0, margin = 0;
            number(a[3], want);
            number(a[4], margin);
            if (!value.is_number()) return "field reads " + value.dump() + ", not a number";
            // Both ends count: with 8 and 0.5 the field passes from 7.5 to 8.5.
            return std::abs(value.get<double>() - want) <= margin ? ""
                                                                  : "field reads " + value.dump();
        }
        return sameValue(value, a[3]) ? "" : "field reads " + value.dump();
    };

    // A new verb needs an entry here and nothing in parse() or execute(), which both find it by
    // name. The first match is used, so a second entry of the same name would never be reached.
    static const Verb table[] = {
        {"wait", 1, 1,
         [](ScriptRunner& r, Command c) -> std::string {
             double s = 0;
             number(c.args[0], s);
             // Seconds of game time, not of wall time: at a time scale of 0.5, `wait 2` takes
             // about 240 frames of 1/60 s.
             return r.runGameSeconds(s);
         },
         checkSeconds},
        {"wait-frames", 1, 1,
         [](ScriptRunner& r, Command c) -> std::string {
             long n = 0;
             number(c.args[0], n);
             // Counts frames whatever the time scale is, so it also moves on while game time is
             // held. A count of 0 runs none.
             for (long i = 0; i < n; ++i)
                 r.frame();
             return "";
         },
         checkFrames},
        {"hold", 1, 1, keys, checkKey},
        {"release", 1, 1, keys, checkKey},
        {"press", 1, 1, keys, checkKey},
        {"axis", 2, 2,
         [](ScriptRunner& r, Command c) -> std::string {
             float f = 0;
             number(c.args[1], f);
             r.input().setVirtualAxis(plain(c.args[0]), f);
             return "";
         },
         checkAxis},
        {"hold-button", 1, 1,
         [](ScriptRunner& r, Command c) -> std::string {
             r.input().pressButton(plain(c.args[0]));
             return "";
         }},
        {"release-button", 1, 1,
         [](ScriptRunner& r, Command c) -> std::string {
             r.input().releaseButton(plain(c.args[0]));
             return "";
         }},
        {"tap-button", 1, 1,
         [](ScriptRunner& r, Command c) -> std::string {
             r.input().pressButton(plain(c.args[0]));
             // This is the frame in which the game can find the button held.
             r.frame();
             r.input().releaseButton(plain(c.args[0]));
             return "";
         }},
        {"tilt", 3, 3,
         [](ScriptRunner& r, Command c) -> std::string {
             const auto& a = c.args;
             Vec3 g;
             number(a[0], g.x);
             number(a[1], g.y);
             number(a[2], g.z);
             r.input().setAcceleration(g);
             return "";
         },
         checkTilt},
        {"call", 2, 3,
         [](ScriptRunner& r, Command c) -> std::string {
             const auto& a = c.args;
             SceneObject* o = r.object(a[0]);
             if (!o) return "no object at '" + plain(a[0]) + "'";
             std::string op = plain(a[1]), comp;
             // `Door.open` calls open on a component of type Door only; a plain `open` goes to
             // whichever component offers it. The first dot splits, so the operation's name may
             // itself contain one.
             if (auto dot = op.find('.'); dot != std::string::npos) {
                 comp = op.substr(0, dot);
                 op = op.substr(dot + 1);
             }
             // Without a third argument the operation is given a default OpArg.
             OpArg arg = a.size() > 2 ? guessArg(a[2]) : OpArg{};
             for (const auto& cp : o->components()) {
                 // The call goes to the first component that fits, in the object's own order, and
                 // to no other. Destroyed components can still be in the list and are passed over.
                 if (cp->destroyed() || (!comp.empty() && cp->typeName() != comp)) continue;
                 if (!Registry::hasOperation(*cp, op)) continue;
                 Registry::invoke(*cp, op, arg);  // errors stop the script: it asked for this
                 // Leaves the loop at once: the operation may have changed the very list being
                 // walked.
                 return "";
             }
             return "nothing on '" + o->path() + "' offers operation '" + op + "'";
         }},
        {"click", 1, 1,
         [](ScriptRunner& r, Command c) -> std::string {
             SceneObject* o = r.object(c.args[0]);
             if (!o) return "no object at '" + plain(c.args[0]) + "'";
             // A hook may be unset; the handlers test for that and fail with a reason. A hook that
             // is set returns its own reason, or an empty string, which is passed on unchanged.
             if (!r.hooks_.click) return "this build has no UI to click";
             return r.hooks_.click(*o);
         }},
        {"set", 2, 2, store, checkStore},
        {"load", 1, 1,
         [](ScriptRunner& r, Command c) -> std::string {
             // Runs no frame. A script that needs an object of the new scene can follow with
             // wait-shown, which puts up with one that is not there yet.
             r.engine_.loadScene(plain(c.args[0]));
             return "";
         },
         checkScene},
        {"timescale", 1, 1,
         [](ScriptRunner& r, Command c) -> std::string {
             double s = 0;
             number(c.args[0], s);
             r.engine_.clock().setTimeScale(s);
             return "";
         },
         checkTimeScale},
        {"expect-store", 2, 2, store, checkStore},
        {"expect-shown", 2, 2,
         [](ScriptRunner& r, Command c) -> std::string {
             bool want = false;
             parseBool(c.args[1], want);
             SceneObject* o = r.object(c.args[0]);
             // A missing object fails even when false is expected; wait-shown, in contrast, counts
             // it as hidden.
             if (!o) return "no object at '" + plain(c.args[0]) + "'";
             bool shown = o->activeInHierarchy();
             return shown == want ? "" : std::string("object is ") + (shown ? "shown" : "hidden");
         },
         checkShown},
        {"wait-shown", 2, 2,
         [](ScriptRunner& r, Command c) -> std::string {
             // Frame by frame, so that it also ends under a held clock (a full-screen ad); an
             // object not there yet (a scene still to load) counts as hidden.
             bool want = false;
             parseBool(c.args[1], want);
             auto shown = [&] {
                 // Looked up again on each pass, because the object may appear or be replaced
                 // while frames run, and a pointer kept across them could be left dangling.
                 SceneObject* o = r.object(c.args[0]);
                 return o && o->activeInHierarchy();
             };
             // Runs no frame if the state already holds. A state that never comes is ended by the
             // deadline in frame().
             while (shown() != want)
                 r.frame();
             return "";
         },
         checkShown},
        {"expect-field", 4, 5, field, checkMargin},
        {"expect-text", 2, 2,
         [](ScriptRunner& r, Command c) -> std::string {
             SceneObject* o = r.object(c.args[0]);
             if (!o) return "no object at '" + plain(c.args[0]) + "'";
             if (!r.hooks_.text) return "this build has no UI texts";
             auto t = r.hooks_.text(*o);
             if (!t) return "no text label on '" + o->path() + "'";
             // The whole text has to match exactly, case and spaces included.
             return *t == plain(c.args[1]) ? "" : "text reads \"" + *t + "\"";
         }},
        {"expect-log", 1, 1,
         [](ScriptRunner&, Command c) -> std::string {
             return Log::contains(plain(c.args[0])) ? "" : "no log line contains it";
         }},
        {"expect-no-log", 1, 1,
         [](ScriptRunner&, Command c) -> std::string {
             return Log::contains(plain(c.args[0])) ? "a log line contains it" : "";
         }},
        {"expect-on-road", 1, 1,
         [](ScriptRunner& r, Command c) -> std::string {
             SceneObject* o = r.object(c.args[0]);
             if (!o) return "no object at '" + plain(c.args[0]) + "'";
             Vec3 p = o->position();
             // Larger than a real distance, so the value also tells that no track answered. The
             // smallest clearance is kept, so being on one of several roads is enough. Height
             // plays no part, as only x and z are passed on.
             float beyond = 1e6f;
             for (const TrackBuilder* t : r.engine_.findComponents<TrackBuilder>())
                 beyond = std::min(beyond, t->clearance({p.x, p.z}));
             // The clearance is the distance beyond the edge, and 0 or less is on the road: 0.4
             // fails as 0.4 m beyond.
             if (beyond <= 0) return "";
             if (beyond >= 1e6f) return "no shown road near '" + o->path() + "'";
             std::ostringstream m;
             m << "'" << o->path() << "' is " << beyond << " m beyond the road's edge";
             return m.str();
         }},
        {"print-log", 0, 0,
         [](ScriptRunner& r, Command) -> std::string {
             for (const auto& l : Log::recent())
                 r.out_ << "[" << toString(l.level) << "] " << l.text << "\n";
             return "";
         }},
        {"print-store", 1, 1,
         [](ScriptRunner& r, Command c) -> std::string {
             const std::string key = plain(c.args[0]);
             // HasKey tells a stored number from the one that is read for a key never written.
             r.out_ << key << " = " << ProgressStore::ReadInt(key)
                    << (ProgressStore::HasKey(key) ? "" : " (never written)") << "\n";
             return "";
         }},
        {"print-field", 3, 3, field},
        {"print-rect", 1, 1,
         [](ScriptRunner& r, Command c) -> std::string {
             SceneObject* o = r.object(c.args[0]);
             if (!o) return "no object at '" + plain(c.args[0]) + "'";
             if (!r.hooks_.rect) return "this build has no UI";
             auto rect = r.hooks_.rect(*o);
             if (!rect) return "'" + o->path() + "' is not a UI object";
             // Tenths of a pixel: finer than a finger, and the same text on every machine.
             Json place = Json::array();
             for (float v : *rect)
                 place.push_back(std::round(double(v) * 10) / 10);
             r.out_ << o->path() << " rect = " << place.dump() << "\n";
             return "";
         }},
        {"echo", 0, -1,
         [](ScriptRunner& r, Command c) -> std::string {
             for (std::size_t i = 0; i < c.args.size(); ++i)
                 r.out_ << (i ? " " : "") << plain(c.args[i]);
             // Seen when it is said, also through a pipe: a watcher can follow a long script.
             r.out_ << "\n" << std::flush;
             return "";
         }},
        {"screenshot", 1, 1,
         [](ScriptRunner& r, Command c) -> std::string {
             if (!r.hooks_.screenshot) return "this build cannot take screenshots";
             return r.hooks_.screenshot(plain(c.args[0]));
         }},
        {"quit", 0, 0,
         [](ScriptRunner& r, Command) -> std::string {
             // Only sets the flag; run() sees it once this command has returned, skips the rest
             // and returns 0.
             r.quit_ = true;
             return "";
         }},
        {"ad", 1, 1,
         [](ScriptRunner& r, Command c) -> std::string {
             if (!r.hooks_.endAd) return "this build has no ad network";
             return r.hooks_.endAd(plain(c.args[0]));
         },
         checkAdEnd},
        {"app", 1, 1,
         [](ScriptRunner& r, Command c) -> std::string {
             r.engine_.setAppPaused(plain(c.args[0]) == "background");
             return "";
         },
         checkAppState},
    };
    for (const Verb& v : table)
        if (v.name == name) return &v;
    return nullptr;
}

// The verb is looked up a second time because a ScriptCommand carries only its name. What the
// handler throws passes through here to run(), which knows a quit from a failure.
std::string ScriptRunner::execute(const ScriptCommand& c) {
    const Verb* verb = findVerb(c.verb);
    if (!verb) return "unknown command '" + shortened(c.verb) + "'";
    // Commands that did not come through parse() are checked here: a handler trusts its values.
    if (verb->check) {
        if (std::string why = verb->check(c); !why.empty()) return why;
    }
    return verb->run(*this, c);
}

}  // namespace zk
