#pragma once
// A quicker way from JSON text to a Json value for the scene loader: the game's scenes are
// large, plain JSON, and the general parser spends most of a level's load walking them.
#include <optional>
#include <string_view>

#include "platform/core/Codec.h"

namespace zk {

// The value Json::parse makes of `text`, the same to the bit (the same types of numbers: a
// whole number without a sign unsigned, with one signed, past 64 bits or with a fraction or
// exponent a double rounded as Json::parse rounds it; the last of equal keys wins), or nothing
// for any text it does not take: a fault, a byte order mark, nesting deeper than maxFastDepth. A
// caller hands such text to Json::parse, for its value or its error.
std::optional<Json> parseJsonFast(std::string_view text);

inline constexpr int maxFastDepth = 256;

// parseJsonFast, else Json::parse (which throws Json::exception on a fault).
Json parseJson(std::string_view text);

}  // namespace zk
