/*
 * Implements scalar easing, wrapping and angle helpers, gradient noise and vector geometry. The
 * angle functions build on Repeat, which folds a value into one period, and the vector SmoothDamp
 * runs the scalar one on each component. No state is kept between calls, so the caller stores the
 * damping velocity.
 */
#include "engine/core/Mathf.h"

#include <cmath>

namespace engine {

// Also works for a descending range: a = 10, b = 0, v = 2.5 gives 0.75. An empty range returns 0
// instead of dividing by zero.
float Mathf::InverseLerp(float a, float b, float v) {
    if (a == b) return 0.0f;
    return Clamp01((v - a) / (b - a));
}

// Returns the exact target once it is within reach, so repeated calls do not oscillate around it.
// A negative maxDelta moves away from the target.
float Mathf::MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}

// Floor rather than truncation makes negative input wrap upwards: t = -30 with length 360 gives
// 330. The clamp catches rounding just outside the range.
float Mathf::Repeat(float t, float length) {
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

// Folds a period of twice the length into a triangle wave: t = 5 with length 3 gives 3 - |5 - 3| =
// 1.
float Mathf::PingPong(float t, float length) {
    t = Repeat(t, length * 2.0f);
    return length - std::fabs(t - length);
}

// From 350 to 10 the raw difference of -340 wraps to 20; from 10 to 350 it is 340, which becomes
// -20.
float Mathf::DeltaAngle(float current, float target) {
    float d = Repeat(target - current, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    return d;
}

// The result is not wrapped: halfway from 350 to 10 is 360, not 0.
float Mathf::LerpAngle(float a, float b, float t) {
    return a + DeltaAngle(a, b) * Clamp01(t);
}

float Mathf::SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
}

// Damped spring step. The caller must pass the same velocity variable on every call, since it
// carries the motion from one step to the next.
float Mathf::SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                        float maxSpeed) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    // Polynomial approximation of e^-x, which stays below 1 for positive x and so keeps long time
    // steps stable.
    float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float originalTo = target;
    float maxChange = maxSpeed * smoothTime;
    // Limiting the distance, and moving the working target to match, is how maxSpeed takes effect.
    change = Clamp(change, -maxChange, maxChange);
    target = current - change;
    float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * exp;
    float output = target + (change + temp) * exp;
    // True when the step reached or passed the real target from the starting side; the value then
    // stops exactly there with zero velocity.
    if ((originalTo - current > 0.0f) == (output > originalTo)) {
        output = originalTo;
        velocity = deltaTime > 0.0f ? (output - originalTo) / deltaTime : 0.0f;
    }
    return output;
}

// The tolerance grows with the larger magnitude: 1000 and 1000.0005 match, 1 and 1.0005 do not.
// The Epsilon term keeps it above zero when both values are 0.
bool Mathf::Approximately(float a, float b) {
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), Epsilon * 8.0f);
}

int Mathf::RoundToInt(float v) { return static_cast<int>(std::nearbyint(v)); }
int Mathf::FloorToInt(float v) { return static_cast<int>(std::floor(v)); }
int Mathf::CeilToInt(float v) { return static_cast<int>(std::ceil(v)); }

namespace {
// Classic gradient noise on a fixed permutation, mapped to [0, 1].
const unsigned char kPerm[256] = {
    151, 160, 137, 91,  90,  15,  131, 13,  201, 95,  96,  53,  194, 233, 7,   225, 140, 36,  103, 30,  69,
    142, 8,   99,  37,  240, 21,  10,  23,  190, 6,   148, 247, 120, 234, 75,  0,   26,  197, 62,  94,  252,
    219, 203, 117, 35,  11,  32,  57,  177, 33,  88,  237, 149, 56,  87,  174, 20,  125, 136, 171, 168, 68,
    175, 74,  165, 71,  134, 139, 48,  27,  166, 77,  146, 158, 231, 83,  111, 229, 122, 60,  211, 133, 230,
    220, 105, 92,  41,  55,  46,  245, 40,  244, 102, 143, 54,  65,  25,  63,  161, 1,   216, 80,  73,  209,
    76,  132, 187, 208, 89,  18,  169, 200, 196, 135, 130, 116, 188, 159, 86,  164, 100, 109, 198, 173, 186,
    3,   64,  52,  217, 226, 250, 124, 123, 5,   202, 38,  147, 118, 126, 255, 82,  85,  212, 207, 206, 59,
    227, 47,  16,  58,  17,  182, 189, 28,  42,  223, 183, 170, 213, 119, 248, 152, 2,   44,  154, 163, 70,
    221, 153, 101, 155, 167, 43,  172, 9,   129, 22,  39,  253, 19,  98,  108, 110, 79,  113, 224, 232, 178,
    185, 112, 104, 218, 246, 97,  228, 251, 34,  242, 193, 238, 210, 144, 12,  191, 179, 162, 241, 81,  51,
    145, 235, 249, 14,  239, 107, 49,  192, 214, 31,  181, 199, 106, 157, 184, 84,  204, 176, 115, 121, 50,
    45,  127, 4,   150, 254, 138, 236, 205, 93,  222, 114, 67,  29,  24,  72,  243, 141, 128, 195, 78,  66,
    215, 61,  156, 180};
// The mask also wraps negative cells (-1 becomes 255), so the noise repeats every 256 units on
// both axes.
int P(int i) { return kPerm[i & 255]; }
// Slope and curvature are zero at 0 and 1, so neighbouring noise cells join without visible
// creases.
float Fade(float t) { return t * t * t * (t * (t * 6 - 15) + 10); }
// Dot product of the offset with one of eight directions, picked by the low three bits of the
// hash.
float Grad(int h, float x, float y) {
    switch (h & 7) {
    case 0: return x + y;
    case 1: return -x + y;
    case 2: return x - y;
    case 3: return -x - y;
    case 4: return x;
    case 5: return -x;
    case 6: return y;
    default: return -y;
    }
}
} // namespace

