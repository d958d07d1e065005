/*
 * Turns a target, an end value and a duration into a tween that reads and writes one property of
 * that target. A shortcut is chosen at compile time by the members the target type has, and most
 * hand a captureless getter and setter to a helper in `detail`. The helper checks the target, asks
 * TweenBuilder for a slot with the end value packed in a Vec4, and stores the accessor data in it
 * through PlaceOn. The data's Get and Set are then the tween's route to the property.
 */
#pragma once
// Tween shortcuts for components of other modules (UI, renderers, materials, cameras, audio,
// physics bodies), written against the property convention in TweenConcepts.h, so any type with
// those members works: `DOFade(canvasGroup, 0.0f, 0.25f)`, `DOColor(material, red, "_EmissionColor",
// 0.1f)`, `DOAnchorPos(rect, Vec2(0, 120), 0.3f)`. A target that is an engine object is the
// tween's target and life (the tween stops silently once it is destroyed); any other target
// (a material) is only the target: kill its tweens before it goes away. A null target logs an
// error and returns an inactive tween.
#include "engine/tween/TweenBuilder.h"
#include "engine/tween/TweenConcepts.h"

#include <string_view>

namespace engine {

/// The two end colours of a line renderer.
struct Color2 {
    // `ca` is written to the start colour of the line and `cb` to its end colour.
    Color ca{1.0f};
    Color cb{1.0f};
};

namespace detail {

/// Accessor data: a value of `target` read and written by two captureless lambdas.
template <typename T, typename V, typename GetF, typename SetF> struct LambdaProperty {
    // The getter and setter are kept only as types: each call makes a fresh lambda with GetF{} or
    // SetF{}, which C++20 permits for lambdas without captures. The data is therefore a single
    // pointer, and a lambda that captures something will not compile here.
    T* target;
    // The cast turns the getter's result into V before packing, so a getter may return a reference
    // or another type that converts to V.
    Vec4 Get() const { return TweenValue<V>::Pack(static_cast<V>(GetF{}(*target))); }
    void Set(const Vec4& v) { SetF{}(*target, TweenValue<V>::Unpack(v)); }
};

/// The same for a named property (materials).
template <typename T, typename V, typename GetF, typename SetF> struct NamedProperty {
    T* target;
    // Stored with the target because every read and write needs the name again.
    TweenBuilder::PropertyName name;
    Vec4 Get() const { return TweenValue<V>::Pack(static_cast<V>(GetF{}(*target, name.text))); }
    void Set(const Vec4& v) { SetF{}(*target, name.text, TweenValue<V>::Unpack(v)); }
};

// Last step of the helpers: the accessor data goes into the slot, then the resulting tween is tied
// to the target. `slot` must have been made with AccessorOf for this same Data type, since that
// accessor is what will read the stored data.
template <typename Data, typename T> Tween PlaceOn(T* target, const TweenBuilder::Slot& slot, Data data) {
    return TweenBuilder::Target(TweenBuilder::Place(slot, std::move(data)), target);
}

// The caller names V, which fixes the value kind and the packing; the other types are deduced. The
// two lambda parameters have no names because only their types are used.
template <typename V, typename T, typename GetF, typename SetF>
Tween PropertyTo(T* target, const V& end, float duration, const char* shortcut, GetF, SetF) {
    // Tested before a slot is requested, so a null target returns without having started to build
    // a tween.
    if (!TweenBuilder::Require(target, shortcut)) return {};
    using Data = LambdaProperty<T, V, GetF, SetF>;
    auto slot = TweenBuilder::Value(TweenBuilder::AccessorOf<Data>(), TweenValue<V>::kind,
                                    TweenValue<V>::Pack(end), duration);
    return PlaceOn(target, slot, Data{target});
}

template <typename V, typename T, typename GetF, typename SetF>
Tween NamedPropertyTo(T* target, std::string_view name, const V& end, float duration, const char* shortcut,
                      GetF, SetF) {
    TweenBuilder::PropertyName text;
    // The target is tested first and the || stops there, so a null target never reaches MakeName.
    // A name that MakeName turns down also ends in an inactive tween.
    if (!TweenBuilder::Require(target, shortcut) || !TweenBuilder::MakeName(name, text, shortcut)) return {};
    using Data = NamedProperty<T, V, GetF, SetF>;
    auto slot = TweenBuilder::Value(TweenBuilder::AccessorOf<Data>(), TweenValue<V>::kind,
                                    TweenValue<V>::Pack(end), duration);
    return PlaceOn(target, slot, Data{target, text});
}

/// Accessor data: one component (`Axis`) of a vector property, the others kept.
template <typename T, typename V, int Axis, typename GetF, typename SetF> struct AxisProperty {
    T* target;
    // The component travels in x whatever Axis is, which matches the end value that AxisTo builds.
    Vec4 Get() const { return {static_cast<V>(GetF{}(*target))[Axis], 0.0f, 0.0f, 0.0f}; }
    // Reads the whole vector again on each write and replaces one component. With Axis 1, a
    // current value of (3, 7) and v.x = 9, the setter receives (3, 9). The other components are
    // those the getter reports at that moment, not ones remembered from the start of the tween.
    void Set(const Vec4& v) {
        V whole = static_cast<V>(GetF{}(*target));
        whole[Axis] = v.x;
        SetF{}(*target, whole);
    }
};

// Axis and V are named by the caller and the rest is deduced. V has to be the full type of the
// property, because the setter is given a whole vector.
template <int Axis, typename V, typename T, typename GetF, typename SetF>
Tween AxisTo(T* target, float end, float duration, const char* shortcut, GetF, SetF) {
    if (!TweenBuilder::Require(target, shortcut)) return {};
    using Data = AxisProperty<T, V, Axis, GetF, SetF>;
    // The kind is Float although the property is a vector: the tween sees a single number in x,
    // and the unused places are 0.
    auto slot =
        TweenBuilder::Value(TweenBuilder::AccessorOf<Data>(), ValueKind::Float, Vec4(end, 0, 0, 0), duration);
    return PlaceOn(target, slot, Data{target});
}

/// Line renderer colours: a 0..1 progress between two colour pairs.
template <typename T> struct LineColors {
    T* target;
    Color2 from, to;
    // Kept so that Get has something to report, as the line's own colours are written but not read
    // back.
    float progress;
    Vec4 Get() const { return {progress, 0.0f, 0.0f, 0.0f}; }
    void Set(const Vec4& v) {
        // glm::mix does not clamp, so an ease that overshoots carries the colours past their end
        // values. A channel going from 0 to 1 is 0.25 at progress 0.25 and 1.1 at progress 1.1.
        progress = v.x;
        target->SetStartColor(glm::mix(from.ca, to.ca, progress));
        target->SetEndColor(glm::mix(from.cb, to.cb, progress));
    }
};

} // namespace detail

// ---- colour and alpha ----

template <HasColor T> Tween DOColor(T* target, const Color& end, float duration) {
    // A type with its own colour takes this overload even if it also has a background colour or a
    // material. The camera and renderer overloads exclude such types, which keeps the call
    // unambiguous.
    return detail::PropertyTo<Color>(
        target, end, duration, "DOColor", [](T& t) { return t.color(); },
        [](T& t, const Color& c) { t.SetColor(c); });
}
/// Cameras: the background colour.
template <typename T>
requires(HasBackgroundColor<T> && !HasColor<T>) Tween DOColor(T* camera, const Color& end, float duration) {
    return detail::PropertyTo<Color>(
        camera, end, duration, "DOColor", [](T& t) { return t.backgroundColor(); },
        [](T& t, const Color& c) { t.SetBackgroundColor(c); });
}
/// Renderers: the colour of the renderer's own material.
template <typename T>
requires(HasMaterial<T> && !HasColor<T> && !HasBackgroundColor<T>) Tween
    DOColor(T* renderer, const Color& end, float duration) {
    // material() is called again for each read and write, so it must give a usable pointer for as
    // long as the tween runs. If the renderer changes material meanwhile, later values go to the
    // new one.
    return detail::PropertyTo<Color>(
        renderer, end, duration, "DOColor", [](T& t) { return t.material()->color(); },
        [](T& t, const Color& c) { t.material()->SetColor(c); });
}
/// Line renderers: both end colours from `startValue` to `endValue`.
template <HasLineColors T>
Tween DOColor(T* line, const Color2& startValue, const Color2& endValue, float duration) {
    // PropertyTo does not fit here, because the data holds two colour pairs and a progress besides
    // the target, so the check is made directly.
    if (!TweenBuilder::Require(line, "DOColor")) return {};
    using Data = detail::LineColors<T>;
    // What is tweened is the progress, with end value 1, so both ends of the line share one ease
    // and stay in step.
    auto slot =
        TweenBuilder::Value(TweenBuilder::AccessorOf<Data>(), ValueKind::Float, Vec4(1, 0, 0, 0), duration);
    // Get reports a progress of 0 until the first write, and 0 stands for `startValue`, whatever
    // colours the line has at the time.
    return detail::PlaceOn(line, slot, Data{line, startValue, endValue, 0.0f});
}

/// Canvas groups: `alpha`.
template <HasAlpha T> Tween DOFade(T* target, float end, float duration) {
    // Alpha has first claim on DOFade: the colour, material and audio overloads exclude types that
    // have it. A type with both alpha and a colour therefore fades its alpha and leaves the colour
    // alone.
    return detail::PropertyTo<float>(
        target, end, duration, "DOFade", [](T& t) { return t.alpha(); },
        [](T& t, float a) { t.SetAlpha(a); });
}
/// Anything with a colour (images, texts, sprites, materials): the colour's alpha.
template <typename T>
requires(HasColor<T> && !HasAlpha<T>) Tween DOFade(T* target, float end, float duration) {
    return detail::PropertyTo<float>(
        target, end, duration, "DOFade", [](T& t) { return t.color().a; },
        [](T& t, float a) {
            // The colour is read again on each write so that only its alpha is replaced: (1, 0.5,
            // 0, 1) with a = 0.25 becomes (1, 0.5, 0, 0.25). Red, green or blue changed elsewhere
            // during the fade is kept.
            Color c = t.color();
            c.a = a;
            t.SetColor(c);
        });
}
/// Renderers: the alpha of the renderer's own material colour.
template <typename T>
requires(HasMaterial<T> && !HasColor<T> && !HasAlpha<T>) Tween
    DOFade(T* renderer, float end, float duration) {
    return detail::PropertyTo<float>(
        renderer, end, duration, "DOFade", [](T& t) { return t.material()->color().a; },
        [](T& t, float a) {
            // The same read, replace and write back, done on the material's colour. Both calls to
            // material() have to give the same material for its other channels to be kept.
            Color c = t.material()->color();
            c.a = a;
            t.material()->SetColor(c);
        });
}
/// Audio sources: the volume.
template <typename T>
requires(HasVolume<T> && !HasAlpha<T> && !HasColor<T> && !HasMaterial<T>) Tween
    DOFade(T* audio, float end, float duration) {
    // Volume is the last choice: a type that also has alpha, a colour or a material does not match
    // here, so one call cannot fit two overloads.
    return detail::PropertyTo<float>(
        audio, end, duration, "DOFade", [](T& t) { return t.volume(); },
        [](T& t, float v) { t.SetVolume(v); });
}

// ---- materials (named properties) ----

template <HasNamedColor T>
Tween DOColor(T* material, const Color& end, std::string_view property, float duration) {
    // The name argument separates this from the plain DOColor, so a material can offer both. The
    // property is reached through GetColor and SetColor with that name.
    return detail::NamedPropertyTo<Color>(
        material, property, end, duration, "DOColor", [](T& m, const char* n) { return m.GetColor(n); },
        [](T& m, const char* n, const Color& c) { m.SetColor(n, c); });
}
template <HasNamedColor T> Tween DOFade(T* material, float end, std::string_view property, float duration) {
    // The tween value is one float while the property is a colour, so the getter picks out the
    // alpha and the setter has to put it back among the other channels.
    return detail::NamedPropertyTo<float>(
        material, property, end, duration, "DOFade", [](T& m, const char* n) { return m.GetColor(n).a; },
        [](T& m, const char* n, float a) {
            // Read by name at each write, so the property's other channels keep their latest
            // values.
            Color c = m.GetColor(n);
            c.a = a;
            m.SetColor(n, c);
        });
}
template <HasNamedFloat T> Tween DOFloat(T* material, float end, std::string_view property, float duration) {
    return detail::NamedPropertyTo<float>(
        material, property, end, duration, "DOFloat", [](T& m, const char* n) { return m.GetFloat(n); },
        [](T& m, const char* n, float f) { m.SetFloat(n, f); });
}
template <HasNamedVector T>
Tween DOVector(T* material, const Vec4& end, std::string_view property, float duration) {
    // The four components move together as one value; there is no shortcut here for a single
    // component of a named vector.
    return detail::NamedPropertyTo<Vec4>(
        material, property, end, duration, "DOVector", [](T& m, const char* n) { return m.GetVector(n); },
        [](T& m, const char* n, const Vec4& v) { m.SetVector(n, v); });
}
/// Texture offset of a named texture property.
template <HasNamedTextureOffset T>
Tween DOOffset(T* material, const Vec2& end, std::string_view property, float duration) {
    return detail::NamedPropertyTo<Vec2>(
        material, property, end, duration, "DOOffset",
        [](T& m, const char* n) { return m.GetTextureOffset(n); },
        [](T& m, const char* n, const Vec2& o) { m.SetTextureOffset(n, o); });
}

// ---- UI ----

template <HasFillAmount T> Tween DOFillAmount(T* image, float end, float duration) {
    // `end` is passed on as given, so any limit on the fill is up to SetFillAmount.
    return detail::PropertyTo<float>(
        image, end, duration, "DOFillAmount", [](T& t) { return t.fillAmount(); },
        [](T& t, float f) { t.SetFillAmount(f); });
}
template <HasAnchoredPosition T>
Tween DOAnchorPos(T* rect, const Vec2& end, float duration, bool snapping = false) {
    // Snapping is set once the tween is built. PropertyTo returns an inactive tween for a null
    // target, so SetSnapping is called on that one too.
    return detail::PropertyTo<Vec2>(
               rect, end, duration, "DOAnchorPos", [](T& t) { return t.anchoredPosition(); },
               [](T& t, const Vec2& p) { t.SetAnchoredPosition(p); })
        .SetSnapping(snapping);
}
template <HasAnchoredPosition T>
Tween DOAnchorPosX(T* target, float end, float duration, bool snapping = false) {
    // Axis 0 is x. Vec2 must be named because AxisTo cannot deduce V from the lambdas.
    return detail::AxisTo<0, Vec2>(
               target, end, duration, "DOAnchorPosX", [](T& t) { return t.anchoredPosition(); },
               [](T& t, const Vec2& v) { t.SetAnchoredPosition(v); })
        .SetSnapping(snapping);
}
template <HasAnchoredPosition T>
Tween DOAnchorPosY(T* target, float end, float duration, bool snapping = false) {
    // Axis 1 is y. The X and Y shortcuts write the same property, each putting back the other
    // component as it finds it, so they can run side by side as long as the getter shows the last
    // write at once.
    return detail::AxisTo<1, Vec2>(
               target, end, duration, "DOAnchorPosY", [](T& t) { return t.anchoredPosition(); },
               [](T& t, const Vec2& v) { t.SetAnchoredPosition(v); })
        .SetSnapping(snapping);
}
template <HasAnchoredPosition3D T>
Tween DOAnchorPos3D(T* rect, const Vec3& end, float duration, bool snapping = false) {
    return detail::PropertyTo<Vec3>(
               rect, end, duration, "DOAnchorPos3D", [](T& t) { return t.anchoredPosition3D(); },
               [](T& t, const Vec3& p) { t.SetAnchoredPosition3D(p); })
        .SetSnapping(snapping);
}
template <HasSizeDelta T> Tween DOSizeDelta(T* rect, const Vec2& end, float duration, bool snapping = false) {
    return detail::PropertyTo<Vec2>(
               rect, end, duration, "DOSizeDelta", [](T& t) { return t.sizeDelta(); },
               [](T& t, const Vec2& s) { t.SetSizeDelta(s); })
        .SetSnapping(snapping);
}
template <HasOffsetMin T> Tween DOOffsetMin(T* rect, const Vec2& end, float duration) {
    // The offset shortcuts take no snapping flag, unlike those for position and size; a caller who
    // wants it can call SetSnapping on the returned tween.
    return detail::PropertyTo<Vec2>(
        rect, end, duration, "DOOffsetMin", [](T& t) { return t.offsetMin(); },
        [](T& t, const Vec2& o) { t.SetOffsetMin(o); });
}
template <HasOffsetMax T> Tween DOOffsetMax(T* rect, const Vec2& end, float duration) {
    return detail::PropertyTo<Vec2>(
        rect, end, duration, "DOOffsetMax", [](T& t) { return t.offsetMax(); },
        [](T& t, const Vec2& o) { t.SetOffsetMax(o); });
}
/// One component of the rectangle's offsets, the other kept.
template <HasOffsetMin T> Tween DOOffsetMinX(T* target, float end, float duration) {
    // Only x is tweened; each write sends the y that offsetMin() currently reports along with it.
    return detail::AxisTo<0, Vec2>(
        target, end, duration, "DOOffsetMinX", [](T& t) { return t.offsetMin(); },
        [](T& t, const Vec2& v) { t.SetOffsetMin(v); });
}
template <HasOffsetMin T> Tween DOOffsetMinY(T* target, float end, float duration) {
    return detail::AxisTo<1, Vec2>(
        target, end, duration, "DOOffsetMinY", [](T& t) { return t.offsetMin(); },
        [](T& t, const Vec2& v) { t.SetOffsetMin(v); });
}
template <HasOffsetMax T> Tween DOOffsetMaxX(T* target, float end, float duration) {
    return detail::AxisTo<0, Vec2>(
        target, end, duration, "DOOffsetMaxX", [](T& t) { return t.offsetMax(); },
        [](T& t, const Vec2& v) { t.SetOffsetMax(v); });
}
template <HasOffsetMax T> Tween DOOffsetMaxY(T* target, float end, float duration) {
    // Only y is tweened; x is taken from offsetMax() at each write.
    return detail::AxisTo<1, Vec2>(
        target, end, duration, "DOOffsetMaxY", [](T& t) { return t.offsetMax(); },
        [](T& t, const Vec2& v) { t.SetOffsetMax(v); });
}

// ---- camera and audio ----

template <HasFieldOfView T> Tween DOFieldOfView(T* camera, float end, float duration) {
    // `end` is in the unit that fieldOfView() uses, as nothing is converted here.
    return detail::PropertyTo<float>(
        camera, end, duration, "DOFieldOfView", [](T& t) { return t.fieldOfView(); },
        [](T& t, float f) { t.SetFieldOfView(f); });
}
template <HasPitch T> Tween DOPitch(T* audio, float end, float duration) {
    // Pitch and volume have separate accessors, so a DOPitch and a DOFade on one source do not
    // overwrite each other.
    return detail::PropertyTo<float>(
        audio, end, duration, "DOPitch", [](T& t) { return t.pitch(); },
        [](T& t, float p) { t.SetPitch(p); });
}

// ---- physics bodies ----

template <MovableBody T> Tween DOMove(T* body, const Vec3& end, float duration, bool snapping = false) {
    // Reads come from position() but writes go through MovePosition, so the body is asked to move
    // instead of having its position assigned. The Vec3 conversion allows a body whose position
    // has another, convertible type.
    return detail::PropertyTo<Vec3>(
               body, end, duration, "DOMove", [](T& b) { return Vec3(b.position()); },
               [](T& b, const Vec3& p) { b.MovePosition(p); })
        .SetSnapping(snapping);
}
template <MovableBody T> Tween DOMoveX(T* target, float end, float duration, bool snapping = false) {
    // Each write passes a full position to MovePosition: the new x with the y and z that
    // position() reports at that moment.
    return detail::AxisTo<0, Vec3>(
               target, end, duration, "DOMoveX", [](T& t) { return Vec3(t.position()); },
               [](T& t, const Vec3& v) { t.MovePosition(v); })
        .SetSnapping(snapping);
}
template <MovableBody T> Tween DOMoveY(T* target, float end, float duration, bool snapping = false) {
    return detail::AxisTo<1, Vec3>(
               target, end, duration, "DOMoveY", [](T& t) { return Vec3(t.position()); },
               [](T& t, const Vec3& v) { t.MovePosition(v); })
        .SetSnapping(snapping);
}
template <MovableBody T> Tween DOMoveZ(T* target, float end, float duration, bool snapping = false) {
    // Axis 2 is z; x and y are filled in from position() at each write.
    return detail::AxisTo<2, Vec3>(
               target, end, duration, "DOMoveZ", [](T& t) { return Vec3(t.position()); },
               [](T& t, const Vec3& v) { t.MovePosition(v); })
        .SetSnapping(snapping);
}
template <MovableBody T>
Tween DOJump(T* body, const Vec3& end, float power, int jumps, float duration, bool snapping = false) {
    // A jump needs a different builder call from the one in PropertyTo, so the target check and
    // the accessor type are spelled out here.
    if (!TweenBuilder::Require(body, "DOJump")) return {};
    // These lambdas are named so that decltype can put their types into Data; they are not called
    // here.
    auto get = [](T& b) { return Vec3(b.position()); };
    auto set = [](T& b, const Vec3& p) { b.MovePosition(p); };
    using Data = detail::LambdaProperty<T, Vec3, decltype(get), decltype(set)>;
    // Jump takes the end position unpacked, with `power` and `jumps` handed on unchanged. The
    // accessor reads and writes the whole position, as in DOMove.
    auto slot = TweenBuilder::Jump(TweenBuilder::AccessorOf<Data>(), end, power, jumps, duration);
    return detail::PlaceOn(body, slot, Data{body}).SetSnapping(snapping);
}
/// Turns the body to Euler angles `end` (degrees).
template <RotatableBody T>
Tween DORotate(T* body, const Vec3& end, float duration, RotateMode mode = RotateMode::Fast) {
    if (!TweenBuilder::Require(body, "DORotate")) return {};
    // The body is read and written as a quaternion although `end` holds angles. Relating the two
    // is left to TweenBuilder::Rotate, which also receives the mode.
    auto get = [](T& b) { return Quat(b.rotation()); };
    auto set = [](T& b, const Quat& q) { b.MoveRotation(q); };
    using Data = detail::LambdaProperty<T, Quat, decltype(get), decltype(set)>;
    auto slot = TweenBuilder::Rotate(TweenBuilder::AccessorOf<Data>(), end, duration, mode);
    return detail::PlaceOn(body, slot, Data{body});
}
template <RotatableBody T> Tween DORotateQuaternion(T* body, const Quat& end, float duration) {
    // Takes the end rotation as a quaternion and goes through the general property path, so there
    // is no RotateMode to choose.
    return detail::PropertyTo<Quat>(
        body, end, duration, "DORotateQuaternion", [](T& b) { return Quat(b.rotation()); },
        [](T& b, const Quat& q) { b.MoveRotation(q); });
}

} // namespace engine
