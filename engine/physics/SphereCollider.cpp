/*
 * Keeps one radius that passes ValidSize and scales it on request: radius 0.5 under scale (1, -3,
 * 2) gives 1.5.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>

namespace engine {

void SphereCollider::SetRadius(float r) {
    if (!ValidSize(r, "radius")) return;
    radius_ = r;
    ShapeChanged();
}

ShapeDims SphereCollider::Dims(const Vec3& scale) const {
    Vec3 s = glm::abs(scale);
    ShapeDims d;
    d.type = WorldShape::Sphere;
    d.radius = radius_ * std::max(s.x, std::max(s.y, s.z));
    return d;
}

} // namespace engine
