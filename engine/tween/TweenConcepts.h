#pragma once
// What a type must offer for the component tween shortcuts, in the engine's property convention:
// a camelCase getter and a PascalCase setter (`color()` / `SetColor(c)`).
#include "engine/core/MathTypes.h"

#include <concepts>
#include <type_traits>

namespace engine {

template <typename T>
concept HasColor = requires(T& t, const Color& c) {
    { t.color() } -> std::convertible_to<Color>;
    t.SetColor(c);
};
template <typename T>
concept HasAlpha = requires(T& t, float a) {
    { t.alpha() } -> std::convertible_to<float>;
    t.SetAlpha(a);
};
template <typename T>
concept HasFillAmount = requires(T& t, float f) {
    { t.fillAmount() } -> std::convertible_to<float>;
    t.SetFillAmount(f);
};
template <typename T>
concept HasAnchoredPosition = requires(T& t, const Vec2& p) {
    { t.anchoredPosition() } -> std::convertible_to<Vec2>;
    t.SetAnchoredPosition(p);
};
template <typename T>
concept HasAnchoredPosition3D = requires(T& t, const Vec3& p) {
    { t.anchoredPosition3D() } -> std::convertible_to<Vec3>;
    t.SetAnchoredPosition3D(p);
};
template <typename T>
concept HasSizeDelta = requires(T& t, const Vec2& s) {
    { t.sizeDelta() } -> std::convertible_to<Vec2>;
    t.SetSizeDelta(s);
};
template <typename T>
concept HasOffsetMin = requires(T& t, const Vec2& o) {
    { t.offsetMin() } -> std::convertible_to<Vec2>;
    t.SetOffsetMin(o);
};
template <typename T>
concept HasOffsetMax = requires(T& t, const Vec2& o) {
    { t.offsetMax() } -> std::convertible_to<Vec2>;
    t.SetOffsetMax(o);
};
template <typename T>
concept HasFieldOfView = requires(T& t, float f) {
    { t.fieldOfView() } -> std::convertible_to<float>;
    t.SetFieldOfView(f);
};
template <typename T>
concept HasBackgroundColor = requires(T& t, const Color& c) {
    { t.backgroundColor() } -> std::convertible_to<Color>;
    t.SetBackgroundColor(c);
};
template <typename T>
concept HasVolume = requires(T& t, float v) {
    { t.volume() } -> std::convertible_to<float>;
    t.SetVolume(v);
};
template <typename T>
concept HasPitch = requires(T& t, float p) {
    { t.pitch() } -> std::convertible_to<float>;
    t.SetPitch(p);
};
/// Line renderers: a colour at each end.
template <typename T>
concept HasLineColors = requires(T& t, const Color& c) {
    { t.startColor() } -> std::convertible_to<Color>;
    { t.endColor() } -> std::convertible_to<Color>;
    t.SetStartColor(c);
    t.SetEndColor(c);
};

/// Materials: named properties.
template <typename T>
concept HasNamedColor = requires(T& t, const char* name, const Color& c) {
    { t.GetColor(name) } -> std::convertible_to<Color>;
    t.SetColor(name, c);
};
template <typename T>
concept HasNamedFloat = requires(T& t, const char* name, float f) {
    { t.GetFloat(name) } -> std::convertible_to<float>;
    t.SetFloat(name, f);
};
template <typename T>
concept HasNamedVector = requires(T& t, const char* name, const Vec4& v) {
    { t.GetVector(name) } -> std::convertible_to<Vec4>;
    t.SetVector(name, v);
};
template <typename T>
concept HasNamedTextureOffset = requires(T& t, const char* name, const Vec2& o) {
    { t.GetTextureOffset(name) } -> std::convertible_to<Vec2>;
    t.SetTextureOffset(name, o);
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
