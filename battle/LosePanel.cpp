/*
 * Opens the panel for a lost match: it records the loss, activates the panel, fills the labels,
 * wires the buttons and starts the progress.
 */
#include "battle/LosePanel.h"

#include "battle/LevelEvent.h"
#include "persistence/DataController.h"
#include "services/AdManager.h"

#include "engine/ui/Button.h"

using namespace engine;

void LosePanel::Show(int coin) {
    // Losses at displayed levels 3, 3 set the offer flag; 3, 4, 3 do not, since the 4 replaces the
    // stored 3.
    const int shown = DataController::CurrentLevelDisplay();
    // LoseLevel starts at 0 each run, so a first loss of the first level already counts as twice.
    if (DataController::LoseLevel == shown) DataController::ShowSpecialOfferNextLevel = true;
    else DataController::LoseLevel = shown;

    Activate();
    WriteLabels(coin);
    if (skip) {
        skip->onClick.AddListener(+[] { LeaveLevel(false); });
    }
    if (retry) {
        // `coin` is captured by value because the click comes after Show has returned.
        retry->onClick.AddListener([coin] {
            if (DataController::CurrentLevelDisplay() > 0) AdManager::Instance()->ShowInterstitial("retry", nullptr);
            PayCoins(coin);
            LeaveLevel(true);
            LevelEvent::FailLevel(DataController::CurrentLevelDisplay());
        });
    }
    RunProgress(kProgressStep);
}
