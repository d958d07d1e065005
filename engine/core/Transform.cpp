/*
 * Stores local position, rotation and scale and derives world values from them on demand. A setter
 * writes the local value, converting through the parent when given a world value, and calls
 * MarkDirty, which passes the change down to the children. The next world read rebuilds the cached
 * matrix and rotation up through the parent chain. Hierarchy changes keep the parent link, the
 * parent's child list and the scene's root list in step, so an object is listed either under its
 * parent or among the roots.
 */
#include "engine/core/Transform.h"

#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Scene.h"

#include <glm/gtc/matrix_transform.hpp>

namespace engine {

// Parent, children, version and cache keep their defaults. Since dirty_ starts true, the first
// world read is built from the copied local values.
Transform::Transform(const Transform& other)
    : Component(other), localPosition_(other.localPosition_), localRotation_(other.localRotation_),
      localScale_(other.localScale_) {}

void Transform::MarkDirty() {
    ++version_;
    hasChanged = true;
    // A clean transform has clean ancestors, so a dirty one already has dirty descendants.
    if (dirty_) return;
    dirty_ = true;
    for (Transform* c : children_) c->MarkDirty();
}

// Rebuilds the cache only when dirty. Asking the parent first cleans the chain above before dirty_
// is cleared here, which is what lets MarkDirty stop at a transform that is already dirty. The
// reference returned is to the cache itself, so its contents change with a later rebuild.
const Mat4& Transform::localToWorldMatrix() const {
    if (dirty_) {
        // Scale applies first, then rotation, then translation: with scale 2, no rotation and
        // position (1,0,0), the local point (1,0,0) lands at (3,0,0).
        Mat4 local = glm::translate(Mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                     glm::scale(Mat4(1.0f), localScale_);
        if (parent_) {
            localToWorld_ = parent_->localToWorldMatrix() * local;
            // Composed from quaternions rather than taken out of the matrix, so scale and skew
            // stay out of the rotation.
            worldRotation_ = parent_->rotation() * localRotation_;
        } else {
            localToWorld_ = local;
            worldRotation_ = localRotation_;
        }
        dirty_ = false;
    }
    return localToWorld_;
}

Mat4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

Vec3 Transform::position() const { return Vec3(localToWorldMatrix()[3]); }

void Transform::SetPosition(const Vec3& world) {
    localPosition_ = parent_ ? Vec3(parent_->worldToLocalMatrix() * Vec4(world, 1.0f)) : world;
    MarkDirty();
}

void Transform::SetLocalPosition(const Vec3& p) {
    localPosition_ = p;
    MarkDirty();
}

Quat Transform::rotation() const {
    // Called for its side effect: it refreshes worldRotation_ if the cache is dirty.
    localToWorldMatrix();
    return worldRotation_;
}

void Transform::SetRotation(const Quat& world) {
    // Takes the parent's turn out of the world one: under a parent turned 30 degrees about y, a
    // world turn of 90 is stored as 60. Normalizing stops rounding errors from building up over
    // repeated turns.
    localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * world : world);
    MarkDirty();
}

void Transform::SetLocalRotation(const Quat& q) {
    localRotation_ = glm::normalize(q);
    MarkDirty();
}

Vec3 Transform::eulerAngles() const { return Quaternion::EulerAngles(rotation()); }
void Transform::SetEulerAngles(const Vec3& d) { SetRotation(Quaternion::Euler(d)); }
Vec3 Transform::localEulerAngles() const { return Quaternion::EulerAngles(localRotation_); }
void Transform::SetLocalEulerAngles(const Vec3& d) { SetLocalRotation(Quaternion::Euler(d)); }

void Transform::SetLocalScale(const Vec3& s) {
    localScale_ = s;
    MarkDirty();
}

// Multiplies the scales axis by axis up the chain, without caching: a parent of 2 and a local 3
// give 6.
Vec3 Transform::lossyScale() const { return parent_ ? parent_->lossyScale() * localScale_ : localScale_; }

void Transform::SetPositionAndRotation(const Vec3& p, const Quat& r) {
    SetRotation(r);
    SetPosition(p);
}

Vec3 Transform::forward() const { return rotation() * Vec3(0, 0, 1); }
Vec3 Transform::right() const { return rotation() * Vec3(1, 0, 0); }
Vec3 Transform::up() const { return rotation() * Vec3(0, 1, 0); }
void Transform::SetForward(const Vec3& dir) { SetRotation(Quaternion::LookRotation(dir)); }

Vec3 Transform::TransformPoint(const Vec3& p) const { return Vec3(localToWorldMatrix() * Vec4(p, 1.0f)); }
Vec3 Transform::InverseTransformPoint(const Vec3& p) const { return Vec3(worldToLocalMatrix() * Vec4(p, 1.0f)); }
Vec3 Transform::TransformDirection(const Vec3& d) const { return rotation() * d; }
Vec3 Transform::InverseTransformDirection(const Vec3& d) const { return glm::inverse(rotation()) * d; }
// With w = 0 the translation drops out but scale still applies, unlike TransformDirection, which
// only rotates.
Vec3 Transform::TransformVector(const Vec3& v) const { return Vec3(localToWorldMatrix() * Vec4(v, 0.0f)); }
Vec3 Transform::InverseTransformVector(const Vec3& v) const { return Vec3(worldToLocalMatrix() * Vec4(v, 0.0f)); }

void Transform::Translate(const Vec3& delta, Space space) {
    // Self moves along the transform's own axes in world units; its scale does not stretch the
    // step.
    SetPosition(position() + (space == Space::Self ? TransformDirection(delta) : delta));
}

void Transform::Rotate(const Vec3& euler, Space space) {
    Quat q = Quaternion::Euler(euler);
    // Multiplying on the right turns about the transform's own axes; the world case multiplies on
    // the left to turn about the world's.
    if (space == Space::Self) SetLocalRotation(localRotation_ * q);
    else SetRotation(q * rotation());
}

void Transform::Rotate(const Vec3& axis, float degrees, Space space) {
    if (space == Space::Self) SetLocalRotation(localRotation_ * Quaternion::AngleAxis(degrees, axis));
    else SetRotation(Quaternion::AngleAxis(degrees, axis) * rotation());
}

void Transform::RotateAround(const Vec3& point, const Vec3& axis, float degrees) {
    Quat q = Quaternion::AngleAxis(degrees, axis);
    // Swings the offset from the pivot: from (2,0,0) around (1,0,0) by 180 degrees about y, the
    // offset (1,0,0) becomes (-1,0,0) and the position (0,0,0).
    SetPosition(point + q * (position() - point));
    SetRotation(q * rotation());
}

void Transform::LookAt(const Vec3& worldPoint, const Vec3& worldUp) {
    Vec3 dir = worldPoint - position();
    // Closer than about 1e-6 units there is no usable direction, so the rotation stays as it is.
    if (glm::dot(dir, dir) < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(dir, worldUp));
}

void Transform::LookAt(const Transform* target, const Vec3& worldUp) {
    if (target) LookAt(target->position(), worldUp);
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->parent_) t = t->parent_;
    return const_cast<Transform*>(t);
}

