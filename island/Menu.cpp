/*
 * Runs the island's main screen, switching between the bottom bar, the build screen and the food
 * shop. Opening a popup hides the bar and takes the keyboard from the stick, and the matching
 * close method undoes both, so the two must stay in step. A food purchase closes the shop through
 * the event bus. Once the back button sets leaving_, no popup can be opened.
 */
#include "island/Menu.h"

#include "island/AnimalCreator.h"
#include "island/Build.h"
#include "island/CountdownManager.h"
#include "island/FollowCharacterCamera.h"
#include "island/FoodManager.h"
#include "island/PetFoodPopup.h"
#include "island/Tomb.h"

#include "foundation/Events.h"

#include "foundation/Transition.h"
#include "services/AdManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Joystick.h"

namespace Nimbrel::Application::Screens {

using FoodCallback = Nimbrel::BusEvent<FoodData*>::Callback;

void Menu::Awake() { Nimbrel::Events::FoodBought.Subscribe(FoodCallback::Bind(this, &Menu::OnFoodBought)); }

// Binds the same object and method as Awake, so that Unsubscribe can find the entry; a leftover
// one would call a destroyed menu.
void Menu::OnDestroy() { Nimbrel::Events::FoodBought.Unsubscribe(FoodCallback::Bind(this, &Menu::OnFoodBought)); }

void Menu::OnFoodBought(FoodData*) { OnClosePetFoodPopup(); }

void Menu::OnPetFoodButtonClicked() {
    if (!petFoodPopup || leaving_) return;
    if (bottomBar) bottomBar->SetActive(false);
    if (stick) stick->SetKeyboardControl(false);
    petFoodPopup->Show();
}

void Menu::OnClosePetFoodPopup() {
    if (petFoodPopup) petFoodPopup->Hide();
    if (bottomBar) bottomBar->SetActive(true);
    if (stick) stick->SetKeyboardControl(true);
}

void Menu::Start() {
    // The listeners hold a reference and test it before use, instead of relying on a bare this.
    engine::Ref<Menu> self = this;
    if (buttonBuild) buttonBuild->onClick.AddListener([self] {
        if (self) self->OnBuildButtonClicked();
    });
    if (buttonBack) buttonBack->onClick.AddListener([self] {
        if (self) self->OnBackButtonClicked();
    });
    if (buttonPetFood) buttonPetFood->onClick.AddListener([self] {
        if (self) self->OnPetFoodButtonClicked();
    });
    if (petFoodPopup) petFoodPopup->Hide();
    if (buildPopup) buildPopup->Init();
    // Comes after the popups are set up, and passes false because the build screen is not open
    // yet.
    if (showTutorial && TutorialOwed()) showTutorial(*this, false);
}

bool Menu::TutorialOwed() {
    // Three animals are too few, four are enough, and any saved value other than 0 ends it for
    // good.
    return engine::Prefs::GetInt(kTutorialKey, 0) == 0 && AnimalCreator::GetUnlockedAnimalQty() >= kTutorialAnimals;
}

void Menu::OnBuildButtonClicked() {
    if (!buildPopup || leaving_) return;
    // The first press with four animals: the tutorial comes over the build screen (it points at a
    // purchase, which must be on screen), once.
    const bool first = TutorialOwed();
    // Written only after TutorialOwed was read into first, because this write makes it return
    // false. The key is saved even when no showTutorial is set.
    if (first) engine::Prefs::SetInt(kTutorialKey, 1);
    if (bottomBar) bottomBar->SetActive(false);
    if (hungerBar) hungerBar->SetActive(false);
    if (stick) stick->SetKeyboardControl(false);
    buildPopup->Show();
    if (camera) camera->Prevew();
    CountdownManager::SetHasNewBuildingCanUnlock(false);
    if (first && showTutorial) showTutorial(*this, true);
}

void Menu::OnCloseBuildPopup() {
    if (buildPopup) buildPopup->Hide();
    if (bottomBar) bottomBar->SetActive(true);
    if (hungerBar) hungerBar->SetActive(true);
    if (stick) stick->SetKeyboardControl(true);
    if (camera) camera->Follow();
}

void Menu::OnBackButtonClicked() {
    if (leaving_) return;
    // Set once and not cleared in this class: a second press would ask for another ad and another
    // scene load.
    leaving_ = true;
    if (AdManager* ads = AdManager::Instance()) ads->ShowInterstitial(kBackPlacement, nullptr);
    // Started without waiting for the ad, which gets no callback. The lambda captures nothing and
    // uses only static calls, so it does not depend on this menu still existing. The hunger points
    // are saved before the scene is loaded.
    Transition::DoFade(1.0f, 1.0f, [] {
        // Every tomb cleared: the animals are back (fed) on the next visit.
        if (TombManager::IsClear() && FoodManager::HungerPoint() <= 0.0f)
            FoodManager::SetHungerPoint(FoodManager::MaxHungerPoint());
        engine::SceneManager::LoadScene("Gameplay");
        Transition::DoFade(0.0f, 1.0f, nullptr);
    });
}

} // namespace Nimbrel::Application::Screens
