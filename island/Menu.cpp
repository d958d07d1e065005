#include "island/Menu.h"

#include "island/Build.h"
#include "island/CountdownManager.h"
#include "island/FollowCharacterCamera.h"

#include "foundation/Transition.h"
#include "services/AdManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Button.h"

namespace Nimbrel::Application::Screens {

void Menu::Start() {
    engine::Ref<Menu> self = this;
    if (buttonBuild) buttonBuild->onClick.AddListener([self] {
        if (self) self->OnBuildButtonClicked();
    });
    if (buttonBack) buttonBack->onClick.AddListener([self] {
        if (self) self->OnBackButtonClicked();
    });
    if (buildPopup) buildPopup->Init();
}

void Menu::OnBuildButtonClicked() {
    if (!buildPopup || leaving_) return;
    if (bottomBar) bottomBar->SetActive(false);
    buildPopup->Show();
    if (camera) camera->Prevew();
    CountdownManager::SetHasNewBuildingCanUnlock(false);
}

void Menu::OnCloseBuildPopup() {
    if (buildPopup) buildPopup->Hide();
    if (bottomBar) bottomBar->SetActive(true);
    if (camera) camera->Follow();
}

void Menu::OnBackButtonClicked() {
    if (leaving_) return;
    leaving_ = true;
    if (AdManager* ads = AdManager::Instance()) ads->ShowInterstitial(kBackPlacement, nullptr);
    Transition::DoFade(1.0f, 1.0f, [] {
        engine::SceneManager::LoadScene("Gameplay");
        Transition::DoFade(0.0f, 1.0f, nullptr);
    });
}

} // namespace Nimbrel::Application::Screens
