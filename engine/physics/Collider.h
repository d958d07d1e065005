#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Bounds.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/ShapeGeometry.h"

namespace engine {

class Rigidbody;

/// Base of the box, sphere and capsule colliders. An enabled collider on an active object takes
/// part in physics from the next step (or query). Solid colliders under a Rigidbody form that
/// body's shape (several make a compound); a collider without a body in its parents is static.
/// Triggers never push anything; they report OnTriggerEnter/Exit instead. Sizes scale with the
/// transform's lossy scale. Moving a collider relative to its body takes effect when it is
/// re-enabled (the body's shape is rebuilt then).
///
/// Contact calls come after each physics step, to every behaviour (enabled or not) on the
/// collider's object and on its body's object. A pair needs a body on at least one side, and two
/// colliders of one body never touch. Disabling, deactivating or destroying a collider ends its
/// contacts at once with exit calls (but not while a scene unloads); enabling it again with the
/// overlap still there gives a new enter at the next step.
class Collider : public Behaviour {
public:
    Collider() = default;
    /// Copies the settings; the copy registers on its own when it is enabled.
    Collider(const Collider& other);
    ~Collider() override;

    bool isTrigger() const { return isTrigger_; }
    /// Switching changes the kind of contact: current touches end (exit calls) and start again.
    void SetIsTrigger(bool trigger);
    /// Shape centre in the collider's local space (scaled with the transform).
    const Vec3& center() const { return center_; }
    void SetCenter(const Vec3& c);
    const PhysicMaterial& material() const { return material_; }
    void SetMaterial(const PhysicMaterial& m);

    /// The body this collider belongs to, or null for a static collider.
    Rigidbody* attachedRigidbody() const;
    /// World-space box around the collider at its transform's current pose.
    Bounds bounds() const;
    /// Nearest point of the collider to `position` (the position itself when inside).
    Vec3 ClosestPoint(const Vec3& position) const;
    /// Casts a ray against this collider alone, whatever its layer or trigger flag.
    bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance) const;

    /// The shape at the transform's current pose.
    WorldShape worldShape() const;
    /// Where the shape's frame sits in the world now (position includes the scaled centre).
    void Frame(Vec3& position, Quat& rotation, Vec3& lossyScale) const;
    /// The shape in its own frame for a given transform scale.
    virtual ShapeDims Dims(const Vec3& lossyScale) const = 0;

protected:
    void OnEnable() override;
    void OnDisable() override;
    /// Subclasses call this after a size changes.
    void ShapeChanged();
    /// False (and logged) when a size is negative or not a number.
    bool ValidSize(float value, const char* what) const;

private:
    friend class PhysicsScene;
    bool isTrigger_ = false;
    Vec3 center_{0.0f};
    PhysicMaterial material_;
    // Registration, owned by the physics scene.
    int id_ = -1;
    int proxy_ = -1;
    int slot_ = -1;
    bool pending_ = false;
    Rigidbody* attached_ = nullptr;
};

} // namespace engine
