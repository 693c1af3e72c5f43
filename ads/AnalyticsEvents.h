#pragma once
// The analytics reports of the game: four event names, five parameter keys, and the one way to
// send them. Each report carries exactly one parameter; the value is usually the current level
// number read from the progress store at the moment of sending.
#include <cstdint>
#include <string_view>

namespace zk::events {

inline constexpr std::string_view level_start = "level_start";
inline constexpr std::string_view level_complete = "level_complete";
inline constexpr std::string_view level_fail = "level_fail";
inline constexpr std::string_view level_select = "level_select";

inline constexpr std::string_view offroad_q4n = "offroad_q4n";              // career levels
inline constexpr std::string_view stunt_q4n = "stunt_q4n";                  // stunt levels
inline constexpr std::string_view mini_q4n = "mini_q4n";                    // mini levels
inline constexpr std::string_view free_q4n = "free_q4n";                    // free ride
inline constexpr std::string_view cross_promo_cycle = "cross_promo_cycle";  // cross-promotion link

// Sends `eventName` with the one-entry parameter map {parameterKey: value}, fresh per call, to
// the process-wide analytics service. Fire and forget: never throws, never waits.
void send(std::string_view eventName, std::string_view parameterKey, std::int32_t value) noexcept;

}  // namespace zk::events
