#pragma once
#include <cstdint>

namespace engine {

/// How AddForce and AddTorque treat their vector.
enum class ForceMode : uint8_t {
    Force,          ///< newtons, spread over the next step (mass matters)
    Acceleration,   ///< m/s², spread over the next step (mass ignored)
    Impulse,        ///< N·s, at once (mass matters)
    VelocityChange, ///< m/s, at once (mass ignored)
};

/// Whether a query sees trigger colliders.
enum class QueryTriggerInteraction : uint8_t {
    UseGlobal, ///< follow Physics::queriesHitTriggers()
    Ignore,
    Collide,
};

/// Freeze flags of a body, per axis of the world.
enum RigidbodyConstraints : uint32_t {
    RigidbodyConstraintsNone = 0,
    FreezePositionX = 1 << 1,
    FreezePositionY = 1 << 2,
    FreezePositionZ = 1 << 3,
    FreezeRotationX = 1 << 4,
    FreezeRotationY = 1 << 5,
    FreezeRotationZ = 1 << 6,
    FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
    FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
    FreezeAll = FreezePosition | FreezeRotation,
};

enum class RigidbodyInterpolation : uint8_t {
    None,
    Interpolate, ///< the transform shows the pose one step behind, blended between steps
};

enum class CollisionDetectionMode : uint8_t {
    Discrete,
    Continuous, ///< swept against other bodies so fast bodies do not tunnel
};

} // namespace engine
