/*
 * Stores a box's size as magnitudes, reports the change, and scales it into half extents.
 */
#include "engine/physics/BoxCollider.h"

namespace engine {

void BoxCollider::SetSize(const Vec3& s) {
    size_ = glm::abs(s);
    ShapeChanged();
}

ShapeDims BoxCollider::Dims(const Vec3& scale) const {
    ShapeDims d;
    d.type = WorldShape::Box;
    d.half = 0.5f * size_ * glm::abs(scale);
    return d;
}

} // namespace engine
