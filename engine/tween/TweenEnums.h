#pragma once
#include <cstdint>

namespace engine {

/// What a tween does at the end of each loop but the last.
enum class LoopType : uint8_t {
    /// Jumps back to the start value.
    Restart,
    /// Plays backwards (with the ease mirrored), then forwards again.
    Yoyo,
    /// Each loop starts where the last one ended (tweeners; sequences restart).
    Incremental,
};

/// How a rotation tween reaches its Euler end value.
enum class RotateMode : uint8_t {
    /// Shortest way per axis; never turns more than 180 degrees on an axis.
    Fast,
    /// Turns by exactly end - start on each axis, so 720 spins twice.
    FastBeyond360,
    /// The value is added to the start rotation about world axes.
    WorldAxisAdd,
    /// The value is added to the start rotation about the object's own axes.
    LocalAxisAdd,
};

/// The value type a tweener animates; every kind travels as four floats.
enum class ValueKind : uint8_t { Float, Int, Vec2, Vec3, Vec4, Quat };

} // namespace engine
