#pragma once
// The game's one source of randomness, seeded once at start (--seed) so that runs repeat.
#include <cstdint>
#include <random>

namespace zk {

class Random {
  public:
    static void seed(std::uint64_t seed) { engine().seed(seed); }
    // A float in [lo, hi].
    static float range(float lo, float hi) {
        return std::uniform_real_distribution<float>(lo, hi)(engine());
    }
    // An int in [lo, hi): the upper bound is never returned (hi <= lo returns lo).
    static int range(int lo, int hi) {
        if (hi <= lo) return lo;
        return std::uniform_int_distribution<int>(lo, hi - 1)(engine());
    }
    static float value() { return range(0.0f, 1.0f); }

  private:
    static std::mt19937_64& engine() {
        static std::mt19937_64 e(0x5eedu);
        return e;
    }
};

}  // namespace zk
