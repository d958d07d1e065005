#pragma once
#include "engine/physics/Collider.h"

namespace engine {

/// A capsule along a local axis: `height` is the full length including both caps (2 by default),
/// `radius` 0.5, `direction` 0 for x, 1 for y (default), 2 for z. A height below twice the radius
/// makes a sphere.
class CapsuleCollider final : public Collider {
public:
    float radius() const { return radius_; }
    void SetRadius(float r);
    float height() const { return height_; }
    void SetHeight(float h);
    int direction() const { return direction_; }
    /// 0, 1 or 2; anything else is refused.
    void SetDirection(int axis);
    ShapeDims Dims(const Vec3& lossyScale) const override;

private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

} // namespace engine
