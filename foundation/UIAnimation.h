#pragma once
#include "engine/core/Behaviour.h"
#include "engine/tween/Easing.h"

/// Pops a panel in and out by its scale, in unscaled time so it plays under a paused game.
class UIAnimation : public engine::Behaviour {
public:
    /// Animate the first child instead of the object itself.
    bool isChild = false;
    /// Seconds, unscaled.
    float duration = 0.5f;
    engine::Ease easeShow = engine::Ease::OutBack;
    engine::Ease easeHide = engine::Ease::InOutQuad;

    /// Activates the object and grows the target from 0 to 1. A child target's running tweens are
    /// killed first; the object's own are not.
    void Show();
    /// Shrinks the target from its current scale to 0, then deactivates the object.
    void Hide();

private:
    /// The first child when isChild (null when there is none), else this transform.
    engine::Transform* Target() const;
};
