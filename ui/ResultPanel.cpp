/*
 * Common steps for the panels that end a level: labels, coin payment, the outfit bar and the way
 * out. PayCoins and LeaveLevel do not check for repeats themselves, so a panel must ask
 * BeginLeaving first and stop when it returns false.
 */
#include "ui/ResultPanel.h"

#include "progression/CoinHolder.h"
#include "battle/levels/LevelManager.h"
#include "foundation/Text.h"
#include "persistence/DataController.h"
#include "progression/OutfitManager.h"
#include "services/AdManager.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweening.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <string>

using namespace engine;
using Nimbrel::Application::Manager::OutfitManager;

void ResultPanel::WriteLabels(int coin) {
    // The display level counts from 0, so a stored 0 reads "Level 1".
    if (level) level->SetText("Level " + std::to_string(DataController::CurrentLevelDisplay() + 1));
    if (coinText) coinText->SetText("<sprite=0> " + std::to_string(coin));
    if (card) {
        // The small scale is set before the tween starts, since the tween runs from the current
        // scale; OutBack overshoots full size slightly and then settles.
        card->SetLocalScale(Vec3(kPopFrom));
        DOScale(card.get(), Vec3(1.0f), kPopSeconds).SetEase(Ease::OutBack);
    }
}

void ResultPanel::PayCoins(int coin) {
    if (CoinHolder::Instance) CoinHolder::Instance->AddCoin(coin);
    else CoinHolder::SetCoin(CoinHolder::Coin() + coin);
}

void ResultPanel::LeaveLevel(bool same) {
    if (!LevelManager::Manager) {
        Log::Warning("[ResultPanel] no LevelManager in the scene");
        return;
    }
    if (same) LevelManager::Manager->Load();
    else LevelManager::Manager->Next();
}

void ResultPanel::ShowProgress(float value) {
    // The cast drops the fraction, so 59.9 is shown as 59.
    if (outfitProgressText) outfitProgressText->SetData(std::vector<int>{static_cast<int>(value)});
}

void ResultPanel::RunProgress(float step) {
    const float p = OutfitManager::currentProgress();
    // The step must already be included in the stored progress: at 60 with a step of 20 the number
    // runs from 40 to 60 and the fill from 0.4 to 0.6.
    const float from = p - step;
    ShowProgress(from);
    if (outfitProgressImage) {
        outfitProgressImage->SetFillAmount(from / 100.0f);
        DOFillAmount(outfitProgressImage.get(), p / 100.0f, kProgressSeconds).SetEase(Ease::Linear);
    }
    // The callbacks capture this, so the tween is linked to the panel and ends with it.
    Tweens::Virtual::Float(from, p, kProgressSeconds, [this](float v) { ShowProgress(v); })
        .SetEase(Ease::Linear)
        .SetLink(this)
        .OnComplete([this] {
            // Progress is read again here, not taken from p, so a change made during the run
            // counts.
            if (OutfitManager::currentProgress() < 100.0f) return;
            // A full bar is spent only on an offer (or when nothing is left to offer); without the
            // offer popup it stays full for the next panel that has one.
            if (!openNewOutfit) {
                Log::Warning("[ResultPanel] outfit bar full but no offer popup; kept at 100");
                return;
            }
            // The result is not used: the bar goes back to 0 whether or not an outfit was left to
            // offer.
            openNewOutfit();
            OutfitManager::SetCurrentProgress(0.0f);
        });
}

bool ResultPanel::BeginLeaving() {
    if (leaving_) return false;
    leaving_ = true;
    return true;
}

void ResultPanel::ShowInterstitialAfterFirstLevel(const char* placement) {
    // A display level of 0 is the first level and shows nothing; a missing AdManager is skipped
    // too.
    if (AdManager* ads = AdManager::Instance(); ads && DataController::CurrentLevelDisplay() > 0)
        ads->ShowInterstitial(placement, nullptr);
}
