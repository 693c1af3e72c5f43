/*
 * Stores one completed run per level as a file and replaces it only with a faster one, which offer
 * finds out by reading the kept file back through best.
 */
#include "runs/BestRuns.h"

#include <system_error>

#include "platform/core/Log.h"

namespace zk {

std::filesystem::path BestRuns::fileFor(int mode, int level) const {
    // Modes other than 2 and 3 share the career name: mode 1, level 7 gives "career-7.zkrun".
    const char* kind = mode == 3 ? "mini-" : mode == 2 ? "stunt-" : "career-";
    return folder_ / (kind + std::to_string(level) + ".zkrun");
}

std::optional<Run> BestRuns::best(int mode, int level) const {
    const auto file = fileFor(mode, level);
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return std::nullopt;
    std::string error;
    auto run = readRunFile(file, error);
    if (!run) {
        Log::warning(error + "; the next completed run of the level takes its place");
        return std::nullopt;
    }
    // The file's name proves nothing about its content, so a run copied from another level counts
    // as none.
    if (run->start.mode != mode || run->start.level != level ||
        run->outcome.end != RunEnd::Complete) {
        Log::warning("run file '" + file.string() + "' holds no completed run of this level");
        return std::nullopt;
    }
    return run;
}

bool BestRuns::offer(const Run& run) {
    if (run.outcome.end != RunEnd::Complete) return false;
    const int mode = run.start.mode, level = run.start.level;
    // An equal time keeps the old run, and so does a NaN time, since no comparison with it holds.
    if (auto kept = best(mode, level); kept && !(run.outcome.seconds < kept->outcome.seconds))
        return false;
    std::error_code ec;
    // The error code is not looked at here: without the folder the write below fails and is
    // logged.
    std::filesystem::create_directories(folder_, ec);
    std::string error;
    if (!writeRunFile(fileFor(mode, level), run, error)) {
        Log::warning(error);
        return false;
    }
    return true;
}

}  // namespace zk
