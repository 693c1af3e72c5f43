#pragma once
// The game's command line.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace zk {

struct AppOptions {
    bool headless = false;
    std::string scene;                                       // empty: the start scene
    std::vector<std::pair<std::string, std::int32_t>> sets;  // store writes before the scene loads
    std::filesystem::path script;
    double scriptTimeout = 120;     // wall-clock seconds one script command may run
    std::filesystem::path dataDir;  // empty: the player's data directory
    std::uint64_t seed = 1;
    long frames = -1;  // -1: until the game quits
    int quality = -1;  // -1: as stored / detected
    int width = 1280, height = 720;
    std::filesystem::path screenshot;
    bool autopilot = false;
    bool naiveRider = false;  // --autopilot=naive: full pedalling or gas, no braking, no tricks
    // --autopilot=advise: the skilled rider's wish printed for a player to follow; no control
    // touched, the scenes followed as they come.
    bool autopilotAdvice = false;
    bool offline = false;
    bool fixedFrames = false;  // exact 1/60 s frames in a window too, so that a run repeats
    bool gles = false;         // ask for a GLES 3.0 context first, as a phone has
    std::filesystem::path exportAnalytics;
    std::filesystem::path record;  // write the run ridden (the last one) to this run file
    std::filesystem::path replay;  // play this run file instead of a scene
    std::string ads;               // the local ad network's --ads KEY=VALUE,... ("" = its defaults)
    bool help = false;
};

struct ParseResult {
    AppOptions options;
    std::string error;  // empty when the command line was fine
};

ParseResult parseCommandLine(const std::vector<std::string>& args);
std::string usage();

}  // namespace zk
