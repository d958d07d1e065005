#pragma once
#include "engine/core/MathTypes.h"
#include "engine/tween/TweenControls.h"

namespace engine {

/// Handle to a tweener: one value moving from a start to an end value. Safe to keep after the
/// tween is gone (it reads as inactive). Built by Tweens::To and the DO... shortcuts.
class Tween : public TweenControls<Tween> {
public:
    using TweenControls<Tween>::TweenControls;

    /// The end value is added to the start value read when the tween starts.
    Tween SetRelative(bool relative = true);
    /// The duration given at creation is read as units (or degrees) per second.
    Tween SetSpeedBased(bool speedBased = true);
    /// Rounds every written component to a whole number.
    Tween SetSnapping(bool snapping = true);

    /// Plays from the given end value back to the current one; the value jumps there at once.
    Tween From();
    /// Plays from `value` (added to the current value when `relative`) to the given end value;
    /// the value jumps there at once. The type must match the tween's value type.
    Tween From(float value, bool relative = false);
    Tween From(const Vec2& value, bool relative = false);
    Tween From(const Vec3& value, bool relative = false);
    Tween From(const Vec4& value, bool relative = false);
    Tween From(const Quat& value, bool relative = false);
};

} // namespace engine
