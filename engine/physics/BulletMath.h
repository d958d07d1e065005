#pragma once
// Conversions between our math types and Bullet's, and the unscaled pose used inside the world.
#include "engine/core/MathTypes.h"

#include <btBulletDynamicsCommon.h>

namespace engine {

/// A position and a rotation, no scale.
struct Pose {
    Vec3 position{0.0f};
    Quat rotation{QuatIdentity};

    /// This pose followed by `local` (local expressed in this pose's frame).
    Pose operator*(const Pose& local) const {
        return {position + rotation * local.position, rotation * local.rotation};
    }
    Pose Inverse() const {
        Quat inv = glm::conjugate(rotation);
        return {inv * -position, inv};
    }
};

inline btVector3 ToBt(const Vec3& v) { return btVector3(v.x, v.y, v.z); }
inline Vec3 FromBt(const btVector3& v) { return Vec3(v.x(), v.y(), v.z()); }
inline btQuaternion ToBt(const Quat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline Quat FromBt(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }
inline btTransform ToBt(const Pose& p) { return btTransform(ToBt(p.rotation), ToBt(p.position)); }
inline Pose FromBt(const btTransform& t) { return {FromBt(t.getOrigin()), FromBt(t.getRotation())}; }

} // namespace engine
