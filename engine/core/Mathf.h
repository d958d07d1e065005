/*
 * Declares stateless math helpers, with the short ones defined inline. Clamp01 bounds the blend
 * factor of both Lerp overloads, while LerpUnclamped leaves it free. The scalar and vector
 * overloads share names, and the vector forms take and return values, apart from the velocity that
 * SmoothDamp updates through a reference.
 */
#pragma once
#include "engine/core/MathTypes.h"

namespace engine {

/// Scalar and vector helpers with the game's usual semantics (angles in degrees).
struct Mathf {
    static constexpr float PI = 3.14159265358979f;
    static constexpr float Deg2Rad = PI / 180.0f;
    static constexpr float Rad2Deg = 180.0f / PI;
    // The smallest normal float, not the rounding step near 1, so it only serves as a guard around
    // zero.
    static constexpr float Epsilon = 1.17549435e-38f;

    // Expects lo <= hi. NaN passes through, because both comparisons fail.
    static float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
    static int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
    static float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
    static float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
    // A factor outside [0, 1] extrapolates: from 0 to 10 with t = 1.5 gives 15, where Lerp gives
    // 10.
    static float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
    static float InverseLerp(float a, float b, float v);
    static float MoveTowards(float current, float target, float maxDelta);
    /// Shortest signed difference target - current, in (-180, 180].
    static float DeltaAngle(float current, float target);
    static float LerpAngle(float a, float b, float t);
    static float Repeat(float t, float length);
    static float PingPong(float t, float length);
    static float SmoothStep(float from, float to, float t);
    // velocity is both input and output; start it at 0 for a motion from rest. smoothTime is
    // raised to at least 0.0001.
    static float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                            float maxSpeed = 1e30f);
    static bool Approximately(float a, float b);
    // Zero counts as positive, so the result is never 0.
    static float Sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }
    /// Rounds half to even, like the platform's Math.Round.
    static int RoundToInt(float v);
    static int FloorToInt(float v);
    static int CeilToInt(float v);
    static float PerlinNoise(float x, float y);

    static Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDelta);
    static Vec3 Lerp(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * Clamp01(t); }
    static Vec3 ClampMagnitude(const Vec3& v, float maxLength);
    static Vec3 SmoothDamp(const Vec3& current, const Vec3& target, Vec3& velocity, float smoothTime,
                           float deltaTime, float maxSpeed = 1e30f);
    static Vec3 Normalized(const Vec3& v);
    static float Magnitude(const Vec3& v) { return glm::length(v); }
    static float Distance(const Vec3& a, const Vec3& b) { return glm::length(a - b); }
    /// Unsigned angle in degrees between two vectors.
    static float Angle(const Vec3& from, const Vec3& to);
    static float SignedAngle(const Vec3& from, const Vec3& to, const Vec3& axis);
    static Vec3 ProjectOnPlane(const Vec3& v, const Vec3& normal);
    // Expects a unit normal, unlike ProjectOnPlane, which accepts any length.
    static Vec3 Reflect(const Vec3& dir, const Vec3& normal);
};

} // namespace engine
