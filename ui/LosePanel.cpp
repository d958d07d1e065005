/*
 * Opens the lose panel, remembers which level was lost and wires the two ways out, both guarded by
 * BeginLeaving so that a refused click does nothing.
 */
#include "ui/LosePanel.h"

#include "battle/levels/LevelEvent.h"
#include "persistence/DataController.h"

#include "engine/ui/Button.h"

using namespace engine;

void LosePanel::Show(int coin) {
    // One lost level is remembered: losses at 4 and 4 raise the flag, 4, 5, 4 do not.
    const int shown = DataController::CurrentLevelDisplay();
    // The same shown level lost twice in this run: the next menu offers the gifts.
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
        // The reward is captured by value because the click comes after Show has returned.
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