// The walk starts at this transform, so it counts as its own child; SetParent relies on that to
// refuse itself. A null ancestor gives false.
bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == ancestor) return true;
    return false;
}

void Transform::RemoveChild(Transform* child) { std::erase(children_, child); }

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    if (parent && parent->IsChildOf(this)) {
        Log::Error("SetParent: \"{}\" cannot become a child of itself or of its own descendant", gameObject()->name());
        return;
    }
    // Read before relinking, because these values are derived through the old parent chain.
    Vec3 worldPos = position();
    Quat worldRot = rotation();
    Vec3 worldScale = lossyScale();
    GameObject* go = gameObject();
    if (parent_) parent_->RemoveChild(this);
    else go->scene()->RemoveRoot(go);
    parent_ = parent;
    if (parent_) {
        parent_->children_.push_back(this);
        GameObject::MoveToScene(go, parent_->gameObject()->scene());
    } else {
        go->scene()->AddRoot(go);
    }
    MarkDirty();
    if (worldPositionStays) {
        Vec3 ps = parent_ ? parent_->lossyScale() : Vec3(1.0f);
        SetRotation(worldRot);
        SetPosition(worldPos);
        // Divides out the new parent's scale: world 4 under a parent of 2 is stored as 2. A parent
        // axis of 0 stores 0 instead of dividing by zero.
        localScale_ = Vec3(ps.x != 0 ? worldScale.x / ps.x : 0, ps.y != 0 ? worldScale.y / ps.y : 0,
                           ps.z != 0 ? worldScale.z / ps.z : 0);
        MarkDirty();
    }
    Lifecycle::OnParentChanged(go);
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) {
        Log::Error("GetChild: index {} out of range for \"{}\" ({} children)", index, gameObject()->name(),
                   childCount());
        return nullptr;
    }
    return children_[index];
}

// Each segment takes the first child of that name and never backtracks: with two children "A" of
// which only the second holds "B", "A/B" gives null. An empty path also gives null.
Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view seg = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : cur->children_)
            if (c->gameObject()->name() == seg) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        cur = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return cur == this ? nullptr : const_cast<Transform*>(cur);
}

Transform* Transform::FindDeep(std::string_view name) const {
    for (Transform* c : children_) {
        if (c->gameObject()->name() == name) return c;
        if (Transform* t = c->FindDeep(name)) return t;
    }
    return nullptr;
}

int Transform::GetSiblingIndex() const {
    if (parent_) {
        auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
        return static_cast<int>(it - parent_->children_.begin());
    }
    const auto& roots = gameObject()->scene()->roots_;
    auto it = std::find(roots.begin(), roots.end(), gameObject());
    return it == roots.end() ? 0 : static_cast<int>(it - roots.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (parent_) {
        auto& list = parent_->children_;
        // Removed before clamping, so the index counts the list without this transform: moving a
        // to 1 in [a,b,c] leaves [b,c], then gives [b,a,c].
        std::erase(list, this);
        index = std::clamp(index, 0, static_cast<int>(list.size()));
        list.insert(list.begin() + index, this);
    } else {
        Scene* scene = gameObject()->scene();
        scene->RemoveRoot(gameObject());
        index = std::clamp(index, 0, static_cast<int>(scene->roots_.size()));
        scene->AddRoot(gameObject(), index);
    }
}

// Relies on SetSiblingIndex clamping the huge index to the end of the list.
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

// SetParent takes the child out of children_, so the loop shrinks the list until it is empty.
void Transform::DetachChildren() {
    while (!children_.empty()) children_.back()->SetParent(nullptr, true);
}

} // namespace engine
