#pragma once
#include "engine/core/Component.h"

#include <string_view>
#include <vector>

namespace engine {

enum class Space { World, Self };

/// Position, rotation and scale in a parent hierarchy. World values are derived from the local
/// ones and cached until something above changes. Units: world units and degrees.
class Transform final : public Component {
public:
    Transform() = default;
    /// A copy starts detached; Instantiate links it into the copied hierarchy.
    Transform(const Transform& other);
    ~Transform() override = default;

    Vec3 position() const;
    void SetPosition(const Vec3& world);
    const Vec3& localPosition() const { return localPosition_; }
    void SetLocalPosition(const Vec3& p);
    Quat rotation() const;
    void SetRotation(const Quat& world);
    const Quat& localRotation() const { return localRotation_; }
    void SetLocalRotation(const Quat& q);
    Vec3 eulerAngles() const;
    void SetEulerAngles(const Vec3& degrees);
    Vec3 localEulerAngles() const;
    void SetLocalEulerAngles(const Vec3& degrees);
    const Vec3& localScale() const { return localScale_; }
    void SetLocalScale(const Vec3& s);
    /// World scale, ignoring skew.
    Vec3 lossyScale() const;
    void SetPositionAndRotation(const Vec3& position, const Quat& rotation);

    Vec3 forward() const;
    Vec3 right() const;
    Vec3 up() const;
    /// Turns the transform so its forward (+z) is `dir` (world).
    void SetForward(const Vec3& dir);

    const Mat4& localToWorldMatrix() const;
    Mat4 worldToLocalMatrix() const;
    Vec3 TransformPoint(const Vec3& p) const;
    Vec3 InverseTransformPoint(const Vec3& p) const;
    Vec3 TransformDirection(const Vec3& d) const;
    Vec3 InverseTransformDirection(const Vec3& d) const;
    Vec3 TransformVector(const Vec3& v) const;
    Vec3 InverseTransformVector(const Vec3& v) const;

    void Translate(const Vec3& delta, Space relativeTo = Space::Self);
    void Rotate(const Vec3& eulerDegrees, Space relativeTo = Space::Self);
    void Rotate(const Vec3& axis, float degrees, Space relativeTo = Space::Self);
    void RotateAround(const Vec3& point, const Vec3& axis, float degrees);
    void LookAt(const Vec3& worldPoint, const Vec3& worldUp = Vec3(0, 1, 0));
    void LookAt(const Transform* target, const Vec3& worldUp = Vec3(0, 1, 0));

    Transform* parent() const { return parent_; }
    Transform* root() const;
    /// Reparents; a null parent makes the object a root of its scene. Parenting to itself or a
    /// descendant is refused with an error.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const { return children_; }
    /// Direct child by name, or a path of names separated by '/'.
    Transform* Find(std::string_view path) const;
    /// Depth-first search of every descendant by name.
    Transform* FindDeep(std::string_view name) const;
    bool IsChildOf(const Transform* ancestor) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    void DetachChildren();

    /// Set by every change of this transform or an ancestor; cleared by whoever consumes it.
    bool hasChanged = true;
    /// Increments on every change of this transform or an ancestor.
    uint32_t version() const { return version_; }

private:
    friend class GameObject;
    friend class Lifecycle;
    void MarkDirty();
    void RemoveChild(Transform* child);

    Vec3 localPosition_{0.0f};
    Quat localRotation_{QuatIdentity};
    Vec3 localScale_{1.0f};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    mutable Mat4 localToWorld_{1.0f};
    mutable Quat worldRotation_{QuatIdentity};
    mutable bool dirty_ = true;
    uint32_t version_ = 0;
};

} // namespace engine
