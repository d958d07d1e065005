#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <string>

namespace engine {
class Camera;
class Image;
class Text;
} // namespace engine

/// The health bar over a fighter, on a world-space canvas. `fill` drops to the new health at once
/// and `previewFill` behind it follows over 0.5 s, showing the chunk just lost. The bar keeps the
/// world rotation Euler (50, 0, 0), facing the arena camera whatever the fighter's turn.
class HealthyBar : public engine::Behaviour {
public:
    static constexpr float kPreviewSeconds = 0.5f;
    /// World rotation of every bar, degrees (the arena camera's pitch).
    static constexpr float kFacingPitch = 50.0f;

    engine::Ref<engine::Image> fill;
    engine::Ref<engine::Image> previewFill;
    engine::Ref<engine::Text> text;
    /// Internal health units.
    float max = 0.0f;
    float current = 0.0f;
    /// The main camera, taken at start.
    engine::Ref<engine::Camera> cam;

    /// Full bar of `max` internal units.
    virtual void Init(float max);
    /// Shows `heal` internal units: the fill at once, the preview over kPreviewSeconds.
    void UpdateHealth(float heal);
    /// `current` times BattleSettings::healthPercent, rounded to a whole number (halves away from 0).
    std::string HealToString() const;

protected:
    void Start() override;
    /// After the fighters turned and moved this frame.
    void LateUpdate() override;

private:
    float Ratio(float heal) const;
};
