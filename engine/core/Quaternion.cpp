/*
 * Builds, converts and blends rotations, taking angles in degrees. Euler and EulerAngles share one
 * axis order, so a change to one needs the same change in the other. The blending functions return
 * unit quaternions, and RotateTowards combines Angle with SlerpUnclamped.
 */
#include "engine/core/Quaternion.h"

#include "engine/core/Mathf.h"

#include <cmath>
#include <glm/gtx/quaternion.hpp>

namespace engine {

namespace {
float Wrap360(float deg) {
    float r = std::fmod(deg, 360.0f);
    if (r < 0.0f) r += 360.0f;
    // Adding 360 to a tiny negative value can round to exactly 360, which must become 0.
    if (r >= 360.0f) r -= 360.0f;
    return r;
}
} // namespace

// The rightmost factor acts first: z, then x, then y.
Quat Quaternion::Euler(float x, float y, float z) {
    return AngleAxis(y, Vec3(0, 1, 0)) * AngleAxis(x, Vec3(1, 0, 0)) * AngleAxis(z, Vec3(0, 0, 1));
}

Vec3 Quaternion::EulerAngles(const Quat& q) {
    Mat3 m = glm::mat3_cast(glm::normalize(q));
    // m[c][r]; R = Ry * Rx * Rz gives m12 = -sin x.
    float m12 = m[2][1];
    float x, y, z;
    // Near x = ±90, y and z turn about the same axis, so z is set to 0 and y takes the combined
    // turn: Euler(90, 50, 20) reads back as (90, 30, 0).
    if (std::fabs(m12) > 0.99999f) {
        x = m12 < 0 ? 90.0f : -90.0f;
        y = std::atan2(-m[0][2], m[0][0]) * Mathf::Rad2Deg;
        z = 0.0f;
    } else {
        x = std::asin(Mathf::Clamp(-m12, -1.0f, 1.0f)) * Mathf::Rad2Deg;
        y = std::atan2(m[2][0], m[2][2]) * Mathf::Rad2Deg;
        z = std::atan2(m[0][1], m[1][1]) * Mathf::Rad2Deg;
    }
    return {Wrap360(x), Wrap360(y), Wrap360(z)};
}

Quat Quaternion::AngleAxis(float degrees, const Vec3& axis) {
    float len = glm::length(axis);
    if (len < 1e-8f) return QuatIdentity;
    return glm::angleAxis(degrees * Mathf::Deg2Rad, axis / len);
}

Quat Quaternion::LookRotation(const Vec3& forward, const Vec3& up) {
    float flen = glm::length(forward);
    if (flen < 1e-8f) return QuatIdentity;
    Vec3 f = forward / flen;
    Vec3 r = glm::cross(up, f);
    if (glm::length(r) < 1e-6f) {
        // Up parallel to forward: pick any perpendicular right.
        r = glm::cross(std::fabs(f.y) < 0.99f ? Vec3(0, 1, 0) : Vec3(1, 0, 0), f);
    }
    r = glm::normalize(r);
    // Recomputed from the other two axes, so `up` is only a hint and need not be perpendicular to
    // `forward`.
    Vec3 u = glm::cross(f, r);
    Mat3 m(r, u, f);
    return glm::normalize(glm::quat_cast(m));
}

Quat Quaternion::FromToRotation(const Vec3& from, const Vec3& to) {
    float lf = glm::length(from), lt = glm::length(to);
    if (lf < 1e-8f || lt < 1e-8f) return QuatIdentity;
    // glm::rotation expects unit vectors.
    return glm::rotation(from / lf, to / lt);
}

Quat Quaternion::SlerpUnclamped(const Quat& a, const Quat& b, float t) {
    return glm::normalize(glm::slerp(a, b, t));
}

Quat Quaternion::Slerp(const Quat& a, const Quat& b, float t) { return SlerpUnclamped(a, b, Mathf::Clamp01(t)); }

Quat Quaternion::Lerp(const Quat& a, const Quat& b, float t) {
    t = Mathf::Clamp01(t);
    // b and -b are the same rotation; choosing the nearer sign blends along the shorter way.
    Quat bb = glm::dot(a, b) < 0.0f ? -b : b;
    return glm::normalize(Quat(a.w + (bb.w - a.w) * t, a.x + (bb.x - a.x) * t, a.y + (bb.y - a.y) * t,
                               a.z + (bb.z - a.z) * t));
}

float Quaternion::Angle(const Quat& a, const Quat& b) {
    // The absolute value treats q and -q as equal. The dot is the cosine of half the angle, hence
    // the doubling below; differences under about 0.16 degrees report as 0.
    float d = std::fabs(glm::dot(glm::normalize(a), glm::normalize(b)));
    return d > 0.999999f ? 0.0f : std::acos(std::min(d, 1.0f)) * 2.0f * Mathf::Rad2Deg;
}

Quat Quaternion::RotateTowards(const Quat& from, const Quat& to, float maxDegrees) {
    float angle = Angle(from, to);
    // Avoids dividing by zero below. Otherwise, 90 degrees apart with a limit of 30 gives a factor
    // of 1/3.
    if (angle == 0.0f) return to;
    return SlerpUnclamped(from, to, std::min(1.0f, maxDegrees / angle));
}

} // namespace engine
