/*
 * Opens the win screen and wires its ways out: the next button on the first level, otherwise
 * no-thanks or the bonus video. Each of them asks BeginLeaving before it pays, and pays nothing
 * when the answer is false, so the coins and the level change stay tied together. The bonus route
 * is the slow one: it goes through OnBonus and finishes in the advertisement's callback.
 */
#include "ui/WinPanel.h"

#include "ui/BonusButton.h"
#include "progression/CoinHolder.h"
#include "foundation/SoundManager.h"
#include "foundation/SoundTable.h"
#include "persistence/DataController.h"
#include "services/AdManager.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweening.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

using namespace engine;
using Ostra::Common::SoundManager;

void WinPanel::Show(int coin) {
    const bool firstLevel = DataController::CurrentLevelDisplay() == 0;
    // The first level teaches the loop: one plain next button, no advertisement at all.
    if (noThanks) noThanks->gameObject()->SetActive(!firstLevel);
    if (button) button->gameObject()->SetActive(!firstLevel);
    if (nextButton) {
        nextButton->gameObject()->SetActive(firstLevel);
        if (firstLevel) {
            nextButton->onClick.AddListener([this, coin] {
                if (!BeginLeaving()) return;
                PayCoins(coin);
                LeaveLevel(false);
                nextButton->SetInteractable(false);
            });
        }
    }
    WriteLabels(coin);
    Activate();

    // OnBonus receives the amount the button reports, which need not be the base reward passed in
    // here.
    if (button) button->Init(coin, [this](int amount) { OnBonus(amount); });
    if (noThanks) {
        noThanks->onClick.AddListener([this, coin] {
            if (!BeginLeaving()) return;
            ShowInterstitialAfterFirstLevel("no_thanks");
            PayCoins(coin);
            LeaveLevel(false);
            SetChoicesInteractable(false);
        });
    }
    RunProgress(kProgressStep);
}

void WinPanel::OnBonus(int amount) {
    AdManager* ads = AdManager::Instance();
    if (!ads) return;
    Ref<WinPanel> self = this;
    ads->ShowReward(
        [self, amount](bool ok) {
            // The video may end after the panel has gone; then nothing is paid and no level change
            // is started.
            if (!self) return;
            if (!ok) {
                // A failed or skipped video pays nothing: say so and let the needle swing again.
                if (self->leaving()) return;
                // Reached only while the panel is not leaving, so a late failure cannot restart
                // the needle during an exit.
                if (self->bonusNotice) self->bonusNotice->gameObject()->SetActive(true);
                if (self->button) self->button->Resume();
                return;
            }
            if (!self->BeginLeaving()) return;
            if (self->bonusNotice) self->bonusNotice->gameObject()->SetActive(false);
            if (auto* table = SoundManager::Instance()->SoundTable()) SoundManager::Instance()->PlayOneShot(table->collectCoin);
            const Vec3 from = self->button ? self->button->transform()->position() : Vec3(0.0f);
            // The amount takes one path only: handed to the coin holder with the flight animation,
            // or added straight to the balance when there is no holder.
            if (CoinHolder::Instance) CoinHolder::Instance->AddFlyingCoin(from, amount);
            else CoinHolder::SetCoin(CoinHolder::Coin() + amount);
            // Tied to the panel: a scene that went away meanwhile is not left a second time.
            Tweens::DelayedCall(kBonusNextDelay, [] { LeaveLevel(false); }).SetLink(self->gameObject());
            // Locks both choices for the two seconds until the delayed call leaves the level.
            self->SetChoicesInteractable(false);
        },
        "bonus_coin");
}

void WinPanel::SetChoicesInteractable(bool v) {
    // The next button is not covered here; its own handler disables it.
    if (button) button->SetInteract(v);
    if (noThanks) noThanks->SetInteractable(v);
}
