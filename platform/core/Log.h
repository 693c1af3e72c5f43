#pragma once
// The game's log: every line goes to stderr (unless silenced) and into a ring of recent lines
// that tests and the script runner read ("expect log"). Main thread only.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zk {

enum class LogLevel { Debug, Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
  public:
    static void write(LogLevel level, std::string_view text);
    static void debug(std::string_view text) { write(LogLevel::Debug, text); }
    static void info(std::string_view text) { write(LogLevel::Info, text); }
    static void warning(std::string_view text) { write(LogLevel::Warning, text); }
    static void error(std::string_view text) { write(LogLevel::Error, text); }

    // The most recent lines, oldest first (at most `capacity` of them).
    static std::vector<LogLine> recent();
    // Some recent line holds `fragment` somewhere in its text.
    static bool contains(std::string_view fragment);
    // Some recent line's text is exactly `line` (for lines too short to find as a fragment).
    static bool containsLine(std::string_view line);
    static void clearRecent();
    static std::size_t errorCount();

    // Echo to stderr; on by default, tests and benchmarks turn it off.
    static void setEcho(bool echo);
    static void setMinimumEchoLevel(LogLevel level);

    // An extra sink (the script runner's "print log", a test capturing lines).
    using Sink = std::function<void(const LogLine&)>;
    static int addSink(Sink sink);
    static void removeSink(int id);

    static constexpr std::size_t capacity = 4096;
};

const char* toString(LogLevel level);

}  // namespace zk
