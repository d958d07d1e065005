/*
 * Ties a joint to the physics scene: enabling adds it, disabling removes it, and setters store
 * their value before Changed notifies the scene.
 */
#include "engine/physics/Joint.h"

#include "engine/physics/PhysicsScene.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

// The constraint and registration flags are not copied, so the copy never refers to the source's
// constraint.
Joint::Joint(const Joint& other)
    : Behaviour(other), connectedBody_(other.connectedBody_), anchor_(other.anchor_), axis_(other.axis_),
      enableCollision_(other.enableCollision_) {}

Joint::~Joint() {
    if (!registered_) return;
    if (PhysicsWorld* w = PhysicsWorld::TryGet()) w->scene().RemoveJoint(this);
}

void Joint::OnEnable() { PhysicsWorld::Get().scene().AddJoint(this); }

void Joint::OnDisable() {
    // With no physics world there is nothing to leave, so this does nothing.
    if (PhysicsWorld* w = PhysicsWorld::TryGet()) w->scene().RemoveJoint(this);
}

void Joint::Changed() {
    if (PhysicsWorld* w = PhysicsWorld::TryGet()) w->scene().JointChanged(this);
}

void Joint::SetConnectedBody(Rigidbody* body) {
    connectedBody_ = body;
    Changed();
}

void Joint::SetAnchor(const Vec3& a) {
    anchor_ = a;
    Changed();
}

void Joint::SetAxis(const Vec3& a) {
    axis_ = a;
    Changed();
}

void Joint::SetEnableCollision(bool enable) {
    enableCollision_ = enable;
    Changed();
}

} // namespace engine
