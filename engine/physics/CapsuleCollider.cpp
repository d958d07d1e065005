/*
 * Turns capsule settings into a scaled shape: accepted setter values are stored and reported
 * through ShapeChanged, while refused ones leave the old value.
 */
#include "engine/physics/CapsuleCollider.h"

#include "engine/core/Log.h"

namespace engine {

void CapsuleCollider::SetRadius(float r) {
    if (!ValidSize(r, "radius")) return;
    radius_ = r;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float h) {
    if (!ValidSize(h, "height")) return;
    height_ = h;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
    if (axis < 0 || axis > 2) {
        Log::Error("CapsuleCollider on \"{}\": direction {} is not 0, 1 or 2", gameObject()->name(), axis);
        return;
    }
    direction_ = axis;
    ShapeChanged();
}

ShapeDims CapsuleCollider::Dims(const Vec3& scale) const {
    Vec3 s = glm::abs(scale);
    // The larger cross scale keeps the section round; direction 1 uses x and z.
    float across = std::max(s[(direction_ + 1) % 3], s[(direction_ + 2) % 3]);
    ShapeDims d;
    d.type = WorldShape::Capsule;
    d.axis = direction_;
    d.radius = radius_ * across;
    // Height 2 and radius 0.5 at scale 1 give 1 - 0.5 = 0.5.
    d.halfCore = std::max(0.0f, 0.5f * height_ * s[direction_] - d.radius);
    return d;
}

} // namespace engine
