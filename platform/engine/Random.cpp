#include "platform/engine/Random.h"

#include <random>

#include "platform/engine/Runtime.h"

namespace Engine {

void Random::InitState(uint32_t seed) {
    Runtime::Current().Seed(seed);
}

int Random::Range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    // Drawn by hand rather than with uniform_int_distribution, whose results differ between
    // standard libraries: the same seed must give the same run everywhere.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - min);
    uint64_t draw = static_cast<uint64_t>(Runtime::Current().Rng()()) % span;
    return static_cast<int>(min + static_cast<int64_t>(draw));
}

float Random::Range(float min, float max) {
    return min + (max - min) * value();
}

float Random::value() {
    return static_cast<float>(Runtime::Current().Rng()() /
                              static_cast<double>(std::mt19937::max()));
}

}  // namespace Engine
