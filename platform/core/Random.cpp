/*
 * Keeps one fixed-seed generator as a service of each engine and draws from whichever engine is
 * current.
 */
#include "platform/core/Random.h"

#include "platform/core/Engine.h"

namespace zk {
namespace {

struct RandomSource {
    std::mt19937_64 generator{0x5eedu};
};

}  // namespace

std::mt19937_64& Random::of(Engine& engine) {
    return engine.ensureService<RandomSource>().generator;
}

std::mt19937_64& Random::running() {
    return of(Engine::current());
}

}  // namespace zk
