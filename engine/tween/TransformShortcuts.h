#pragma once
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"

namespace engine {

// Tween shortcuts on a Transform: `DOMove(transform, target, 0.3f).SetEase(Ease::OutBack)`.
// The transform is the tween's target (Kill(transform) finds it) and its life: the tween stops
// silently once the transform's object is destroyed. Positions in world units, angles in degrees,
// durations in seconds (units or degrees per second with SetSpeedBased). A null transform logs an
// error and returns an inactive tween.

Tween DOMove(Transform* t, const Vec3& end, float duration, bool snapping = false);
Tween DOMoveX(Transform* t, float end, float duration, bool snapping = false);
Tween DOMoveY(Transform* t, float end, float duration, bool snapping = false);
Tween DOMoveZ(Transform* t, float end, float duration, bool snapping = false);
Tween DOLocalMove(Transform* t, const Vec3& end, float duration, bool snapping = false);
Tween DOLocalMoveX(Transform* t, float end, float duration, bool snapping = false);
Tween DOLocalMoveY(Transform* t, float end, float duration, bool snapping = false);
Tween DOLocalMoveZ(Transform* t, float end, float duration, bool snapping = false);

/// World rotation to Euler angles `end`.
Tween DORotate(Transform* t, const Vec3& end, float duration, RotateMode mode = RotateMode::Fast);
Tween DOLocalRotate(Transform* t, const Vec3& end, float duration, RotateMode mode = RotateMode::Fast);
/// Slerps the world (or local) rotation to `end`.
Tween DORotateQuaternion(Transform* t, const Quat& end, float duration);
Tween DOLocalRotateQuaternion(Transform* t, const Quat& end, float duration);

/// Local scale.
Tween DOScale(Transform* t, const Vec3& end, float duration);
Tween DOScale(Transform* t, float end, float duration);
Tween DOScaleX(Transform* t, float end, float duration);
Tween DOScaleY(Transform* t, float end, float duration);
Tween DOScaleZ(Transform* t, float end, float duration);

/// Moves by `by` from wherever the transform is; blendable tweens running together add up.
Tween DOBlendableMoveBy(Transform* t, const Vec3& by, float duration, bool snapping = false);
Tween DOBlendableLocalMoveBy(Transform* t, const Vec3& by, float duration, bool snapping = false);
/// Turns by Euler angles `by` about world axes (local: about the object's own axes).
Tween DOBlendableRotateBy(Transform* t, const Vec3& by, float duration);
Tween DOBlendableLocalRotateBy(Transform* t, const Vec3& by, float duration);
Tween DOBlendableScaleBy(Transform* t, const Vec3& by, float duration);

/// Jumps to `end` (world or local position) in `jumps` hops reaching `power` above the straight
/// line between start and end.
Tween DOJump(Transform* t, const Vec3& end, float power, int jumps, float duration, bool snapping = false);
Tween DOLocalJump(Transform* t, const Vec3& end, float power, int jumps, float duration,
                  bool snapping = false);

/// Pushes the local position (rotation in Euler degrees, scale) by `punch` and swings back
/// `vibrato` times a second; it always ends where it started. `elasticity` in [0, 1]: how far
/// past the start each swing goes.
Tween DOPunchPosition(Transform* t, const Vec3& punch, float duration, int vibrato = 10,
                      float elasticity = 1.0f, bool snapping = false);
Tween DOPunchRotation(Transform* t, const Vec3& punch, float duration, int vibrato = 10,
                      float elasticity = 1.0f);
Tween DOPunchScale(Transform* t, const Vec3& punch, float duration, int vibrato = 10,
                   float elasticity = 1.0f);

/// Shakes the local position (rotation in degrees, scale) around its start by up to `strength`
/// (per axis with a vector), `vibrato` moves a second, each turned up to `randomness` degrees
/// from the opposite of the last; `fadeOut` calms it to nothing. Ends where it started. Draws
/// from engine::Random when it starts, so seeded runs replay.
Tween DOShakePosition(Transform* t, float duration, float strength = 1.0f, int vibrato = 10,
                      float randomness = 90.0f, bool snapping = false, bool fadeOut = true);
Tween DOShakePosition(Transform* t, float duration, const Vec3& strength, int vibrato = 10,
                      float randomness = 90.0f, bool snapping = false, bool fadeOut = true);
Tween DOShakeRotation(Transform* t, float duration, float strength = 90.0f, int vibrato = 10,
                      float randomness = 90.0f, bool fadeOut = true);
Tween DOShakeRotation(Transform* t, float duration, const Vec3& strength, int vibrato = 10,
                      float randomness = 90.0f, bool fadeOut = true);
Tween DOShakeScale(Transform* t, float duration, float strength = 1.0f, int vibrato = 10,
                   float randomness = 90.0f, bool fadeOut = true);
Tween DOShakeScale(Transform* t, float duration, const Vec3& strength, int vibrato = 10,
                   float randomness = 90.0f, bool fadeOut = true);

} // namespace engine
