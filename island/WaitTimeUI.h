#pragma once
#include "foundation/Entity.h"

namespace engine {
class Image;
class Text;
} // namespace engine

/// The floating build timer over a map object: the level's full build time and a filling bar,
/// turned every frame to face the way the camera looks.
class WaitTimeUI : public Nimbrel::Scripts::Application::Entity {
public:
    static constexpr const char* kPrefabPath = "Prefabs/wait.time.ui";
    engine::Ref<engine::Transform> camera;
    engine::Ref<engine::Text> timeText;
    engine::Ref<engine::Image> fill;

    /// "1:30" for 90 s, "45s" under a minute.
    static std::string FormatSeconds(int seconds);
    void SetTime(int seconds);
    void SetProgress(float progress) override;

protected:
    void OnEnable() override;
    void LateUpdate() override;
};
