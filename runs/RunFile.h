#pragma once
// A run file: what the input layer gave the game in every frame of one ride, with what the ride
// needs to start the same way (scene, mode, level, bike, handlebar, rider's look, steering,
// seed, the clock's state) and how it ended (outcome, level time, stars, coins, the bike's final
// pose). The game is deterministic, so playing the inputs back rides the run again. A run also
// carries the bike's pose ten times a second for the ghost, and the level time at each
// checkpoint it passed.
//
// Layout, little-endian:
//   "ZKRN"  u16 version  u16 0  u32 body size  body  u32 CRC-32 of everything before it
// The body is the header's fields, then the frames (each frame only the fields that changed,
// runs of unchanged frames as one count), the clicks, the checkpoints and the ghost's poses.
// A file whose magic, version, size, checksum or any field is wrong is refused whole, with a
// message that names the file and what is wrong.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/input/Input.h"

namespace zk {

inline constexpr std::uint16_t kRunFormatVersion = 1;
// Bounds a file cannot pass: an hour at 1000 frames a second, and so on.
inline constexpr std::uint32_t kRunMaxFrames = 3'600'000;
inline constexpr std::uint32_t kRunMaxClicks = 100'000;
inline constexpr std::uint32_t kRunMaxPoses = 100'000;
inline constexpr std::size_t kRunMaxFileBytes = 64u << 20;

enum class RunEnd : std::uint8_t { None, Complete, Failed };

struct RunStart {
    std::string scene;
    int mode = 0;   // 1 career, 2 stunt, 3 mini
    int level = 0;  // from 1
    int bike = 0;
    int handlebar = 0;
    int rider = 0;     // the rider's look
    int controls = 0;  // 0 arrows, 1 tilt
    std::uint64_t seed = 1;
    // The clock as the run's first frame found it.
    double fixedStep = 0.02;
    double accumulator = 0;
    double timeScale = 1;
    double gameTime = 0;
    double unscaledTime = 0;
    bool operator==(const RunStart&) const = default;
};

struct RunOutcome {
    RunEnd end = RunEnd::None;
    std::uint32_t frames = 0;  // frames ridden until the outcome showed
    float seconds = 0;         // the level's timer
    int stars = 0;
    int coins = 0;
    Vec3 position;  // the bike, at the outcome
    Quat rotation;
    bool operator==(const RunOutcome&) const = default;
};

struct RunFrame {
    double seconds = 0;  // the frame's unscaled duration
    InputFrame input;
    bool operator==(const RunFrame&) const = default;
};

struct RunClick {
    std::uint32_t frame = 0;  // index of the frame whose input phase clicked it
    std::string path;         // the widget's object path
    // Clicked between frames (a script's click), before the frame's clock moved: a replay
    // clicks it after the frame before has ended.
    bool beforeFrame = false;
    // A click, or a press or let-go of a held button (the side-view car's pedals).
    enum class Kind : std::uint8_t { Click, Press, Release } kind = Kind::Click;
    bool operator==(const RunClick&) const = default;
};

struct RunPose {
    Vec3 position;
    Quat rotation;
    bool operator==(const RunPose&) const = default;
};

struct Run {
    static constexpr double kPoseInterval = 0.1;  // game seconds between two ghost poses

    RunStart start;
    RunOutcome outcome;
    std::vector<RunFrame> frames;
    std::vector<RunClick> clicks;
    std::vector<float> checkpoints;  // level time at each checkpoint reached, in order
    std::vector<RunPose> poses;      // the bike every kPoseInterval of game time from the start
    bool operator==(const Run&) const = default;
};

// "level complete in 14.90 s, 3 stars, 115 coins" / "level failed at 31.00 s" / "no outcome".
std::string describe(const RunOutcome& outcome);

// The bytes of a run file. Poses are kept to a millimetre and about a hundredth of a degree;
// everything else exactly.
std::string encodeRun(const Run& run);
// The run in `bytes`, or nullopt with `error` naming `name` and what is wrong.
std::optional<Run> decodeRun(std::string_view bytes, std::string_view name, std::string& error);

std::optional<Run> readRunFile(const std::filesystem::path& file, std::string& error);
// Written whole or not at all: the bytes go to a file beside it, reach the disk, and take its
// place in one rename, so a kill at any moment leaves the old file or the new one.
bool writeRunFile(const std::filesystem::path& file, const Run& run, std::string& error);

// CRC-32 (the common polynomial, 0xEDB88320 reflected).
std::uint32_t crc32(std::string_view bytes);

}  // namespace zk
