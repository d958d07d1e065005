/*
 * Holds a body's settings and sends each read or change to the Bullet body when there is one. Live
 * finds that body through the scene; without it, velocities and forces are stored in members until
 * a body can take them. Most setters store their value and then tell the scene, which applies it.
 * SetPosition and SetRotation act at once through the scene, while MovePosition and MoveRotation
 * leave a request that the next step consumes. During shutdown ActiveScene is null, so late calls
 * skip the scene.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsScene.h"

#include <cmath>
#include <limits>

namespace engine {

namespace {
PhysicsScene* ActiveScene() {
    PhysicsWorld* w = PhysicsWorld::TryGet();
    return w ? &w->scene() : nullptr;
}

btRigidBody* Live(const Rigidbody* rb) {
    PhysicsScene* s = ActiveScene();
    return s ? s->LiveBody(rb) : nullptr;
}
} // namespace

// The registration fields keep their defaults, so the copy does not pass for a body the scene
// already knows.
Rigidbody::Rigidbody(const Rigidbody& o)
    : Behaviour(o), mass_(o.mass_), drag_(o.drag_), angularDrag_(o.angularDrag_),
      maxAngularVelocity_(o.maxAngularVelocity_), kinematic_(o.kinematic_), useGravity_(o.useGravity_),
      constraints_(o.constraints_), interpolation_(o.interpolation_), ccd_(o.ccd_) {}

Rigidbody::~Rigidbody() {
    // A negative id means the body is not registered, so there is nothing to remove.
    if (id_ < 0) return;
    if (PhysicsScene* s = ActiveScene()) s->RemoveBody(this);
}

void Rigidbody::OnEnable() { PhysicsWorld::Get().scene().AddBody(this); }

void Rigidbody::OnDisable() {
    if (PhysicsScene* s = ActiveScene()) s->RemoveBody(this);
}

// Reads the simulated pose, which can differ from the Transform while interpolation shows a blend.
// Bullet stores the centre-of-mass pose, so comOffset is taken off again.
Vec3 Rigidbody::position() const {
    if (btRigidBody* b = Live(this)) {
        Pose bw = FromBt(b->getWorldTransform());
        return (bw * ActiveScene()->ProxyOf(this)->comOffset.Inverse()).position;
    }
    return transform()->position();
}

Quat Rigidbody::rotation() const {
    if (btRigidBody* b = Live(this)) {
        Pose bw = FromBt(b->getWorldTransform());
        return (bw * ActiveScene()->ProxyOf(this)->comOffset.Inverse()).rotation;
    }
    return transform()->rotation();
}

void Rigidbody::SetPosition(const Vec3& p) {
    if (PhysicsScene* s = ActiveScene()) s->Teleport(this, &p, nullptr);
    else transform()->SetPosition(p);
}

void Rigidbody::SetRotation(const Quat& q) {
    if (PhysicsScene* s = ActiveScene()) s->Teleport(this, nullptr, &q);
    else transform()->SetRotation(q);
}

// The last call before a step wins. An unregistered body has no step to wait for, so its Transform
// moves now.
void Rigidbody::MovePosition(const Vec3& p) {
    if (id_ < 0) {
        transform()->SetPosition(p);
        return;
    }
    hasMovePosition_ = true;
    movePosition_ = p;
}

void Rigidbody::MoveRotation(const Quat& q) {
    if (id_ < 0) {
        transform()->SetRotation(q);
        return;
    }
    hasMoveRotation_ = true;
    // The step uses this value directly as a pose, and a rotation has to be of unit length.
    moveRotation_ = glm::normalize(q);
}

Vec3 Rigidbody::velocity() const {
    if (btRigidBody* b = Live(this)) return FromBt(b->getLinearVelocity());
    return velocity_;
}

void Rigidbody::SetVelocity(const Vec3& v) {
    // A kinematic body's velocity comes from how its pose moves, so a set value is ignored.
    if (kinematic_) return;
    if (btRigidBody* b = Live(this)) {
        // Setting a velocity bypasses Bullet's own per-axis factor, so it is applied here: an axis
        // with factor 0 gets no velocity.
        b->setLinearVelocity(ToBt(v) * b->getLinearFactor());
        // Setting zero does not wake a sleeping body.
        if (v != Vec3(0.0f)) b->activate(true);
        return;
    }
    velocity_ = v;
    // Marks the stored velocity as one to hand over, which tells a deliberate zero from one never
    // set.
    velocityDirty_ = true;
}

Vec3 Rigidbody::angularVelocity() const {
    if (btRigidBody* b = Live(this)) return FromBt(b->getAngularVelocity());
    return angularVelocity_;
}

void Rigidbody::SetAngularVelocity(const Vec3& w) {
    if (kinematic_) return;
    if (btRigidBody* b = Live(this)) {
        b->setAngularVelocity(ToBt(w) * b->getAngularFactor());
        if (w != Vec3(0.0f)) b->activate(true);
        return;
    }
    angularVelocity_ = w;
    velocityDirty_ = true;
}

Vec3 Rigidbody::GetPointVelocity(const Vec3& worldPoint) const {
    // Bullet wants the point relative to the centre of mass and returns v + w × r. With v = 0, w =
    // (0, 2, 0) and r = (3, 0, 0) that is (0, 0, −6).
    if (btRigidBody* b = Live(this)) return FromBt(b->getVelocityInLocalPoint(ToBt(worldPoint) - b->getCenterOfMassPosition()));
    return velocity_;
}

Vec3 Rigidbody::worldCenterOfMass() const {
    if (btRigidBody* b = Live(this)) return FromBt(b->getCenterOfMassPosition());
    return transform()->position();
}

// Shared path of the force and torque calls. Each mode becomes either a force that acts over the
// next step or an immediate change of velocity, on the Bullet body or on the stored members.
void Rigidbody::ApplyNow(const Vec3& v, ForceMode mode, bool torque) {
    if (kinematic_) return;
    // One NaN or infinity would spread through velocity into the pose, so the call is dropped
    // whole.
    if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) {
        Log::Error("Rigidbody on \"{}\": force or torque ({}, {}, {}) is not finite", gameObject()->name(), v.x, v.y, v.z);
        return;
    }
    float m = std::max(mass_, 1e-4f);
    float dt = Time::fixedDeltaTime();
    btRigidBody* b = Live(this);
    if (!b) {
        // Not simulated yet: keep it for the body. Angular impulses are spread over one step.
        Vec3& vel = torque ? angularVelocity_ : velocity_;
        Vec3& force = torque ? pendingTorque_ : pendingForce_;
        switch (mode) {
        case ForceMode::Force: force += v; break;
        case ForceMode::Acceleration:
            // Turning an angular acceleration into torque needs the inertia, and there is no body
            // to ask. It becomes velocity instead: 10 rad/s² over 0.02 s adds 0.2 rad/s.
            if (torque) {
                vel += v * dt;
                velocityDirty_ = true;
            } else {
                force += v * m;
            }
            break;
        case ForceMode::Impulse:
            if (torque) {
                // The inertia is missing here too, so the impulse is kept as a torque: 2 N·m·s
                // over 0.02 s becomes 100 N·m, which gives back 2 after one step.
                force += v / dt;
            } else {
                vel += v / m;
                velocityDirty_ = true;
            }
            break;
        case ForceMode::VelocityChange:
            vel += v;
            velocityDirty_ = true;
            break;
        }
        return;
    }
    // Bullet does not move sleeping bodies, so the body is woken before anything is applied.
    b->activate(true);
    btVector3 bv = ToBt(v);
    if (!torque) {
        switch (mode) {
        case ForceMode::Force: b->applyCentralForce(bv); break;
        // Bullet divides by the mass again, so multiplying by it here makes the result independent
        // of mass. The apply calls use the axis factors themselves; only the velocity setters need
        // them written out.
        case ForceMode::Acceleration: b->applyCentralForce(bv * m); break;
        case ForceMode::Impulse: b->applyCentralImpulse(bv); break;
        case ForceMode::VelocityChange: b->setLinearVelocity(b->getLinearVelocity() + bv * b->getLinearFactor()); break;
        }
        return;
    }
    switch (mode) {
    case ForceMode::Force: b->applyTorque(bv); break;
    case ForceMode::Acceleration:
        b->setAngularVelocity(b->getAngularVelocity() + bv * dt * b->getAngularFactor());
        break;
    case ForceMode::Impulse: b->applyTorqueImpulse(bv); break;
    case ForceMode::VelocityChange: b->setAngularVelocity(b->getAngularVelocity() + bv * b->getAngularFactor()); break;
    }
}

void Rigidbody::AddForce(const Vec3& force, ForceMode mode) { ApplyNow(force, mode, false); }
// The simulated rotation turns the local vector into world axes before the shared path sees it.
void Rigidbody::AddRelativeForce(const Vec3& force, ForceMode mode) { ApplyNow(rotation() * force, mode, false); }
void Rigidbody::AddTorque(const Vec3& torque, ForceMode mode) { ApplyNow(torque, mode, true); }
void Rigidbody::AddRelativeTorque(const Vec3& torque, ForceMode mode) { ApplyNow(rotation() * torque, mode, true); }

void Rigidbody::AddForceAtPosition(const Vec3& force, const Vec3& position, ForceMode mode) {
    btRigidBody* b = Live(this);
    // Without a body there is no centre of mass to take a lever arm from, so the force is kept as
    // a central one. For a kinematic body ApplyNow does nothing.
    if (!b || kinematic_) {
        ApplyNow(force, mode, false);
        return;
    }
    b->activate(true);
    float m = std::max(mass_, 1e-4f);
    btVector3 rel = ToBt(position) - b->getCenterOfMassPosition();
    btVector3 f = ToBt(force);
    switch (mode) {
    case ForceMode::Force: b->applyForce(f, rel); break;
    case ForceMode::Acceleration: b->applyForce(f * m, rel); break;
    case ForceMode::Impulse: b->applyImpulse(f, rel); break;
    // The impulse f·m changes the linear velocity by f whatever the mass, and its lever arm adds
    // spin.
    case ForceMode::VelocityChange: b->applyImpulse(f * m, rel); break;
    }
}

void Rigidbody::AddExplosionForce(float explosionForce, const Vec3& explosionPosition, float explosionRadius,
                                  float upwardsModifier, ForceMode mode) {
    if (kinematic_) return;
    Vec3 center = worldCenterOfMass();
    Vec3 nearest = center;
    if (PhysicsScene* s = ActiveScene()) {
        const PhysicsProxy* p = s->ProxyOf(this);
        float best = std::numeric_limits<float>::infinity();
        // Slots of a body whose shape is due for a rebuild are not used; the centre of mass then
        // stands in for the nearest point.
        if (p && !p->shapeDirty)
            for (const ColliderSlot& slot : p->slots) {
                if (!slot.collider) continue;
                Vec3 q = ShapeGeometry::ClosestPoint(slot.world, explosionPosition);
                float d = glm::length(q - explosionPosition);
                if (d < best) {
                    best = d;
                    nearest = q;
                }
            }
    }
    float distance = glm::length(nearest - explosionPosition);
    if (explosionRadius > 0.0f && distance > explosionRadius) return;
    // Only the direction uses the lowered centre. Distance and falloff are still measured from the
    // real position.
    Vec3 from = explosionPosition - Vec3(0.0f, upwardsModifier, 0.0f);
    Vec3 dir = nearest - from;
    // If the nearest point coincides with the blast, there is no direction to normalise. The
    // centre of mass is tried next, then straight up.
    if (glm::dot(dir, dir) < 1e-10f) dir = center - from;
    dir = glm::dot(dir, dir) < 1e-10f ? Vec3(0, 1, 0) : glm::normalize(dir);
    // With radius 10 and distance 4 the factor is 0.6, so a force of 100 acts as 60. At the radius
    // itself it reaches 0.
    float falloff = explosionRadius > 0.0f ? 1.0f - distance / explosionRadius : 1.0f;
    AddForceAtPosition(dir * (explosionForce * falloff), nearest, mode);
}

void Rigidbody::SetIsKinematic(bool kinematic) {
    if (kinematic == kinematic_) return;
    kinematic_ = kinematic;
    if (PhysicsScene* s = ActiveScene()) s->BodyTypeChanged(this);
}

void Rigidbody::SetUseGravity(bool use) {
    useGravity_ = use;
    if (PhysicsScene* s = ActiveScene()) s->BodyPropertiesChanged(this);
}

void Rigidbody::SetMass(float kg) {
    // Written as a negated test so that NaN is refused too; the old mass stays.
    if (!(kg > 0.0f) || !std::isfinite(kg)) {
        Log::Error("Rigidbody on \"{}\": mass {} must be positive", gameObject()->name(), kg);
        return;
    }
    mass_ = kg;
    if (PhysicsScene* s = ActiveScene()) s->BodyPropertiesChanged(this);
}

void Rigidbody::SetDrag(float drag) {
    // Negative values become 0, and so does NaN, because std::max returns its first argument when
    // the comparison fails.
    drag_ = std::max(0.0f, drag);
    if (PhysicsScene* s = ActiveScene()) s->BodyPropertiesChanged(this);
}

void Rigidbody::SetAngularDrag(float drag) {
    angularDrag_ = std::max(0.0f, drag);
    if (PhysicsScene* s = ActiveScene()) s->BodyPropertiesChanged(this);
}

// The scene need not be told: SyncBodiesBeforeStep reads the limit at each step for awake bodies.
void Rigidbody::SetMaxAngularVelocity(float w) { maxAngularVelocity_ = std::max(0.0f, w); }

void Rigidbody::SetConstraints(uint32_t flags) {
    constraints_ = flags;
    if (PhysicsScene* s = ActiveScene()) s->BodyPropertiesChanged(this);
}

void Rigidbody::SetCollisionDetectionMode(CollisionDetectionMode mode) {
    ccd_ = mode;
    if (PhysicsScene* s = ActiveScene()) s->BodyPropertiesChanged(this);
}

void Rigidbody::Sleep() {
    btRigidBody* b = Live(this);
    if (!b || kinematic_) return;
    // Velocities are cleared first, or the body would carry on with its old motion when woken.
    b->setLinearVelocity(btVector3(0, 0, 0));
    b->setAngularVelocity(btVector3(0, 0, 0));
    b->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
    if (btRigidBody* b = Live(this)) b->activate(true);
}

bool Rigidbody::IsSleeping() const {
    btRigidBody* b = Live(this);
    // A body that is not in the world counts as not sleeping.
    return b && !b->isActive();
}

} // namespace engine
