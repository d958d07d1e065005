#pragma once
#include "engine/core/MathTypes.h"

namespace engine {

/// Axis-aligned box in world units: a centre and half-sizes. An empty box has negative extents.
class Bounds {
public:
    Bounds() = default;
    Bounds(const Vec3& center, const Vec3& size) : center_(center), extents_(size * 0.5f) {}
    /// A box that contains nothing; Encapsulate grows it from the first point.
    static Bounds Empty();

    const Vec3& center() const { return center_; }
    void SetCenter(const Vec3& c) { center_ = c; }
    const Vec3& extents() const { return extents_; }
    void SetExtents(const Vec3& e) { extents_ = e; }
    Vec3 size() const { return extents_ * 2.0f; }
    void SetSize(const Vec3& s) { extents_ = s * 0.5f; }
    Vec3 min() const { return center_ - extents_; }
    Vec3 max() const { return center_ + extents_; }
    bool isEmpty() const { return extents_.x < 0.0f; }

    void SetMinMax(const Vec3& mn, const Vec3& mx);
    void Encapsulate(const Vec3& point);
    void Encapsulate(const Bounds& other);
    void Expand(float amount);
    bool Contains(const Vec3& point) const;
    bool Intersects(const Bounds& other) const;
    /// The box around this one carried through an affine matrix.
    Bounds Transformed(const Mat4& m) const;
    /// Squared distance from a point to the box (0 inside).
    float SqrDistance(const Vec3& point) const;

private:
    Vec3 center_{0.0f};
    Vec3 extents_{0.0f};
};

} // namespace engine
