#pragma once
#include "engine/physics/Collider.h"

namespace engine {

/// A sphere (radius 0.5 by default). Non-uniform scale uses the largest axis.
class SphereCollider final : public Collider {
public:
    float radius() const { return radius_; }
    void SetRadius(float r);
    ShapeDims Dims(const Vec3& lossyScale) const override;

private:
    float radius_ = 0.5f;
};

} // namespace engine
