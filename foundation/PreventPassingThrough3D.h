#pragma once
#include "foundation/Node.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/physics/RaycastHit.h"

#include <vector>

namespace engine {
class Collider;
class Rigidbody;
} // namespace engine

/// Anti-tunnelling for walkers moved by code: before a step, casts along the walker's forward
/// from where it last stood and refuses the step when a solid obstacle is in the way. Triggers on
/// the way are told the walker entered them.
class PreventPassingThrough3D : public Nimbrel::Node {
public:
    int ObstaclesLayerMask = ~0;
    /// Metres added to the cast.
    float SkinWidth = 0.1f;
    bool RepositionRigidbody = true;

    /// Raised instead of stepping when a solid obstacle blocks the way.
    engine::Event<const engine::RaycastHit&> PreventedCollision3D;

    /// May the walker step to `position` (world)? Records it as the last position when yes.
    virtual bool CheckCanThrough(const engine::Vec3& position);

protected:
    void Start() override;
    void OnEnable() override;
    virtual void Initialization();

    float _smallestBoundsWidth = 0.0f;
    float _adjustedSmallestBoundsWidth = 0.0f;
    float _squaredBoundsWidth = 0.0f;
    engine::Vec3 _positionLastFrame{0.0f};
    engine::Ref<engine::Rigidbody> _rigidbody;
    engine::Ref<engine::Collider> _collider;
    engine::Vec3 _lastMovement{0.0f};
    float _lastMovementSquared = 0.0f;

private:
    engine::Vec3 CurrentPosition() const;

    std::vector<engine::Behaviour*> receivers_; ///< reused for trigger notifications
};
