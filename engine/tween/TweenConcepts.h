#pragma once
// What a type must offer for the component tween shortcuts, in the engine's property convention:
// a camelCase getter and a PascalCase setter (`color()` / `SetColor(c)`).
#include "engine/core/MathTypes.h"

#include <concepts>
#include <type_traits>

namespace engine {

/// `Name<T>`: `t.getter()` converts to `Type` and `t.Setter(value)` takes one.
#define NIMBREL_TWEEN_PROPERTY(Name, Type, getter, Setter)                                                     \
    template <typename T>                                                                                      \
    concept Name = requires(T& t, const Type& v) {                                                             \
        { t.getter() } -> std::convertible_to<Type>;                                                           \
        t.Setter(v);                                                                                           \
    }
/// Materials' named properties: `t.Getter(name)` and `t.Setter(name, value)`.
#define NIMBREL_TWEEN_NAMED_PROPERTY(Name, Type, Getter, Setter)                                               \
    template <typename T>                                                                                      \
    concept Name = requires(T& t, const char* name, const Type& v) {                                           \
        { t.Getter(name) } -> std::convertible_to<Type>;                                                       \
        t.Setter(name, v);                                                                                     \
    }

NIMBREL_TWEEN_PROPERTY(HasColor, Color, color, SetColor);
NIMBREL_TWEEN_PROPERTY(HasAlpha, float, alpha, SetAlpha);
NIMBREL_TWEEN_PROPERTY(HasFillAmount, float, fillAmount, SetFillAmount);
NIMBREL_TWEEN_PROPERTY(HasAnchoredPosition, Vec2, anchoredPosition, SetAnchoredPosition);
NIMBREL_TWEEN_PROPERTY(HasAnchoredPosition3D, Vec3, anchoredPosition3D, SetAnchoredPosition3D);
NIMBREL_TWEEN_PROPERTY(HasSizeDelta, Vec2, sizeDelta, SetSizeDelta);
NIMBREL_TWEEN_PROPERTY(HasOffsetMin, Vec2, offsetMin, SetOffsetMin);
NIMBREL_TWEEN_PROPERTY(HasOffsetMax, Vec2, offsetMax, SetOffsetMax);
NIMBREL_TWEEN_PROPERTY(HasFieldOfView, float, fieldOfView, SetFieldOfView);
NIMBREL_TWEEN_PROPERTY(HasBackgroundColor, Color, backgroundColor, SetBackgroundColor);
NIMBREL_TWEEN_PROPERTY(HasVolume, float, volume, SetVolume);
NIMBREL_TWEEN_PROPERTY(HasPitch, float, pitch, SetPitch);
NIMBREL_TWEEN_NAMED_PROPERTY(HasNamedColor, Color, GetColor, SetColor);
NIMBREL_TWEEN_NAMED_PROPERTY(HasNamedFloat, float, GetFloat, SetFloat);
NIMBREL_TWEEN_NAMED_PROPERTY(HasNamedVector, Vec4, GetVector, SetVector);
NIMBREL_TWEEN_NAMED_PROPERTY(HasNamedTextureOffset, Vec2, GetTextureOffset, SetTextureOffset);

#undef NIMBREL_TWEEN_PROPERTY
#undef NIMBREL_TWEEN_NAMED_PROPERTY

/// Line renderers: a colour at each end.
template <typename T>
concept HasLineColors = requires(T& t, const Color& c) {
    { t.startColor() } -> std::convertible_to<Color>;
    { t.endColor() } -> std::convertible_to<Color>;
    t.SetStartColor(c);
    t.SetEndColor(c);
};

/// Renderers: `material()` gives (a pointer to) the renderer's own material, which has a colour.
template <typename T>
concept HasMaterial = requires(T& t) {
    {*t.material()};
    requires HasColor<std::remove_cvref_t<decltype(*t.material())>>;
};

/// Physics bodies, moved through the body so contacts stay right.
template <typename T>
concept MovableBody = requires(T& t, const Vec3& p) {
    { t.position() } -> std::convertible_to<Vec3>;
    t.MovePosition(p);
};
template <typename T>
concept RotatableBody = requires(T& t, const Quat& q) {
    { t.rotation() } -> std::convertible_to<Quat>;
    t.MoveRotation(q);
};

} // namespace engine
