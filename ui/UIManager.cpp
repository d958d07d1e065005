#include "ui/UIManager.h"

#include "collection/RescuePetPanel.h"
#include "engine/platform/Prefs.h"

#include "battle/fighters/Character.h"
#include "battle/match/MatchScreens.h"

#include "ui/MenuController.h"

#include "battle/levels/LevelData.h"
#include "ui/LosePanel.h"
#include "battle/match/Slow.h"
#include "ui/WinPanel.h"
#include "foundation/SoundManager.h"
#include "foundation/SoundTable.h"
#include "persistence/DataController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <string>

using namespace engine;
using Ostra::Common::SoundManager;

namespace {

// A freeze is a slow-down at scale 0 long enough never to run out (seconds of game time, which
// do not pass at scale 0 anyway).
constexpr float kFreezeSeconds = 1e13f;

void Freeze() {
    if (Slow::Manager) Slow::Manager->SlowDown(kFreezeSeconds, 0.0f);
    else Time::SetTimeScale(0.0f); // a scene without the slow-motion owner still stops
}

void Unfreeze() {
    if (Slow::Manager) Slow::Manager->SlowDown(0.0f, 1.0f);
    Time::SetTimeScale(1.0f);
}

void SetActive(const Ref<GameObject>& go, bool v) {
    if (go) go->SetActive(v);
}

void Play(AudioClipPtr Ostra::Common::SoundTable::*clip) {
    SoundManager* sound = SoundManager::Instance();
    if (auto* table = sound->SoundTable()) sound->PlayOneShot(table->*clip);
}

} // namespace

void UIManager::Awake() {
    Manager = this;
    // The match and the hero reach the HUD through these; each goes to the HUD of the moment.
    MatchScreens::showWin = [] { if (Manager) Manager->ShowWin(); };
    MatchScreens::showFail = [] { if (Manager) Manager->ShowFail(); };
    MatchScreens::showTutorials = [] { if (Manager) Manager->ShowTutorials(); };
    MatchScreens::showJoystick = [] { if (Manager) Manager->ShowJoystick(); };
    MatchScreens::showTutorialWeapon = [] { if (Manager) Manager->ShowTutorialWeapon(); };
    Character::heroJoystick = []() -> Joystick* { return Manager ? Manager->GetJoystick() : nullptr; };
    if (!levelData) levelData = Resources::Load<LevelData>("Level Data");
}

void UIManager::Start() {
    if (joystick) joystick->gameObject()->SetActive(false);
    if (levelLabel) levelLabel->SetText("Level " + std::to_string(DataController::CurrentLevelDisplay() + 1));
    // The main menu shows its own level label; the fight's labels come with the stick.
    const MenuController* menu = MenuController::Manager.get();
    if (menu && menu->gameObject()->activeInHierarchy()) SetLabelsActive(false);
    if (DataController::CurrentLevelDisplay() != 3) ShowRate();
}

bool UIManager::RateDue(int display) {
    return display >= 7 && display % 5 == 0 && !Prefs::HasKey("Rate") && Prefs::GetInt("Level_Rate_Showed", 0) != display;
}

void UIManager::ShowRate() {
    const int display = DataController::CurrentLevelDisplay();
    if (!RateDue(display)) return;
    // Once per milestone (10, 15, 20 ...), until the player rates.
    Prefs::SetInt("Level_Rate_Showed", display);
    if (ratePanel) ratePanel->SetActive(true);
}

void UIManager::SetLabelsActive(bool active) {
    if (levelLabel) levelLabel->gameObject()->SetActive(active);
    if (enemyLeft) enemyLeft->gameObject()->SetActive(active);
}

void UIManager::OnDestroy() {
    if (Manager.get() == this) Manager = nullptr;
}

int UIManager::CurrentRow() const {
    if (!levelData || levelData->Length() == 0) {
        Log::Error("UIManager: no level table; the result panel offers 0 coins");
        return -1;
    }
    return std::clamp(DataController::CurrentLevelDisplay(), 0, levelData->Length() - 1);
}

void UIManager::ShowWin() {
    HideUIPlay();
    const int row = CurrentRow();
    if (winPanel) winPanel->Show(row < 0 ? 0 : (*levelData)[row].Reward);
    else Log::Warning("UIManager::ShowWin: no win panel");
    Play(&Ostra::Common::SoundTable::win);
}

void UIManager::ShowFail() {
    Play(&Ostra::Common::SoundTable::levelFail);
    HideUIPlay();
    const int row = CurrentRow();
    if (losePanel) losePanel->Show(row < 0 ? 0 : (*levelData)[row].FailReward);
    else Log::Warning("UIManager::ShowFail: no lose panel");
}

void UIManager::ShowTutorials() {
    Freeze();
    SetActive(panelTutorials, true);
}

void UIManager::HideTutorials() {
    DataController::SetIsShowTutorials(true);
    Unfreeze();
    SetActive(panelTutorials, false);
}

void UIManager::ShowTutorialWeapon() {
    DataController::SetIsShowTutorialWeapon(true);
    Freeze();
    SetActive(panelTutorialWeapon, true);
}

void UIManager::HideTutorialWeapon() {
    // The panel's own tap handler hides it; this only lets the game run again.
    Unfreeze();
}

void UIManager::ShowJoystick() {
    if (joystick) joystick->gameObject()->SetActive(true);
    SetLabelsActive(true);
    SetActive(coinCounter, false);
}

void UIManager::HideUIPlay() {
    SetLabelsActive(false);
    SetActive(coinCounter, true); // before a panel pays, so its coins fly to a visible counter
}

void UIManager::ShowRescuePet(std::function<void(bool)> onClaim, AnimalData* data) {
    if (rescuePet) rescuePet->Show(std::move(onClaim), data);
}
