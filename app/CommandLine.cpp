/*
 * Turns the argument list into an AppOptions value or an error message. The parser walks the
 * arguments once, left to right; a small helper takes the value that follows an option, and a
 * strict number reader refuses text that is only partly a number. Values are checked as they are
 * read, so the walk ends at the first bad one and hands back the options filled so far beside the
 * error. What may not go with a replay is looked for after the walk, so the order of the options
 * does not matter there.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <cmath>
#include <limits>
#include "platform/ads/LocalAdNetwork.h"
#include "platform/core/Compat.h"

namespace zk {
namespace {

// Succeeds only when the number takes up the whole string: "12" gives 12, while "12x" stops at the
// x and an empty string holds no number, so both are refused. After a failure out may already have
// been written, so the result has to be tested before out is used.
template <class T>
bool parseNumber(const std::string& s, T& out) {
    const char* end = s.data() + s.size();
    auto [p, ec] = fromChars(s.data(), end, out);
    return ec == std::errc() && p == end;
}

}  // namespace

// A raw string, so line breaks and spaces come out as typed here. The defaults it quotes are
// copies of those in AppOptions and have to be changed together with them.
std::string usage() {
    return R"(usage: zembrik [options]
  --headless            no window, GPU or sound device; fixed 60 Hz frames
  --scene NAME          start in scene NAME (assets/scenes/NAME.json)
  --set KEY=VALUE       write an integer to the progress store before the scene loads (repeatable)
  --script FILE         play a script against the game; exits non-zero on a failed expectation
  --script-timeout S    wall-clock seconds one script command may run (default 120)
  --data-dir DIR        keep the progress store and analytics outbox in DIR
  --seed N              seed of the game's randomness (default 1)
  --frames N            stop after N frames
  --quality N           graphics quality level 0 to 5
  --size WxH            window size (default 1280x720)
  --screenshot FILE     write the last frame to a PNG file
  --autopilot           ride the scene's track by itself and print the result
  --autopilot=naive     the same with a naive rider: full pedalling (in the mini game the gas
                        held) all the way, no braking, no tricks
  --autopilot=advise    touch no control: print what the skilled autopilot would do (steer,
                        pedal, brake) a few times a second, in whichever level is being ridden
  --offline             behave as if the device had no network
  --fixed-frames        frames of exactly 1/60 s in a window too (headless runs always take them)
  --gles                draw through GLES 3.0 (the phone's GL) where the driver has it
  --ads KEY=VALUE,...   the local ad network: fill (0-1), latency (s), end (complete, skip,
                        close), seed, length (s), initfail (n), reward (before, after, twice),
                        or off (no ad network)
  --export-analytics F  write the analytics outbox as JSON lines to F ("-": standard output)
  --record FILE         write the level run ridden to a run file (the last, if several)
  --replay FILE         play a run file (also: a run file named alone, zembrik FILE.zkrun)
  --help                this text
)";
}

// Expects the arguments without the program's own name, since the first one is already read as an
// option. A repeated option overwrites its earlier value, except --set, whose writes pile up in
// the order given.
ParseResult parseCommandLine(const std::vector<std::string>& args) {
    ParseResult r;
    AppOptions& o = r.options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Moves i on, so that the loop does not read the value as an option of its own. The next
        // argument is taken whatever it looks like: "--scene --headless" asks for a scene named
        // "--headless" and leaves headless false.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                r.error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--autopilot") {
            o.autopilot = true;
            // Cleared because riding and advising exclude each other; of several autopilot options
            // the last one decides between them.
            o.autopilotAdvice = false;
        } else if (a.starts_with("--autopilot=")) {
            v = a.substr(a.find('=') + 1);
            if (v != "naive" && v != "skilled" && v != "advise") {
                r.error = "--autopilot= wants naive, skilled or advise, got '" + v + "'";
                return r;
            }
            o.autopilotAdvice = v == "advise";
            o.autopilot = !o.autopilotAdvice;
            o.naiveRider = v == "naive";
        } else if (a == "--offline") {
            o.offline = true;
        } else if (a == "--fixed-frames") {
            o.fixedFrames = true;
        } else if (a == "--gles") {
            o.gles = true;
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--scene") {
            if (!value(o.scene)) return r;
            // An empty scene means in AppOptions that none was asked for, so an empty value would
            // silently open the start scene.
            if (o.scene.empty()) {
                r.error = "--scene wants a scene name, not an empty one";
                return r;
            }
        } else if (a == "--set") {
            if (!value(v)) return r;
            auto eq = v.find('=');
            std::int32_t n = 0;
            // Splits at the first '=': "coins=250" gives the key coins and 250, while "a=b=3"
            // leaves "b=3" to be read as the number and fails. eq == 0 is an empty key.
            if (eq == std::string::npos || eq == 0 || !parseNumber(v.substr(eq + 1), n)) {
                r.error = "--set wants KEY=INTEGER (a 32-bit integer), got '" + v + "'";
                return r;
            }
            o.sets.emplace_back(v.substr(0, eq), n);
        } else if (a == "--script") {
            if (!value(v)) return r;
            // An empty path would read as no script at all, and a headless run would never end.
            if (v.empty()) {
                r.error = "--script wants a script file, not an empty name";
                return r;
            }
            o.script = v;
        } else if (a == "--script-timeout") {
            if (!value(v)) return r;
            // Written as !(x > 0) because a comparison with NaN is false, so NaN is refused along
            // with zero and the negatives.
            if (!parseNumber(v, o.scriptTimeout) || !(o.scriptTimeout > 0) ||
                !std::isfinite(o.scriptTimeout)) {
                r.error = "--script-timeout wants a number of seconds above 0, got '" + v + "'";
                return r;
            }
        } else if (a == "--data-dir") {
            if (!value(v)) return r;
            o.dataDir = v;
        } else if (a == "--seed") {
            if (!value(v)) return r;
            // The field is an unsigned 64-bit integer, so its type sets the range and no
            // comparison has to follow.
            if (!parseNumber(v, o.seed)) {
                r.error = "--seed wants a non-negative integer, got '" + v + "'";
                return r;
            }
        } else if (a == "--frames") {
            if (!value(v)) return r;
            // Zero is a valid count. The -1 that stands for no limit is only the default and
            // cannot be passed.
            if (!parseNumber(v, o.frames) || o.frames < 0) {
                r.error = "--frames wants a non-negative integer, got '" + v + "'";
                return r;
            }
        } else if (a == "--quality") {
            if (!value(v)) return r;
            if (!parseNumber(v, o.quality) || o.quality < 0 || o.quality > 5) {
                r.error = "--quality wants 0 to 5, got '" + v + "'";
                return r;
            }
        } else if (a == "--size") {
            if (!value(v)) return r;
            auto x = v.find('x');
            // "1280x720" splits into 1280 and 720; a missing side is an empty string, which does
            // not parse. Both halves go straight into the options, so after an error the width may
            // be new and the height still the default.
            if (x == std::string::npos || !parseNumber(v.substr(0, x), o.width) ||
                !parseNumber(v.substr(x + 1), o.height) || o.width < 64 || o.height < 64 ||
                o.width > 16384 || o.height > 16384) {
                r.error = "--size wants WIDTHxHEIGHT between 64 and 16384, got '" + v + "'";
                return r;
            }
        } else if (a == "--screenshot") {
            if (!value(v)) return r;
            o.screenshot = v;
        } else if (a == "--ads") {
            if (!value(o.ads)) return r;
            std::string why;
            // Parsed here only so that a mistake is reported before the game starts; the result is
            // dropped and o.ads keeps the text.
            if (!ads::LocalAdOptions::parse(o.ads, why)) {
                r.error = why;
                return r;
            }
        } else if (a == "--export-analytics") {
            if (!value(v)) return r;
            o.exportAnalytics = v;
        } else if (a == "--record" || a == "--replay") {
            if (!value(v)) return r;
            // An empty path means for both fields that the option was not given, so an empty name
            // would be ignored without a word.
            if (v.empty()) {
                r.error = a + " wants a run file, not an empty name";
                return r;
            }
            (a == "--record" ? o.record : o.replay) = v;
        } else if (!a.starts_with("-") && a.ends_with(".zkrun")) {
            // A run file opened with the game plays.
            o.replay = a;
        } else {
            // A bare word ends up here too, unless it ends in .zkrun.
            r.error = "unknown option '" + a + "'";
            return r;
        }
    }
    // The first clash in this list is the one named: with both --record and --scene given, the
    // message speaks of --record. Options not listed, such as --headless or --size, may go with a
    // replay.
    if (!o.replay.empty()) {
        const char* clash = !o.record.empty()                  ? "--record"
                            : !o.script.empty()                ? "--script"
                            : o.autopilot || o.autopilotAdvice ? "--autopilot"
                            : !o.scene.empty()                 ? "--scene"
                                                               : nullptr;
        if (clash) {
            r.error = std::string("--replay plays the run file's own level; it does not go with ") +
                      clash;
            return r;
        }
    }
    return r;
}

}  // namespace zk
