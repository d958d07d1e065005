#pragma once
#include "engine/core/MathTypes.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;

/// One hit of a cast. The pointers are valid for the frame of the query only.
struct RaycastHit {
    Vec3 point{0.0f};            ///< where the cast touched the collider (world)
    Vec3 normal{0.0f};           ///< the collider's surface normal there
    float distance = 0.0f;       ///< how far the cast travelled, world units
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr; ///< the body the collider belongs to, if any
    Transform* transform = nullptr; ///< the body's transform, else the collider's
};

} // namespace engine
