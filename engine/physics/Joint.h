#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

/// Joins the Rigidbody on this object to `connectedBody` (or to the world when none) at `anchor`.
/// The joint is set up from the bodies' poses at the step after it is enabled and holds them in that
/// relation; it goes away while either body is out of the world (disabled or destroyed).
class Joint : public Behaviour {
public:
    enum class Kind : uint8_t { Hinge, Character };

    Joint() = default;
    Joint(const Joint& other);
    ~Joint() override;

    virtual Kind kind() const = 0;
    Rigidbody* connectedBody() const { return connectedBody_.get(); }
    void SetConnectedBody(Rigidbody* body);
    /// Anchor in this object's local space.
    const Vec3& anchor() const { return anchor_; }
    void SetAnchor(const Vec3& a);
    /// Main axis in this object's local space (hinge axis, twist axis).
    const Vec3& axis() const { return axis_; }
    void SetAxis(const Vec3& a);
    /// Whether the joined bodies still collide with each other (off by default).
    bool enableCollision() const { return enableCollision_; }
    void SetEnableCollision(bool enable);
    /// True while the joint holds in the physics world.
    bool isActive() const { return constraint_ != nullptr; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    /// Subclasses call this after changing a limit.
    void Changed();

private:
    friend class PhysicsScene;
    Ref<Rigidbody> connectedBody_;
    Vec3 anchor_{0.0f};
    Vec3 axis_{1.0f, 0.0f, 0.0f};
    bool enableCollision_ = false;
    // Owned by the physics scene.
    void* constraint_ = nullptr;
    bool registered_ = false;
    bool dirty_ = false;
};

} // namespace engine
