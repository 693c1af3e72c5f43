#pragma once
// Sums of stored counts, coins above all, stop at the 32-bit limits: a payout on a balance near
// the top leaves the top, never a wrapped, negative balance (and no undefined behaviour).
#include <algorithm>
#include <cstdint>
#include <limits>

namespace zk {

constexpr std::int32_t saturatingAdd(std::int32_t a, std::int32_t b) {
    const std::int64_t sum = std::int64_t{a} + std::int64_t{b};
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        sum, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

}  // namespace zk
