#pragma once
// Every key of the progress store, in one place. Components name keys through these constants;
// a composed key (a prefix followed by a number) is only ever built by composedKey().
//
// A key that was never written reads 0; there is no version key and no central initialisation.
// The few keys whose first value is not 0 are written by the menu's first start, only when
// missing, so a player's later choice (music off) survives restarts.
#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace zk {
namespace keys {

inline constexpr std::string_view Mode = "Mode";
inline constexpr std::string_view Levels = "Levels";
inline constexpr std::string_view LevelsStunt = "LevelsStunt";
inline constexpr std::string_view SelectedLevel = "SelectedLevel";
inline constexpr std::string_view UnlockLevels = "UnlockLevels";
inline constexpr std::string_view UnlockLevelsStunt = "UnlockLevelsStunt";
inline constexpr std::string_view UnlockLevelsMini = "UnlockLevelsMini";
inline constexpr std::string_view Timer = "Timer";            // prefix, + level number
inline constexpr std::string_view TimerStunt = "TimerStunt";  // prefix, + level number
inline constexpr std::string_view Cash = "Cash";
inline constexpr std::string_view DoubleCoins = "DoubleCoins";
inline constexpr std::string_view Val = "Val";
inline constexpr std::string_view Bikes = "Bikes";
inline constexpr std::string_view BuyBikes = "BuyBikes";  // prefix, + bike index
inline constexpr std::string_view Rider = "Rider";
inline constexpr std::string_view BuyRider = "BuyRider";  // prefix, + skin index
inline constexpr std::string_view Handles = "Handles";    // prefix, + bike index
inline constexpr std::string_view Tyres = "Tyres";        // prefix, + bike index
inline constexpr std::string_view Controls = "Controls";
inline constexpr std::string_view music = "music";
inline constexpr std::string_view Sound = "Sound";
inline constexpr std::string_view Quality = "Quality";
inline constexpr std::string_view Memory = "Memory";
inline constexpr std::string_view FirstAds = "FirstAds";
// Our own: the best riding time of a finished level, in tenths of a second.
inline constexpr std::string_view BestTime = "BestTime";            // prefix, + level number
inline constexpr std::string_view BestTimeStunt = "BestTimeStunt";  // prefix, + level number
// Our own: 1 when the player switched the best run's ghost off in a level's settings.
inline constexpr std::string_view GhostOff = "GhostOff";

}  // namespace keys

enum class FirstRun {
    Missing,         // stays missing (reads 0) until play writes it
    SetWhenMissing,  // the first menu start writes firstRunValue, only when the key is missing
    FromDevice,      // every menu start rewrites it from the device until the player chooses
};

struct KeyInfo {
    std::string_view key;  // the whole key, or the prefix of a composed key
    bool composed;
    // What a new player reads once the first menu start is over; for a composed key, under
    // number 0 (every other number reads 0).
    std::int32_t firstRunValue;
    FirstRun firstRun;
    std::string_view meaning;
};

// clang-format off
inline constexpr std::array<KeyInfo, 27> allKeys{{
    {keys::Mode, false, 0, FirstRun::Missing, "3D mode to set up: 0 free ride, 1 career, 2 stunt"},
    {keys::Levels, false, 0, FirstRun::Missing, "career level being played, from 1"},
    {keys::LevelsStunt, false, 0, FirstRun::Missing, "stunt level being played, from 1"},
    {keys::SelectedLevel, false, 0, FirstRun::Missing, "mini level being played, from 1"},
    {keys::UnlockLevels, false, 1, FirstRun::SetWhenMissing, "unlocked career levels, 1 to 20"},
    {keys::UnlockLevelsStunt, false, 1, FirstRun::SetWhenMissing, "unlocked stunt levels, 1 to 20"},
    {keys::UnlockLevelsMini, false, 1, FirstRun::SetWhenMissing, "unlocked mini levels, 1 to 15"},
    {keys::Timer, true, 0, FirstRun::Missing, "best stars of career level n, 1 to 3; 0 never completed"},
    {keys::TimerStunt, true, 0, FirstRun::Missing, "best stars of stunt level n; 0 never completed"},
    {keys::Cash, false, 0, FirstRun::Missing, "coin balance"},
    {keys::DoubleCoins, false, 0, FirstRun::Missing, "run value: coins the last completed level paid, offered for doubling"},
    {keys::Val, false, 0, FirstRun::Missing, "run value: checkpoint bonus coins of the current 3D run"},
    {keys::Bikes, false, 0, FirstRun::Missing, "selected bike, from 0"},
    {keys::BuyBikes, true, 1, FirstRun::SetWhenMissing, "1 when bike n is owned; bike 0 from the first run"},
    {keys::Rider, false, 0, FirstRun::Missing, "selected rider skin, from 0"},
    {keys::BuyRider, true, 1, FirstRun::SetWhenMissing, "1 when rider skin n is owned; skin 0 from the first run"},
    {keys::Handles, true, 0, FirstRun::Missing, "handlebar variant fitted to bike n, from 0"},
    {keys::Tyres, true, 0, FirstRun::Missing, "tyre skin chosen for bike n, from 0; read by nothing"},
    {keys::Controls, false, 0, FirstRun::Missing, "steering: 0 on-screen arrows, 1 tilt"},
    {keys::music, false, 1, FirstRun::SetWhenMissing, "background music: 1 on, 0 off"},
    {keys::Sound, false, 1, FirstRun::SetWhenMissing, "sound effects: 1 on, 0 off"},
    {keys::Quality, false, 0, FirstRun::FromDevice, "graphics quality: 0 low, 2 medium, 4 high; from memory size until Memory is 1"},
    {keys::Memory, false, 0, FirstRun::Missing, "1 once the player picked a quality level"},
    {keys::FirstAds, false, 0, FirstRun::Missing, "1 once the first garage visit's interstitial was requested"},
    {keys::BestTime, true, 0, FirstRun::Missing, "best riding time of career level n in tenths of a second; 0 never completed"},
    {keys::BestTimeStunt, true, 0, FirstRun::Missing, "best riding time of stunt level n in tenths of a second; 0 never completed"},
    {keys::GhostOff, false, 0, FirstRun::Missing, "1 when the best run's ghost is switched off; 0 it rides along once a best run exists"},
}};
// clang-format on

// "Timer" + 12 -> "Timer12": plain decimal, no leading zeros, sign or separator. Numbers are
// level numbers (from 1) or bike and skin indices (from 0); a negative one is a bug upstream
// that would otherwise silently address a key nobody reads.
inline std::string composedKey(std::string_view prefix, int number) {
    if (number < 0) {
        throw std::invalid_argument("composed progress key \"" + std::string(prefix) +
                                    "\" with negative number " + std::to_string(number));
    }
    return std::string(prefix) + std::to_string(number);
}

}  // namespace zk
