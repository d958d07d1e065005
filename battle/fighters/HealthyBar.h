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
    /// Where the bar sits unlifted, in its fighter's local units, and the lift it shows now
    /// (world units up the facing plane) to clear the bars of fighters standing close.
    engine::Vec3 anchor{0.0f};
    float lift = 0.0f;
    /// The bar's drawn extent in canvas units round its pivot (the shield's icon included).
    engine::Vec2 boundsMin{0.0f}, boundsMax{0.0f};

    /// Full bar of `max` internal units.
    virtual void Init(float max);
    /// Shows `heal` internal units: the fill at once, the preview over kPreviewSeconds.
    void UpdateHealth(float heal);
    /// `current` times BattleSettings::healthPercent, rounded to a whole number (halves away from 0).
    std::string HealToString() const;
    /// Takes the bar's place under its fighter as `anchor` and measures its extent.
    void Place(const engine::Vec3& localAnchor);
    /// Shows the bar `up` world units up its facing plane from the anchor.
    void SetLift(float up);
    /// The plane the bars face: x to the screen's right, y up the screen.
    static engine::Vec3 PlaneRight() { return {1.0f, 0.0f, 0.0f}; }
    static engine::Vec3 PlaneUp();

protected:
    void Start() override;
    /// After the fighters turned and moved this frame.
    void LateUpdate() override;

private:
    float Ratio(float heal) const;
};
