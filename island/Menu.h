#pragma once
#include "foundation/Screen.h"

namespace engine {
class Button;
class Joystick;
} // namespace engine
class Build;
class FollowCharacterCamera;
class FoodData;
class PetFoodPopup;

namespace Nimbrel::Application::Screens {

/// The island's own screen: the bottom bar with the build and back buttons.
class Menu : public Nimbrel::Scripts::Application::Screen {
public:
    static constexpr const char* kBackPlacement = "back_from_build";
    /// 1 once the first build press with four or more animals showed the build tutorial.
    static constexpr const char* kTutorialKey = "Show_Tutorial_Max_Point";
    static constexpr int kTutorialAnimals = 4;
    /// The build tutorial, drawn by the screens above the island (content sets it): called at the
    /// start while it is owed, to point at BUILD, and on the first press with the build screen
    /// open, to point at a purchase. Unset: no tutorial, the build screen opens as always.
    static inline void (*showTutorial)(Menu& menu, bool buildOpen) = nullptr;

    engine::Ref<engine::Button> buttonBuild;
    engine::Ref<engine::Button> buttonBack;
    /// Bar and buttons hidden while the build screen is up.
    engine::Ref<engine::GameObject> bottomBar;
    engine::Ref<Build> buildPopup;
    engine::Ref<FollowCharacterCamera> camera;
    engine::Ref<engine::Button> buttonPetFood;
    engine::Ref<PetFoodPopup> petFoodPopup;
    /// The hunger bar (hidden under the build screen).
    engine::Ref<engine::GameObject> hungerBar;
    /// The keeper's stick: it leaves the keys to the screens while a popup is up.
    engine::Ref<engine::Joystick> stick;

    void OnBuildButtonClicked();
    void OnCloseBuildPopup();
    /// Interstitial, fade out, back to the fights.
    void OnBackButtonClicked();
    void OnPetFoodButtonClicked();
    void OnClosePetFoodPopup();
    void OnFoodBought(FoodData* food);
    /// Not shown yet and four or more animals owned.
    static bool TutorialOwed();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    bool leaving_ = false;
};

} // namespace Nimbrel::Application::Screens
