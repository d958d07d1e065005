#pragma once
#include "island/CameraSettings.h"
#include "foundation/Entity.h"

namespace engine {
class Transform;
}

/// The island's camera: it trails the island hero along `direction` at `distance`, easing 5% of
/// the way each frame, and flies to the preview station while the build popup is open.
class FollowCharacterCamera : public Nimbrel::Scripts::Application::Entity {
public:
    static constexpr const char* kSettingsPath = "Settings/IslandCamera";
    /// The island hero (set by the island scene).
    engine::Ref<engine::Transform> idleCharacter;
    float distance = 0.0f;
    engine::Vec3 direction{0.0f, -1.0f, 0.0f};
    bool isFollow = false;
    /// Loaded from kSettingsPath on wake when the scene set none; defaults without the asset.
    CameraSettings cameraSettings;
    bool hasSettings = false;

    /// Stops following and flies to the preview pose in 0.5 s.
    void Prevew();
    /// Follows again, cancelling the flight.
    void Follow();

    /// Share of the remaining way covered each frame.
    static constexpr float kEase = 0.05f;
    /// Vertical field of view, degrees, for a 9:16 screen; narrower screens widen it.
    static constexpr float kPortraitFov = 33.75f;
    static constexpr float kPortraitAspect = 0.5625f;

protected:
    void Awake() override;
    void Start() override;
    void LateUpdate() override;
};
