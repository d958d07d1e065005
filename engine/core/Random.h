#pragma once
#include "engine/core/MathTypes.h"

#include <cstdint>

namespace engine {

/// The one seedable generator of the run (xoshiro128**), so a seeded headless run replays.
/// Its results do not depend on the standard library's distributions.
class Random {
public:
    static void InitState(uint64_t seed);
    static uint64_t seed();
    /// Uniform in [0, 1].
    static float value();
    /// Float in [min, max], both inclusive.
    static float Range(float min, float max);
    /// Int in [min, max), max exclusive; returns min when max <= min.
    static int Range(int min, int max);
    static Vec3 insideUnitSphere();
    static Vec3 onUnitSphere();
    static Vec2 insideUnitCircle();
    static Quat rotation();
    static uint32_t NextUInt();
    /// A digest of the generator's state, without drawing (replays compare it to find divergence).
    static uint64_t StateDigest();
};

} // namespace engine