// Hashes the four corners of the cell and blends their gradients, first along x, then along y. At
// whole-number coordinates every contributing offset is zero, so the result there is 0.5.
float Mathf::PerlinNoise(float x, float y) {
    int xi = static_cast<int>(std::floor(x)), yi = static_cast<int>(std::floor(y));
    float xf = x - std::floor(x), yf = y - std::floor(y);
    float u = Fade(xf), v = Fade(yf);
    int aa = P(P(xi) + yi), ab = P(P(xi) + yi + 1), ba = P(P(xi + 1) + yi), bb = P(P(xi + 1) + yi + 1);
    float x1 = LerpUnclamped(Grad(aa, xf, yf), Grad(ba, xf - 1, yf), u);
    float x2 = LerpUnclamped(Grad(ab, xf, yf - 1), Grad(bb, xf - 1, yf - 1), u);
    return Clamp01((LerpUnclamped(x1, x2, v) + 1.0f) * 0.5f);
}

Vec3 Mathf::MoveTowards(const Vec3& current, const Vec3& target, float maxDelta) {
    Vec3 d = target - current;
    float len = glm::length(d);
    // The zero-length test matters when maxDelta is negative, where the division below would
    // otherwise produce NaN.
    if (len <= maxDelta || len == 0.0f) return target;
    return current + d / len * maxDelta;
}

Vec3 Mathf::ClampMagnitude(const Vec3& v, float maxLength) {
    float len = glm::length(v);
    if (len > maxLength && len > 0.0f) return v / len * maxLength;
    return v;
}

// maxSpeed applies to each axis separately, so it does not cap the length of the combined move.
Vec3 Mathf::SmoothDamp(const Vec3& current, const Vec3& target, Vec3& velocity, float smoothTime,
                       float deltaTime, float maxSpeed) {
    Vec3 out;
    for (int i = 0; i < 3; ++i)
        out[i] = SmoothDamp(current[i], target[i], velocity[i], smoothTime, deltaTime, maxSpeed);
    return out;
}

// Vectors too short to have a reliable direction become zero rather than NaN.
Vec3 Mathf::Normalized(const Vec3& v) {
    float len = glm::length(v);
    return len > 1e-5f ? v / len : Vec3(0.0f);
}

float Mathf::Angle(const Vec3& from, const Vec3& to) {
    float denom = std::sqrt(glm::dot(from, from) * glm::dot(to, to));
    if (denom < 1e-15f) return 0.0f;
    // Rounding can push the cosine slightly past 1, where acos returns NaN, hence the clamp.
    return std::acos(Clamp(glm::dot(from, to) / denom, -1.0f, 1.0f)) * Rad2Deg;
}

// Turning from +z to +x around +y gives +90. A zero dot product counts as positive.
float Mathf::SignedAngle(const Vec3& from, const Vec3& to, const Vec3& axis) {
    float a = Angle(from, to);
    return glm::dot(axis, glm::cross(from, to)) < 0.0f ? -a : a;
}

// Dividing by the squared length lets the normal have any length: (1, 2, 3) with normal (0, 2, 0)
// gives (1, 0, 3).
Vec3 Mathf::ProjectOnPlane(const Vec3& v, const Vec3& normal) {
    float sq = glm::dot(normal, normal);
    if (sq < Epsilon) return v;
    return v - normal * glm::dot(v, normal) / sq;
}

// The normal must have unit length; it is not normalised here.
Vec3 Mathf::Reflect(const Vec3& dir, const Vec3& normal) { return dir - 2.0f * glm::dot(dir, normal) * normal; }

} // namespace engine
