/*
 * Holds the registered joints and turns each into a Bullet constraint once the bodies it needs are
 * live. Adding or changing a joint only sets flags; ProcessPending later calls BuildJoint on the
 * dirty ones, after the body shapes are rebuilt. Removing or rebuilding a body goes through
 * DirtyJointsOf, which drops the constraints on it and queues their joints to be built again.
 */
#include "engine/physics/PhysicsScene.h"

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Transform.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

// PhysicsScene: joints, built as Bullet constraints once both their bodies are in the world.

namespace engine {

void PhysicsScene::AddJoint(Joint* j) {
    if (j->registered_) return;
    j->registered_ = true;
    joints_.push_back(j);
    JointChanged(j);
}

void PhysicsScene::RemoveJoint(Joint* j) {
    if (!j->registered_) return;
    DestroyConstraint(j);
    std::erase(joints_, j);
    j->registered_ = false;
    j->dirty_ = false;
}

void PhysicsScene::JointChanged(Joint* j) {
    if (!j->registered_) return;
    j->dirty_ = true;
    jointsDirty_ = true;
}

void PhysicsScene::DestroyConstraint(Joint* j) {
    auto* c = static_cast<btTypedConstraint*>(j->constraint_);
    if (!c) return;
    world_->removeConstraint(c);
    delete c;
    j->constraint_ = nullptr;
}

// A constraint refers to the Bullet body and to frames in its centre-of-mass space, so it goes at
// once, not at the next build, when that body is removed or reshaped.
void PhysicsScene::DirtyJointsOf(const Rigidbody* rb) {
    for (Joint* j : joints_) {
        if (j->gameObject() != rb->gameObject() && j->connectedBody() != rb) continue;
        DestroyConstraint(j);
        JointChanged(j);
    }
}

void PhysicsScene::BuildJoint(Joint* j) {
    DestroyConstraint(j);
    // Cleared before the early returns, so a joint that cannot be built yet is not retried until
    // DirtyJointsOf or another change marks it.
    j->dirty_ = false;
    Rigidbody* own = nullptr;
    for (const auto& comp : j->gameObject()->components())
        if (auto* rb = dynamic_cast<Rigidbody*>(comp.get()); rb && rb->id_ >= 0) own = rb;
    btRigidBody* a = own ? LiveBody(own) : nullptr;
    if (!a) return; // waits until its body is in the world
    Rigidbody* other = j->connectedBody();
    // Without this, a lost partner would look like no partner and the joint would be pinned to the
    // world.
    if (!other && j->connectedBody_.handle() != ObjectHandle{}) return; // its body was destroyed: broken off
    btRigidBody* b = nullptr;
    if (other) {
        b = LiveBody(other);
        if (!b) return;
    }
    Transform* t = j->transform();
    Vec3 anchor = t->TransformPoint(j->anchor());
    Vec3 axis = Mathf::Normalized(t->TransformDirection(j->axis()));
    if (glm::dot(axis, axis) < 0.5f) axis = t->right();
    btTransform toA = a->getWorldTransform().inverse();
    btTransform toB = b ? b->getWorldTransform().inverse() : btTransform::getIdentity();
    btTypedConstraint* c = nullptr;
    if (j->kind() == Joint::Kind::Hinge) {
        auto* h = static_cast<HingeJoint*>(j);
        btVector3 pivotA = toA * ToBt(anchor), axisA = toA.getBasis() * ToBt(axis);
        btHingeConstraint* hinge;
        if (b) hinge = new btHingeConstraint(*a, *b, pivotA, toB * ToBt(anchor), axisA, toB.getBasis() * ToBt(axis));
        else hinge = new btHingeConstraint(*a, pivotA, axisA);
        if (h->useLimits()) hinge->setLimit(h->limits().min * Mathf::Deg2Rad, h->limits().max * Mathf::Deg2Rad);
        c = hinge;
    } else {
        auto* cj = static_cast<CharacterJoint*>(j);
        Vec3 swing = t->TransformDirection(cj->swingAxis());
        swing -= axis * glm::dot(swing, axis);
        // An axis of (0, 1, 0) fails the 0.9 test and takes world x, which keeps the fallback from
        // being parallel to the axis.
        if (glm::dot(swing, swing) < 1e-8f) swing = std::fabs(axis.y) < 0.9f ? Vec3(0, 1, 0) : Vec3(1, 0, 0);
        swing = glm::normalize(swing - axis * glm::dot(swing, axis));
        Vec3 third = glm::cross(axis, swing);
        // Bullet's cone-twist frame: x twists, swing span 2 turns about y, swing span 1 about z.
        btMatrix3x3 basis(axis.x, swing.x, third.x, axis.y, swing.y, third.y, axis.z, swing.z, third.z);
        btTransform frame(basis, ToBt(anchor));
        auto* cone = b ? new btConeTwistConstraint(*a, *b, toA * frame, toB * frame)
                       : new btConeTwistConstraint(*a, toA * frame);
        // Bullet takes one twist span for both directions, so the larger size counts: -20 and 70
        // give 70 each way.
        float twist = std::max(std::fabs(cj->lowTwistLimit().limit), std::fabs(cj->highTwistLimit().limit));
        cone->setLimit(cj->swing2Limit().limit * Mathf::Deg2Rad, cj->swing1Limit().limit * Mathf::Deg2Rad,
                       twist * Mathf::Deg2Rad);
        c = cone;
    }
    // The second argument disables collision between the linked bodies, hence the negation.
    world_->addConstraint(c, !j->enableCollision());
    j->constraint_ = c;
}

} // namespace engine
