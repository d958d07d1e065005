/*
 * Turns calls such as DOMove into tweens that read and write one Transform property. Each public
 * function picks a property struct and its log name, then calls a shared template. That template
 * checks the transform, has TweenBuilder create the tween with an accessor for the data type, and
 * lets Finish put the transform into the tween's slot and set it as target. The property is a
 * template argument, so the accessor data is no more than the transform pointer.
 */
#include "engine/tween/TransformShortcuts.h"

#include "engine/core/Log.h"
#include "engine/tween/TweenBuilder.h"

namespace engine {

namespace {

// Overloaded on the value type so that Whole::Get can pack either a Vec3 or a Quat without knowing
// which.
Vec4 Pack(const Vec3& v) {
    return TweenValue<Vec3>::Pack(v);
}
Vec4 Pack(const Quat& q) {
    return TweenValue<Quat>::Pack(q);
}

// The transform properties a shortcut reads and writes.
struct Position {
    static Vec3 Get(const Transform* t) { return t->position(); }
    static void Set(Transform* t, const Vec3& v) { t->SetPosition(v); }
};
struct LocalPosition {
    static Vec3 Get(const Transform* t) { return t->localPosition(); }
    static void Set(Transform* t, const Vec3& v) { t->SetLocalPosition(v); }
};
// Scale has just this local form, so the scale shortcuts all share it.
struct LocalScale {
    static Vec3 Get(const Transform* t) { return t->localScale(); }
    static void Set(Transform* t, const Vec3& v) { t->SetLocalScale(v); }
};
struct Rotation {
    static Quat Get(const Transform* t) { return t->rotation(); }
    static void Set(Transform* t, const Quat& q) { t->SetRotation(q); }
};
struct LocalRotation {
    static Quat Get(const Transform* t) { return t->localRotation(); }
    static void Set(Transform* t, const Quat& q) { t->SetLocalRotation(q); }
};

/// Accessor data: the whole property.
template <typename Prop> struct Whole {
    Transform* t;
    Vec4 Get() const { return Pack(Prop::Get(t)); }
    void Set(const Vec4& v) {
        using V = decltype(Prop::Get(t));
        // V follows the return type of Prop::Get, so the unpacking matches the Vec3 or Quat that
        // Prop::Set takes.
        Prop::Set(t, TweenValue<V>::Unpack(v));
    }
};

/// Accessor data: one axis of a Vec3 property, the others kept.
template <typename Prop, int Axis> struct OneAxis {
    Transform* t;
    // The axis travels in x as a plain float; the other three components are filler.
    Vec4 Get() const { return {Prop::Get(t)[Axis], 0.0f, 0.0f, 0.0f}; }
    void Set(const Vec4& v) {
        // Reads the property afresh at each write, so the other axes keep what other code or
        // tweens gave them meanwhile. With Axis 1, position (1, 2, 3) and v.x = 5 it writes (1, 5,
        // 3). This is what lets DOMoveX and DOMoveY run together on one transform.
        Vec3 p = Prop::Get(t);
        p[Axis] = v.x;
        Prop::Set(t, p);
    }
};

// Has to come before a tween is made: the accessor data uses the pointer without testing it. On
// false the callers return an empty Tween.
bool Check(const Transform* t, const char* shortcut) {
    if (t) return true;
    Log::Error("{}: no transform", shortcut);
    return false;
}

// The accessor belongs to one data type, so the type named here must be the one Finish places in
// the slot; with another, get and set would misread the bytes.
template <typename Data> const TweenAccessor* Access() {
    return TweenBuilder::AccessorOf<Data>();
}

/// Fills the slot with the transform and makes it the tween's target.
template <typename Data> Tween Finish(Transform* t, const TweenBuilder::Slot& slot, bool snapping = false) {
    // The slot is filled first, since the accessor reads its transform from there; the target is a
    // separate setting on the same tween.
    Tween tween = TweenBuilder::Target(TweenBuilder::Place(slot, Data{t}), t);
    return snapping ? tween.SetSnapping() : tween;
}

template <typename Prop> Tween Vec3To(Transform* t, const Vec3& end, float d, bool snap, const char* name) {
    if (!Check(t, name)) return {};
    return Finish<Whole<Prop>>(t, TweenBuilder::Value(Access<Whole<Prop>>(), ValueKind::Vec3, Pack(end), d),
                               snap);
}

template <typename Prop, int Axis>
Tween AxisTo(Transform* t, float end, float d, bool snap, const char* name) {
    if (!Check(t, name)) return {};
    using Data = OneAxis<Prop, Axis>;
    // The kind is Float, not Vec3, so a later From on this tween needs the float overload.
    return Finish<Data>(t, TweenBuilder::Value(Access<Data>(), ValueKind::Float, Vec4(end, 0, 0, 0), d),
                        snap);
}

template <typename Prop>
Tween RotateTo(Transform* t, const Vec3& end, float d, RotateMode mode, const char* name) {
    if (!Check(t, name)) return {};
    // Euler angles are passed on unconverted, together with the mode: as a quaternion, 0 and 360
    // degrees would be the same rotation and a full turn would be lost.
    return Finish<Whole<Prop>>(t, TweenBuilder::Rotate(Access<Whole<Prop>>(), end, d, mode));
}

template <typename Prop> Tween SlerpTo(Transform* t, const Quat& end, float d, const char* name) {
    if (!Check(t, name)) return {};
    return Finish<Whole<Prop>>(t, TweenBuilder::Value(Access<Whole<Prop>>(), ValueKind::Quat, Pack(end), d));
}

template <typename Prop>
Tween BlendBy(Transform* t, ValueKind kind, const Vec3& by, float d, bool localAxes, bool snap,
              const char* name) {
    if (!Check(t, name)) return {};
    // `by` is packed as a Vec3 whatever the kind, so for Quat it holds Euler degrees and not a
    // quaternion.
    return Finish<Whole<Prop>>(t, TweenBuilder::Blend(Access<Whole<Prop>>(), kind, Pack(by), d, localAxes),
                               snap);
}

template <typename Prop>
Tween JumpTo(Transform* t, const Vec3& end, float power, int jumps, float d, bool snap, const char* name) {
    if (!Check(t, name)) return {};
    // No kind is passed: TweenBuilder::Jump fixes it to Vec3, so Prop has to be a Vec3 property.
    return Finish<Whole<Prop>>(t, TweenBuilder::Jump(Access<Whole<Prop>>(), end, power, jumps, d), snap);
}

template <typename Prop>
Tween PunchBy(Transform* t, ValueKind kind, const Vec3& punch, float d, int vibrato, float elasticity,
              bool snap, const char* name) {
    if (!Check(t, name)) return {};
    return Finish<Whole<Prop>>(
        t, TweenBuilder::Punch(Access<Whole<Prop>>(), kind, punch, d, vibrato, elasticity), snap);
}

template <typename Prop>
Tween ShakeBy(Transform* t, ValueKind kind, float d, const Vec3& strength, int vibrato, float randomness,
              bool snap, bool fadeOut, const char* name) {
    if (!Check(t, name)) return {};
    // Strength comes before duration here, the other way round from ShakeBy's own parameters.
    auto slot = TweenBuilder::Shake(Access<Whole<Prop>>(), kind, strength, d, vibrato, randomness, fadeOut);
    return Finish<Whole<Prop>>(t, slot, snap);
}

} // namespace

Tween DOMove(Transform* t, const Vec3& end, float d, bool snap) {
    return Vec3To<Position>(t, end, d, snap, "DOMove");
}
// The second template argument is the Vec3 index: 0 for x, 1 for y, 2 for z.
Tween DOMoveX(Transform* t, float end, float d, bool snap) {
    return AxisTo<Position, 0>(t, end, d, snap, "DOMoveX");
}
Tween DOMoveY(Transform* t, float end, float d, bool snap) {
    return AxisTo<Position, 1>(t, end, d, snap, "DOMoveY");
}
Tween DOMoveZ(Transform* t, float end, float d, bool snap) {
    return AxisTo<Position, 2>(t, end, d, snap, "DOMoveZ");
}
Tween DOLocalMove(Transform* t, const Vec3& end, float d, bool snap) {
    return Vec3To<LocalPosition>(t, end, d, snap, "DOLocalMove");
}
Tween DOLocalMoveX(Transform* t, float end, float d, bool snap) {
    return AxisTo<LocalPosition, 0>(t, end, d, snap, "DOLocalMoveX");
}
Tween DOLocalMoveY(Transform* t, float end, float d, bool snap) {
    return AxisTo<LocalPosition, 1>(t, end, d, snap, "DOLocalMoveY");
}
Tween DOLocalMoveZ(Transform* t, float end, float d, bool snap) {
    return AxisTo<LocalPosition, 2>(t, end, d, snap, "DOLocalMoveZ");
}

Tween DORotate(Transform* t, const Vec3& end, float d, RotateMode mode) {
    return RotateTo<Rotation>(t, end, d, mode, "DORotate");
}
Tween DOLocalRotate(Transform* t, const Vec3& end, float d, RotateMode mode) {
    return RotateTo<LocalRotation>(t, end, d, mode, "DOLocalRotate");
}
Tween DORotateQuaternion(Transform* t, const Quat& end, float d) {
    return SlerpTo<Rotation>(t, end, d, "DORotateQuaternion");
}
Tween DOLocalRotateQuaternion(Transform* t, const Quat& end, float d) {
    return SlerpTo<LocalRotation>(t, end, d, "DOLocalRotateQuaternion");
}

Tween DOScale(Transform* t, const Vec3& end, float d) {
    return Vec3To<LocalScale>(t, end, d, false, "DOScale");
}
// Becomes a Vec3 tween, so a later From needs a Vec3 even though the end was given as one number.
Tween DOScale(Transform* t, float end, float d) {
    return Vec3To<LocalScale>(t, Vec3(end), d, false, "DOScale");
}
Tween DOScaleX(Transform* t, float end, float d) {
    return AxisTo<LocalScale, 0>(t, end, d, false, "DOScaleX");
}
Tween DOScaleY(Transform* t, float end, float d) {
    return AxisTo<LocalScale, 1>(t, end, d, false, "DOScaleY");
}
Tween DOScaleZ(Transform* t, float end, float d) {
    return AxisTo<LocalScale, 2>(t, end, d, false, "DOScaleZ");
}

Tween DOBlendableMoveBy(Transform* t, const Vec3& by, float d, bool snap) {
    return BlendBy<Position>(t, ValueKind::Vec3, by, d, false, snap, "DOBlendableMoveBy");
}
Tween DOBlendableLocalMoveBy(Transform* t, const Vec3& by, float d, bool snap) {
    return BlendBy<LocalPosition>(t, ValueKind::Vec3, by, d, false, snap, "DOBlendableLocalMoveBy");
}
Tween DOBlendableRotateBy(Transform* t, const Vec3& by, float d) {
    return BlendBy<Rotation>(t, ValueKind::Quat, by, d, false, false, "DOBlendableRotateBy");
}
// Differs from the world version in two ways: the property is the local rotation, and localAxes is
// true.
Tween DOBlendableLocalRotateBy(Transform* t, const Vec3& by, float d) {
    return BlendBy<LocalRotation>(t, ValueKind::Quat, by, d, true, false, "DOBlendableLocalRotateBy");
}
Tween DOBlendableScaleBy(Transform* t, const Vec3& by, float d) {
    return BlendBy<LocalScale>(t, ValueKind::Vec3, by, d, false, false, "DOBlendableScaleBy");
}

Tween DOJump(Transform* t, const Vec3& end, float power, int jumps, float d, bool snap) {
    return JumpTo<Position>(t, end, power, jumps, d, snap, "DOJump");
}
Tween DOLocalJump(Transform* t, const Vec3& end, float power, int jumps, float d, bool snap) {
    return JumpTo<LocalPosition>(t, end, power, jumps, d, snap, "DOLocalJump");
}

// Works on the local position although the name does not say so, so the motion follows a moving
// parent.
Tween DOPunchPosition(Transform* t, const Vec3& punch, float d, int vibrato, float elasticity, bool snap) {
    return PunchBy<LocalPosition>(t, ValueKind::Vec3, punch, d, vibrato, elasticity, snap, "DOPunchPosition");
}
Tween DOPunchRotation(Transform* t, const Vec3& punch, float d, int vibrato, float elasticity) {
    // `punch` is in degrees while the kind is Quat, as the tweened property is a quaternion.
    return PunchBy<LocalRotation>(t, ValueKind::Quat, punch, d, vibrato, elasticity, false,
                                  "DOPunchRotation");
}
Tween DOPunchScale(Transform* t, const Vec3& punch, float d, int vibrato, float elasticity) {
    return PunchBy<LocalScale>(t, ValueKind::Vec3, punch, d, vibrato, elasticity, false, "DOPunchScale");
}

Tween DOShakePosition(Transform* t, float d, float strength, int vibrato, float randomness, bool snap,
                      bool fadeOut) {
    // The Vec3 argument selects the overload below, so this does not call itself.
    return DOShakePosition(t, d, Vec3(strength), vibrato, randomness, snap, fadeOut);
}
Tween DOShakePosition(Transform* t, float d, const Vec3& strength, int vibrato, float randomness, bool snap,
                      bool fadeOut) {
    return ShakeBy<LocalPosition>(t, ValueKind::Vec3, d, strength, vibrato, randomness, snap, fadeOut,
                                  "DOShakePosition");
}
Tween DOShakeRotation(Transform* t, float d, float strength, int vibrato, float randomness, bool fadeOut) {
    return DOShakeRotation(t, d, Vec3(strength), vibrato, randomness, fadeOut);
}
Tween DOShakeRotation(Transform* t, float d, const Vec3& strength, int vibrato, float randomness,
                      bool fadeOut) {
    return ShakeBy<LocalRotation>(t, ValueKind::Quat, d, strength, vibrato, randomness, false, fadeOut,
                                  "DOShakeRotation");
}
Tween DOShakeScale(Transform* t, float d, float strength, int vibrato, float randomness, bool fadeOut) {
    return DOShakeScale(t, d, Vec3(strength), vibrato, randomness, fadeOut);
}
Tween DOShakeScale(Transform* t, float d, const Vec3& strength, int vibrato, float randomness, bool fadeOut) {
    return ShakeBy<LocalScale>(t, ValueKind::Vec3, d, strength, vibrato, randomness, false, fadeOut,
                               "DOShakeScale");
}

} // namespace engine
