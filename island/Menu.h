#pragma once
#include "foundation/Screen.h"

namespace engine {
class Button;
}
class Build;
class FollowCharacterCamera;

namespace Nimbrel::Application::Screens {

/// The island's own screen: the bottom bar with the build and back buttons.
class Menu : public Nimbrel::Scripts::Application::Screen {
public:
    static constexpr const char* kBackPlacement = "back_from_build";

    engine::Ref<engine::Button> buttonBuild;
    engine::Ref<engine::Button> buttonBack;
    /// Bar and buttons hidden while the build screen is up.
    engine::Ref<engine::GameObject> bottomBar;
    engine::Ref<Build> buildPopup;
    engine::Ref<FollowCharacterCamera> camera;

    void OnBuildButtonClicked();
    void OnCloseBuildPopup();
    /// Interstitial, fade out, back to the fights.
    void OnBackButtonClicked();

protected:
    void Start() override;

private:
    bool leaving_ = false;
};

} // namespace Nimbrel::Application::Screens
