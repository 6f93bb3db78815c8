#pragma once
// The engine's one random source, seeded from --seed, so runs and replays repeat exactly.
#include <cstdint>

namespace Engine {

class Random {
  public:
    static void InitState(uint32_t seed);
    // Integers in [min, maxExclusive); min when the range is empty.
    static int Range(int min, int maxExclusive);
    // Floats in [min, max].
    static float Range(float min, float max);
    static float value();  // [0, 1]
};

}  // namespace Engine
