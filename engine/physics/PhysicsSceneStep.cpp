/*
 * Runs one fixed physics step and keeps Transforms and Bullet objects in agreement around it. Step
 * settles pending registrations, pushes moved Transforms into Bullet, finds pairs, runs the solver
 * when something needs it, writes dynamic poses back and delivers contacts last. Both directions
 * meet in the proxy's version: a Transform whose version differs from the stored one was moved
 * from outside, so the write-back and the blending store the new version straight after their own
 * writes. Bodies are synced before collider proxies, because a collider riding on a body is placed
 * from that body's transformPose.
 */
#include "engine/physics/PhysicsScene.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

// PhysicsScene: the fixed step, and the transforms synced into and out of it.

namespace engine {

namespace {
// Compares exactly, without a tolerance, so even a tiny move counts as a change. Only the fields
// that the shape's type uses are looked at.
bool SameShape(const WorldShape& a, const WorldShape& b) {
    if (a.type != b.type) return false;
    if (a.type == WorldShape::Box) return a.center == b.center && a.axes == b.axes && a.half == b.half;
    return a.a == b.a && a.b == b.b && a.radius == b.radius;
}

/// Linear drag 1 / (1 + drag·dt) per step, as Bullet's damping (1 − d)^dt.
float DampingFor(float drag, float dt) {
    if (drag <= 0.0f || dt <= 0.0f) return 0.0f;
    // Solves (1 − d)^dt = 1 / (1 + drag·dt) for d. With drag 1 and dt 0.02, d = 1 − 1.02^−50 ≈
    // 0.63, and 0.37^0.02 ≈ 0.98 ≈ 1 / 1.02 per step.
    return std::clamp(1.0f - std::pow(1.0f + drag * dt, -1.0f / dt), 0.0f, 1.0f);
}
} // namespace

// Bullet's body origin is the centre of mass, so the Transform pose is shifted by comOffset on the
// way in; WriteBackBodies applies the inverse on the way out.
void PhysicsScene::SetBodyPose(PhysicsProxy& p, const Pose& transformPose) {
    auto* body = static_cast<btRigidBody*>(p.object);
    body->setWorldTransform(ToBt(transformPose * p.comOffset));
    if (!body->isKinematicObject()) body->setInterpolationWorldTransform(body->getWorldTransform());
    // A kinematic body keeps its interpolation pose: Bullet derives its velocity from the move.
    body->setActivationState(ACTIVE_TAG);
    // Restarts Bullet's sleep timer, or a body that had been resting could fall asleep again soon
    // after the move.
    body->setDeactivationTime(0.0f);
}

// objectPose is the frame that the slots' local poses are relative to: a body's centre-of-mass
// pose, not its Transform pose. The pass stamp changes only when some shape really moved.
bool PhysicsScene::UpdateSlotShapes(PhysicsProxy& p, const Pose& objectPose) {
    bool changed = false;
    for (ColliderSlot& s : p.slots) {
        if (!s.collider) continue;
        Pose w = objectPose * s.local;
        WorldShape placed = s.dims.Place(w.position, glm::mat3_cast(w.rotation));
        if (!SameShape(placed, s.world)) {
            s.world = placed;
            changed = true;
        }
    }
    if (changed) p.shapeMovedAt = pass_;
    return changed;
}

// Rebuilds a collider's pose from its body's pose and the cached offset. Returns false once a
// parent, local pose or scale differs from what CacheRider saw; the caller must then compute the
// frame in full and cache it again.
bool PhysicsScene::RiderFrame(PhysicsProxy& p, Vec3& position, Quat& rotation) const {
    if (!p.riderValid || !p.rb || p.rb->proxy_ < 0) return false;
    const Transform* t = p.transform;
    const Transform* bt = p.rb->transform();
    if (bt->parent() || bt->localScale() != p.riderBodyScale) return false;
    if (t != bt && (t->parent() != bt || t->localPosition() != p.riderLocalPosition ||
                    t->localRotation() != p.riderLocalRotation || t->localScale() != p.riderLocalScale))
        return false;
    // This is the pose last exchanged with Bullet, not the blended one that Interpolate puts on
    // the Transform.
    Pose frame = proxies_[p.rb->proxy_].transformPose * p.riderOffset;
    position = frame.position;
    rotation = frame.rotation;
    return true;
}

void PhysicsScene::CacheRider(PhysicsProxy& p, const Vec3& position, const Quat& rotation) {
    p.riderValid = false;
    if (!p.rb) return;
    Transform* t = p.transform;
    Transform* bt = p.rb->transform();
    // One offset is enough only when the body has no parent and the collider sits on the body's
    // object or directly below it. Deeper colliders stay invalid and take the full path at each
    // version change.
    if (bt->parent() || (t != bt && t->parent() != bt)) return;
    p.riderValid = true;
    // With the body at (10, 0, 0) and the collider at (11, 0, 0), both unrotated, the offset is
    // (1, 0, 0); once the body is at (10, 5, 0), RiderFrame gives (11, 5, 0).
    p.riderOffset = Pose{bt->position(), bt->rotation()}.Inverse() * Pose{position, rotation};
    p.riderLocalPosition = t->localPosition();
    p.riderLocalRotation = t->localRotation();
    p.riderLocalScale = t->localScale();
    p.riderBodyScale = bt->localScale();
}

void PhysicsScene::SyncColliderProxy(PhysicsProxy& p) {
    uint32_t v = p.transform->version();
    if (v == p.version) return;
    p.version = v;
    ColliderSlot& s = p.slots[0];
    Vec3 pos, scale = p.scale;
    Quat rot;
    // When the rider is valid, scale keeps its old value, since RiderFrame has checked that
    // neither scale changed.
    if (!RiderFrame(p, pos, rot)) {
        s.collider->Frame(pos, rot, scale);
        CacheRider(p, pos, rot);
    }
    if (scale != p.scale) {
        // Rescaled: a new shape in place; pairs made for the old one are dropped.
        p.scale = scale;
        s.dims = s.collider->Dims(scale);
        btCollisionShape* old = s.shape;
        s.shape = MakeShape(s.dims);
        broadphase_->getOverlappingPairCache()->cleanProxyFromPairs(p.object->getBroadphaseHandle(), dispatcher_.get());
        p.object->setCollisionShape(s.shape);
        // Deleted last: the object points to the old shape until setCollisionShape, and cached
        // pairs may until they are cleaned.
        delete old;
        s.world = WorldShape{};
    }
    // Set before the early return below, so Bullet gets the new rotation even when the covered
    // space is unchanged.
    p.object->setWorldTransform(ToBt(Pose{pos, rot}));
    WorldShape placed = s.dims.Place(pos, glm::mat3_cast(rot));
    // A sphere or capsule turned about its own axis covers the same space: its box can stay.
    if (SameShape(placed, s.world)) return;
    s.world = placed;
    p.shapeMovedAt = pass_;
    world_->updateSingleAabb(p.object);
}

void PhysicsScene::SyncTransforms() {
    ProcessPending();
    for (int index : bodyProxies_) {
        PhysicsProxy& p = proxies_[index];
        uint32_t v = p.transform->version();
        if (v == p.version || !p.object) continue;
        Pose tp{p.transform->position(), p.transform->rotation()};
        p.transformPose = tp;
        SetBodyPose(p, tp);
        p.version = v;
        UpdateSlotShapes(p, tp * p.comOffset);
        world_->updateSingleAabb(p.object);
    }
    for (int index : colliderProxies_) SyncColliderProxy(proxies_[index]);
}

void PhysicsScene::SyncBodiesBeforeStep(float dt) {
    awakeBodies_ = 0;
    for (int index : bodyProxies_) {
        PhysicsProxy& p = proxies_[index];
        Rigidbody* rb = p.rb;
        Transform* t = p.transform;
        auto* body = static_cast<btRigidBody*>(p.object);
        // A request lasts for one step. The half that was not requested comes from the Transform,
        // and the write raises its version, so the block below handles it like any other move.
        if (rb->hasMovePosition_ || rb->hasMoveRotation_) {
            Vec3 pos = rb->hasMovePosition_ ? rb->movePosition_ : t->position();
            Quat rot = rb->hasMoveRotation_ ? rb->moveRotation_ : t->rotation();
            rb->hasMovePosition_ = rb->hasMoveRotation_ = false;
            t->SetPositionAndRotation(pos, rot);
        }
        uint32_t v = t->version();
        if (v != p.version) {
            Pose tp{t->position(), t->rotation()};
            p.transformPose = tp;
            SetBodyPose(p, tp);
            p.version = v;
            // Pairs are found now, before the shape pass.
            if (UpdateSlotShapes(p, tp * p.comOffset) || p.slots.size() != 1) world_->updateSingleAabb(body);
            // Both ends of the blend jump to the new pose, so Interpolate does not draw a slide
            // from the old place.
            if (!rb->kinematic_) p.previous = p.current = tp;
        }
        if (!rb->kinematic_) {
            // Kept for WriteBackBodies, which must still write a body that falls asleep during
            // this step.
            p.awakeAtStep = body->isActive();
            if (p.awakeAtStep) {
                ++awakeBodies_;
                // Spin is capped before the solver runs, so joints see a consistent velocity.
                btVector3 w = body->getAngularVelocity();
                float maxW = rb->maxAngularVelocity_;
                // Scales the vector and keeps its axis: a spin of 14 rad/s with a limit of 7 is
                // multiplied by 0.5.
                if (w.length2() > maxW * maxW) body->setAngularVelocity(w * (maxW / w.length()));
                p.stepVelocity = FromBt(body->getLinearVelocity());
                // The damping value depends on dt as well as on drag, so it is worked out again
                // when the step length changes.
                if (p.dampingStep != dt) {
                    body->setDamping(DampingFor(rb->drag_, dt), DampingFor(rb->angularDrag_, dt));
                    p.dampingStep = dt;
                }
            }
        }
        int layer = rb->gameObject()->layer();
        if (layer != p.layer) {
            p.layer = layer;
            UpdateFilter(p);
        }
        // Colliders on child objects can have a layer other than the body's, so each slot carries
        // its own bit.
        for (ColliderSlot& s : p.slots)
            if (s.collider) s.layerBit = 1u << s.collider->gameObject()->layer();
    }
}

void PhysicsScene::WriteBackBodies() {
    for (int index : bodyProxies_) {
        PhysicsProxy& p = proxies_[index];
        Rigidbody* rb = p.rb;
        if (rb->kinematic_) continue;
        auto* body = static_cast<btRigidBody*>(p.object);
        bool awake = body->isActive();
        // Asleep before and after the step means the pose did not change. A body that has just
        // fallen asleep still gets one last write.
        if (!p.awakeAtStep && !awake) continue;
        Pose bw = FromBt(body->getWorldTransform());
        Pose tp = bw * p.comOffset.Inverse();
        p.transformPose = tp;
        // An awake body blends from its last pose to this one. One that has just fallen asleep
        // gets equal ends and so rests exactly at its final pose.
        p.previous = awake ? p.current : tp;
        p.current = tp;
        p.transform->SetPositionAndRotation(tp.position, tp.rotation);
        // Without this the next sync would take the write for an outside move, then place and wake
        // the body again.
        p.version = p.transform->version();
        UpdateSlotShapes(p, bw);
        world_->updateSingleAabb(body);
        for (int t : p.triggers) SyncColliderProxy(proxies_[t]);
    }
}

void PhysicsScene::Step(float dt) {
    // With no time to simulate, requested moves stay queued for the next real step.
    if (dt <= 0.0f) return;
    // Raised before any syncing, so that shapes moved during this step carry its number.
    ++pass_;
    ProcessPending();
    if (filtersDirty_) ReAddAll();
    SyncBodiesBeforeStep(dt);
    for (int index : colliderProxies_) {
        PhysicsProxy& p = proxies_[index];
        SyncColliderProxy(p);
        int layer = p.slots[0].collider->gameObject()->layer();
        if (layer != p.layer) {
            p.layer = layer;
            p.slots[0].layerBit = 1u << layer;
            UpdateFilter(p);
        }
    }
    // Triggers and kinematic contacts are judged on the poses the solver's contacts come from
    // (before integration), so a kinematic body's trigger sees the box its capsule is pushing.
    broadphase_->calculateOverlappingPairs(dispatcher_.get());
    contacts_.BeginPass();
    // Set before ShapePass and tested after it, so that pass can still ask for the solver.
    needDynamics_ = awakeBodies_ > 0;
    ShapePass();
    if (needDynamics_) {
        // Zero substeps makes Bullet advance once by exactly dt, with no time accumulator of its
        // own.
        world_->stepSimulation(dt, 0, dt);
    } else {
        // Every dynamic body sleeps and no moving kinematic body touches one: the solver would do
        // nothing. Keep what the skipped step maintains: the kinematic velocities.
        for (int index : bodyProxies_) {
            auto* body = static_cast<btRigidBody*>(proxies_[index].object);
            if (body->isKinematicObject() && body->isActive()) body->saveKinematicState(dt);
        }
    }
    WriteBackBodies();
    ManifoldPass();
    contacts_.EndPass();
    ++steps_;
    // Runs last, when poses are written back and the pass is closed, so receivers see the finished
    // step.
    contacts_.Deliver();
}

void PhysicsScene::Interpolate() {
    float fixed = Time::fixedDeltaTime();
    // With a fixed step of 0.02 and 0.01 s passed since the last one, alpha is 0.5, and a body
    // that went from x = 2 to x = 4 is shown at x = 3.
    float alpha = std::clamp((Time::time() - Time::fixedTime()) / fixed, 0.0f, 1.0f);
    for (int index : bodyProxies_) {
        PhysicsProxy& p = proxies_[index];
        Rigidbody* rb = p.rb;
        if (rb->interpolation_ != RigidbodyInterpolation::Interpolate || rb->kinematic_ || !p.object) continue;
        Transform* t = p.transform;
        if (t->version() != p.version) continue; // moved by hand since the step: leave it
        bool still = p.previous.position == p.current.position && p.previous.rotation == p.current.rotation;
        if (still && alpha > 0.0f && !static_cast<btRigidBody*>(p.object)->isActive()) continue;
        t->SetPositionAndRotation(glm::mix(p.previous.position, p.current.position, alpha),
                                  glm::slerp(p.previous.rotation, p.current.rotation, alpha));
        // Otherwise the next step would read the blended pose as a move and pull the body back to
        // it.
        p.version = t->version();
    }
}

} // namespace engine
