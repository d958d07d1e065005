#pragma once
#include "engine/core/MathTypes.h"

namespace engine {

/// An axis-aligned box in world units: a centre and half sizes (`extents`).
struct Bounds {
    Vec3 center{0.0f};
    Vec3 extents{0.0f};

    Bounds() = default;
    /// `size` is the full size on each axis.
    Bounds(const Vec3& c, const Vec3& size) : center(c), extents(size * 0.5f) {}
    static Bounds FromMinMax(const Vec3& min, const Vec3& max) { return Bounds(0.5f * (min + max), max - min); }

    Vec3 size() const { return extents * 2.0f; }
    Vec3 min() const { return center - extents; }
    Vec3 max() const { return center + extents; }
    bool Contains(const Vec3& p) const;
    bool Intersects(const Bounds& other) const;
    /// Grows the box to hold `p`.
    void Encapsulate(const Vec3& p);
    Vec3 ClosestPoint(const Vec3& p) const { return glm::clamp(p, min(), max()); }
};

} // namespace engine
