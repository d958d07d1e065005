/*
 * Checks a code-driven step with a ray before it is taken. The start and enable hooks record the
 * current position, the rigidbody's when there is one. Each check measures the step from there,
 * casts that length along the walker's forward, and then accepts the step, tells a crossed trigger
 * about it, or raises the blocking event.
 */
#include "foundation/PreventPassingThrough3D.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

using namespace engine;

Vec3 PreventPassingThrough3D::CurrentPosition() const {
    return _rigidbody ? _rigidbody->position() : transform()->position();
}

void PreventPassingThrough3D::Start() { Initialization(); }

void PreventPassingThrough3D::Initialization() {
    _rigidbody = Ref<Rigidbody>(gameObject()->GetComponent<Rigidbody>());
    _collider = Ref<Collider>(gameObject()->GetComponent<Collider>());
    _positionLastFrame = CurrentPosition();
    if (!_collider) return;
    const Vec3 half = _collider->bounds().extents();
    float s = std::min({half.x, half.y, half.z});
    _smallestBoundsWidth = s;
    _squaredBoundsWidth = s * s;
    _adjustedSmallestBoundsWidth = s * (1.0f - SkinWidth);
}

void PreventPassingThrough3D::OnEnable() {
    Node::OnEnable();
    // An object moved while disabled would otherwise be measured from its old place, making the
    // first step far too long.
    _positionLastFrame = CurrentPosition();
}

bool PreventPassingThrough3D::CheckCanThrough(const Vec3& position) {
    _lastMovement = position - _positionLastFrame;
    _lastMovementSquared = glm::dot(_lastMovement, _lastMovement);
    float m = std::sqrt(_lastMovementSquared);
    RaycastHit hit;
    // A step of 0.5 with the default skin of 0.1 casts 0.6.
    if (!Physics::Raycast(_positionLastFrame, transform()->forward(), hit, m + SkinWidth, ObstaclesLayerMask,
                          QueryTriggerInteraction::Collide)) {
        _positionLastFrame = position;
        return true;
    }
    if (!hit.collider) return true;
    if (hit.collider->isTrigger()) {
        receivers_.clear();
        hit.collider->gameObject()->GetComponents<Behaviour>(receivers_);
        for (Behaviour* b : receivers_) b->OnTriggerEnter(_collider.get());
        _positionLastFrame = position;
        return true;
    }
    // The last position is left alone on refusal, so the next check starts from the same standing
    // point.
    PreventedCollision3D.Invoke(hit);
    return false;
}
