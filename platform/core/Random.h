#pragma once
// The game's one source of randomness, one for each engine (a service of the engine), seeded at
// start (--seed) so that runs repeat. The static faces draw from the running engine's.
#include <cstdint>
#include <random>

namespace zk {

class Engine;

class Random {
  public:
    // An engine's generator, made on first use with the same fixed seed every time.
    static std::mt19937_64& of(Engine& engine);

    static void seed(std::uint64_t seed) { running().seed(seed); }
    // A float in [lo, hi].
    static float range(float lo, float hi) {
        return std::uniform_real_distribution<float>(lo, hi)(running());
    }
    // An int in [lo, hi): the upper bound is never returned (hi <= lo returns lo).
    static int range(int lo, int hi) {
        if (hi <= lo) return lo;
        return std::uniform_int_distribution<int>(lo, hi - 1)(running());
    }
    static float value() { return range(0.0f, 1.0f); }

  private:
    static std::mt19937_64& running();
};

}  // namespace zk
