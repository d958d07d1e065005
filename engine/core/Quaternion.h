#pragma once
#include "engine/core/MathTypes.h"

namespace engine {

/// Rotation helpers in the world's conventions: Euler angles in degrees, applied Z, then X, then Y;
/// a yaw of atan2(dir.x, dir.z) faces dir.
struct Quaternion {
    static Quat identity() { return QuatIdentity; }
    static Quat Euler(float x, float y, float z);
    static Quat Euler(const Vec3& degrees) { return Euler(degrees.x, degrees.y, degrees.z); }
    /// Euler angles in degrees, each in [0, 360).
    static Vec3 EulerAngles(const Quat& q);
    static Quat AngleAxis(float degrees, const Vec3& axis);
    /// Rotation whose forward (+z) is `forward` and whose up is as close to `up` as possible.
    /// A zero forward gives the identity.
    static Quat LookRotation(const Vec3& forward, const Vec3& up = Vec3(0, 1, 0));
    static Quat FromToRotation(const Vec3& from, const Vec3& to);
    static Quat Slerp(const Quat& a, const Quat& b, float t);
    static Quat SlerpUnclamped(const Quat& a, const Quat& b, float t);
    static Quat Lerp(const Quat& a, const Quat& b, float t);
    static Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees);
    static Quat Inverse(const Quat& q) { return glm::inverse(q); }
    /// Angle in degrees between two rotations.
    static float Angle(const Quat& a, const Quat& b);
    static float Dot(const Quat& a, const Quat& b) { return glm::dot(a, b); }
};

} // namespace engine
