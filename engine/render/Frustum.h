#pragma once
#include "engine/core/Bounds.h"

namespace engine {

/// Six planes (inward normals) of a view-projection matrix in GL clip conventions.
class Frustum {
public:
    Frustum() = default;
    explicit Frustum(const Mat4& viewProjection);
    /// False only when the box lies wholly outside one plane (conservative).
    bool Intersects(const Bounds& b) const;

private:
    Vec4 planes_[6]{};
};

} // namespace engine
