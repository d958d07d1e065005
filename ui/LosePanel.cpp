#include "ui/LosePanel.h"

#include "battle/levels/LevelEvent.h"
#include "persistence/DataController.h"

#include "engine/ui/Button.h"

using namespace engine;

void LosePanel::Show(int coin) {
    const int shown = DataController::CurrentLevelDisplay();
    // LoseLevel starts at 0 each run, so a first loss of the first level already counts as twice.
    if (DataController::LoseLevel == shown) DataController::ShowSpecialOfferNextLevel = true;
    else DataController::LoseLevel = shown;

    Activate();
    WriteLabels(coin);
    if (skip) {
        skip->onClick.AddListener([this] {
            if (!BeginLeaving()) return;
            SetChoicesInteractable(false);
            LeaveLevel(false);
        });
    }
    if (retry) {
        retry->onClick.AddListener([this, coin] {
            if (!BeginLeaving()) return;
            SetChoicesInteractable(false);
            ShowInterstitialAfterFirstLevel("retry");
            PayCoins(coin);
            LeaveLevel(true);
            LevelEvent::FailLevel(DataController::CurrentLevelDisplay());
        });
    }
    RunProgress(kProgressStep);
}

void LosePanel::SetChoicesInteractable(bool v) {
    if (skip) skip->SetInteractable(v);
    if (retry) retry->SetInteractable(v);
}
