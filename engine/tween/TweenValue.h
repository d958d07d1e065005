#pragma once
#include "engine/core/MathTypes.h"
#include "engine/tween/TweenEnums.h"

#include <cmath>

namespace engine {

/// Packs a tweenable value type into the four floats a tween carries.
template <typename V> struct TweenValue;

template <> struct TweenValue<float> {
    static constexpr ValueKind kind = ValueKind::Float;
    static Vec4 Pack(float v) { return {v, 0, 0, 0}; }
    static float Unpack(const Vec4& p) { return p.x; }
};
template <> struct TweenValue<int> {
    static constexpr ValueKind kind = ValueKind::Int;
    static Vec4 Pack(int v) { return {static_cast<float>(v), 0, 0, 0}; }
    static int Unpack(const Vec4& p) { return static_cast<int>(std::lround(p.x)); }
};
template <> struct TweenValue<Vec2> {
    static constexpr ValueKind kind = ValueKind::Vec2;
    static Vec4 Pack(const Vec2& v) { return {v.x, v.y, 0, 0}; }
    static Vec2 Unpack(const Vec4& p) { return {p.x, p.y}; }
};
template <> struct TweenValue<Vec3> {
    static constexpr ValueKind kind = ValueKind::Vec3;
    static Vec4 Pack(const Vec3& v) { return {v.x, v.y, v.z, 0}; }
    static Vec3 Unpack(const Vec4& p) { return {p.x, p.y, p.z}; }
};
/// Also Color.
template <> struct TweenValue<Vec4> {
    static constexpr ValueKind kind = ValueKind::Vec4;
    static Vec4 Pack(const Vec4& v) { return v; }
    static Vec4 Unpack(const Vec4& p) { return p; }
};
template <> struct TweenValue<Quat> {
    static constexpr ValueKind kind = ValueKind::Quat;
    static Vec4 Pack(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
    static Quat Unpack(const Vec4& p) { return Quat(p.w, p.x, p.y, p.z); }
};

/// Reads and writes a tweener's value through data stored inside the tween (no allocation).
/// `destroy` is null when the data is trivially destructible.
struct TweenAccessor {
    Vec4 (*get)(const void* data);
    void (*set)(void* data, const Vec4& value);
    void (*destroy)(void* data);
};

} // namespace engine
