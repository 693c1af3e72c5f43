/*
 * Keeps the log in one shared LogState, which the functions reach through state(). Log::write
 * counts errors, echoes the line to stderr if the settings allow it, passes it to the sinks, and
 * then stores it among the recent lines that the queries search.
 */
#include "platform/core/Log.h"

#include <cstdio>
#include <deque>
#include <map>

namespace zk {
namespace {

struct LogState {
    std::deque<LogLine> lines;
    bool echo = true;
    LogLevel minimumEcho = LogLevel::Info;
    std::size_t errors = 0;
    std::map<int, Log::Sink> sinks;
    int nextSink = 1;
};

LogState& state() {
    // Built on first use, so logging also works during static initialisation elsewhere.
    static LogState s;
    return s;
}

}  // namespace

const char* toString(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "debug";
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "?";
}

void Log::write(LogLevel level, std::string_view text) {
    LogState& s = state();
    LogLine line{level, std::string(text)};
    if (level == LogLevel::Error) ++s.errors;
    // These settings filter stderr only; sinks and the recent lines get every level.
    if (s.echo && level >= s.minimumEcho) {
        // The length is passed because a string_view need not end in a null.
        std::fprintf(stderr, "[%s] %.*s\n", toString(level), static_cast<int>(text.size()),
                     text.data());
    }
    for (auto& [id, sink] : s.sinks)
        sink(line);
    s.lines.push_back(std::move(line));
    // Drops the oldest line once the limit is passed; the error count is unaffected.
    if (s.lines.size() > capacity) s.lines.pop_front();
}

std::vector<LogLine> Log::recent() {
    const auto& lines = state().lines;
    return {lines.begin(), lines.end()};
}

bool Log::contains(std::string_view fragment) {
    for (const auto& line : state().lines) {
        if (line.text.find(fragment) != std::string::npos) return true;
    }
    return false;
}

bool Log::containsLine(std::string_view line) {
    for (const auto& l : state().lines) {
        if (l.text == line) return true;
    }
    return false;
}

void Log::clearRecent() {
    state().lines.clear();
    state().errors = 0;
}

std::size_t Log::errorCount() {
    return state().errors;
}
void Log::setEcho(bool echo) {
    state().echo = echo;
}
void Log::setMinimumEchoLevel(LogLevel level) {
    state().minimumEcho = level;
}

int Log::addSink(Sink sink) {
    LogState& s = state();
    // Ids are not reused, so removing an old one cannot hit a newer sink.
    int id = s.nextSink++;
    s.sinks[id] = std::move(sink);
    return id;
}

void Log::removeSink(int id) {
    state().sinks.erase(id);
}

}  // namespace zk
