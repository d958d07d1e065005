#pragma once
#include "engine/core/Behaviour.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {

/// A simulated body. Dynamic bodies move under gravity, forces and contacts and write their pose
/// to the Transform after each step; kinematic bodies follow their Transform (or MovePosition /
/// MoveRotation) exactly at each step, push dynamic bodies and still report contacts. The shape is
/// every solid collider on this object and its children that has no nearer body. The centre of mass
/// is the centre of the shape (volume-weighted for several colliders). Units: kg, m, s, radians.
/// Disabling the component takes the body out of the world (its colliders become static).
class Rigidbody final : public Behaviour {
public:
    Rigidbody() = default;
    /// Copies the settings and velocities; the copy registers on its own when enabled.
    Rigidbody(const Rigidbody& other);
    ~Rigidbody() override;

    /// Pose of the body's transform as simulated (the transform's own before the first step).
    Vec3 position() const;
    Quat rotation() const;
    /// Teleports the body (and its transform) now.
    void SetPosition(const Vec3& p);
    void SetRotation(const Quat& q);
    /// Moves the body to this pose at the next step. A kinematic body sweeps there, pushing
    /// dynamic bodies on the way; a dynamic body is placed there, keeping its velocity.
    void MovePosition(const Vec3& p);
    void MoveRotation(const Quat& q);

    /// m/s, of the centre of mass.
    Vec3 velocity() const;
    void SetVelocity(const Vec3& v);
    /// rad/s about the world axes.
    Vec3 angularVelocity() const;
    void SetAngularVelocity(const Vec3& w);
    /// Velocity of a world point moving with the body.
    Vec3 GetPointVelocity(const Vec3& worldPoint) const;
    Vec3 worldCenterOfMass() const;

    void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    /// Force in the body's local axes.
    void AddRelativeForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
    /// Force applied at a world point (adds the matching torque).
    void AddForceAtPosition(const Vec3& force, const Vec3& position, ForceMode mode = ForceMode::Force);
    /// Pushes the body away from `explosionPosition`: the force acts at the body's point nearest
    /// the explosion and falls off linearly to zero at `explosionRadius` (0: no falloff, any
    /// distance). `upwardsModifier` lowers the apparent centre, lifting the body more.
    void AddExplosionForce(float explosionForce, const Vec3& explosionPosition, float explosionRadius,
                           float upwardsModifier = 0.0f, ForceMode mode = ForceMode::Force);

    bool isKinematic() const { return kinematic_; }
    void SetIsKinematic(bool kinematic);
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool use);
    /// kg, 1 by default.
    float mass() const { return mass_; }
    void SetMass(float kg);
    /// Linear drag, 1/s (0 by default): velocity shrinks by 1 / (1 + drag·dt) each step.
    float drag() const { return drag_; }
    void SetDrag(float drag);
    /// Angular drag, 1/s (0.05 by default).
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);
    /// rad/s (7 by default).
    float maxAngularVelocity() const { return maxAngularVelocity_; }
    void SetMaxAngularVelocity(float w);
    /// RigidbodyConstraints flags.
    uint32_t constraints() const { return constraints_; }
    void SetConstraints(uint32_t flags);
    RigidbodyInterpolation interpolation() const { return interpolation_; }
    void SetInterpolation(RigidbodyInterpolation mode) { interpolation_ = mode; }
    CollisionDetectionMode collisionDetectionMode() const { return ccd_; }
    void SetCollisionDetectionMode(CollisionDetectionMode mode);

    void Sleep();
    void WakeUp();
    bool IsSleeping() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsScene;
    void ApplyNow(const Vec3& force, ForceMode mode, bool torque);

    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    float maxAngularVelocity_ = 7.0f;
    bool kinematic_ = false;
    bool useGravity_ = true;
    uint32_t constraints_ = 0;
    RigidbodyInterpolation interpolation_ = RigidbodyInterpolation::None;
    CollisionDetectionMode ccd_ = CollisionDetectionMode::Discrete;

    // Held while the body is not in the world yet, handed over when it is built.
    bool velocityDirty_ = false; ///< velocity_ and angularVelocity_ are to be given to the body
    Vec3 velocity_{0.0f};
    Vec3 angularVelocity_{0.0f};
    Vec3 pendingForce_{0.0f};
    Vec3 pendingTorque_{0.0f};
    // Moves requested for the next step.
    bool hasMovePosition_ = false;
    bool hasMoveRotation_ = false;
    Vec3 movePosition_{0.0f};
    Quat moveRotation_{QuatIdentity};

    // Registration, owned by the physics scene.
    int id_ = -1;
    int proxy_ = -1;
    bool pending_ = false;
};

} // namespace engine
