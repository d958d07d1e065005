#pragma once
#include "engine/core/MathTypes.h"

#include <memory>

namespace engine {
class GameObject;
class Mesh;
class Transform;
} // namespace engine

namespace content {

enum class PrimitiveType { Box, RoundedBox, Sphere, Capsule, Cylinder, Cone, Torus, Plane };

/// Unit low-poly shapes (about 1 unit across, centred), white so materials or vertex colours tint
/// them, flat-shaded facets; made once per run.
class Primitives {
public:
    static std::shared_ptr<engine::Mesh> Get(PrimitiveType type);
    /// A new object drawing the shape with the shared lit material.
    static engine::GameObject* Create(PrimitiveType type, engine::Transform* parent = nullptr);
};

} // namespace content
