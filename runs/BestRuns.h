#pragma once
// The best run of each career and stunt level, kept as run files in a folder beside the
// progress store ("runs/career-7.zkrun", "runs/stunt-3.zkrun"). A completed run replaces the
// kept one only when its level time is shorter; each file is written whole or not at all, so a
// kill while one is saved leaves the old best run or the new one.
#include <filesystem>
#include <optional>
#include <string>

#include "runs/RunFile.h"

namespace zk {

class BestRuns {
  public:
    explicit BestRuns(std::filesystem::path folder) : folder_(std::move(folder)) {}
    static std::filesystem::path folderIn(const std::filesystem::path& dataDir) {
        return dataDir / "runs";
    }

    std::filesystem::path fileFor(int mode, int level) const;
    // The kept best run of a level; nullopt when there is none or it cannot be read (a damaged
    // file is logged and counts as none, so the next completed run takes its place).
    std::optional<Run> best(int mode, int level) const;
    // Keeps `run` when it completed its level faster than the kept one. True when it did.
    bool offer(const Run& run);

  private:
    std::filesystem::path folder_;
};

}  // namespace zk
