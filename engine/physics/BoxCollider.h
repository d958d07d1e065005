#pragma once
#include "engine/physics/Collider.h"

namespace engine {

/// A box, `size` long on each local axis (1 × 1 × 1 by default).
class BoxCollider final : public Collider {
public:
    const Vec3& size() const { return size_; }
    /// Negative sizes are taken as their magnitude.
    void SetSize(const Vec3& s);
    ShapeDims Dims(const Vec3& lossyScale) const override;

private:
    Vec3 size_{1.0f};
};

} // namespace engine
