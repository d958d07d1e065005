/*
 * Links a collider's settings to the physics scene and answers geometric queries about it.
 * Enabling registers it and disabling removes it, while setters store a value first and then
 * notify the scene. The queries do not read the scene's registered shape: each rebuilds the world
 * shape from the current transform through Frame and Dims.
 */
#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/physics/Rigidbody.h"

#include <cmath>

namespace engine {

namespace {
PhysicsScene* ActiveScene() {
    PhysicsWorld* w = PhysicsWorld::TryGet();
    return w ? &w->scene() : nullptr;
}
} // namespace

// Registration fields keep their defaults, so the copy starts with id_ -1 instead of sharing the
// source's registration.
Collider::Collider(const Collider& other)
    : Behaviour(other), isTrigger_(other.isTrigger_), center_(other.center_), material_(other.material_) {}

Collider::~Collider() {
    if (id_ < 0) return;
    if (PhysicsScene* s = ActiveScene()) s->RemoveCollider(this, false);
}

void Collider::OnEnable() { PhysicsWorld::Get().scene().AddCollider(this); }

void Collider::OnDisable() {
    if (PhysicsScene* s = ActiveScene()) s->RemoveCollider(this);
}

void Collider::SetIsTrigger(bool trigger) {
    // Setting the same value again must not end current contacts.
    if (trigger == isTrigger_) return;
    isTrigger_ = trigger;
    if (PhysicsScene* s = ActiveScene()) s->ColliderTriggerChanged(this);
}

void Collider::SetCenter(const Vec3& c) {
    center_ = c;
    ShapeChanged();
}

void Collider::SetMaterial(const PhysicMaterial& m) {
    material_ = m;
    ShapeChanged();
}

void Collider::ShapeChanged() {
    if (PhysicsScene* s = ActiveScene()) s->ColliderShapeChanged(this);
}

bool Collider::ValidSize(float value, const char* what) const {
    // NaN fails the comparison and infinity fails isfinite; zero passes.
    if (value >= 0.0f && std::isfinite(value)) return true;
    Log::Error("collider on \"{}\": {} {} must be a size of zero or more", gameObject()->name(), what, value);
    return false;
}

Rigidbody* Collider::attachedRigidbody() const {
    // The cached body counts only once registration is complete; before that, the nearest
    // Rigidbody from this object upwards is looked up.
    if (id_ >= 0 && !pending_) return attached_;
    for (const Transform* t = transform(); t; t = t->parent())
        if (auto* rb = t->gameObject()->GetComponent<Rigidbody>()) return rb;
    return nullptr;
}

void Collider::Frame(Vec3& position, Quat& rotation, Vec3& lossyScale) const {
    const Transform* t = transform();
    lossyScale = t->lossyScale();
    rotation = t->rotation();
    // The centre is scaled, then rotated, then offset: centre (1, 0, 0) at scale 2 lies 2 units
    // along the rotated x axis.
    position = t->position() + rotation * (center_ * lossyScale);
}

WorldShape Collider::worldShape() const {
    Vec3 pos, scale;
    Quat rot;
    Frame(pos, rot, scale);
    return Dims(scale).Place(pos, glm::mat3_cast(rot));
}

Bounds Collider::bounds() const {
    Vec3 lo, hi;
    ShapeGeometry::Aabb(worldShape(), lo, hi);
    Bounds b;
    b.SetMinMax(lo, hi);
    return b;
}

Vec3 Collider::ClosestPoint(const Vec3& position) const { return ShapeGeometry::ClosestPoint(worldShape(), position); }

bool Collider::Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance) const {
    float len = glm::length(direction);
    // Written as a negated test so that a NaN length is refused along with a near-zero one.
    if (!(len > 1e-12f)) return false;
    ShapeHit h;
    // A ray is a sphere cast of radius 0; the direction is normalised, so its length does not
    // stretch maxDistance.
    if (!ShapeGeometry::SphereCast(worldShape(), origin, direction / len, 0.0f, maxDistance, h)) return false;
    hit.point = h.point;
    hit.normal = h.normal;
    hit.distance = h.distance;
    hit.collider = const_cast<Collider*>(this);
    hit.rigidbody = attachedRigidbody();
    hit.transform = hit.rigidbody ? hit.rigidbody->transform() : transform();
    return true;
}

} // namespace engine
