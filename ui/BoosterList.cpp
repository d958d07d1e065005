/*
 * Runs the booster wheel from the offer to the start of the fight. Init builds the cards from the
 * booster collection and shows them drifting; the spin button speeds the scroll up, the stop
 * button slows it, and the first panel to rest becomes the choice. After a short delay BuyBooster
 * settles the price by video, coins or nothing, and UnlockBooster applies the booster to the
 * match. A grant, a refusal, a failed payment and an empty collection end alike in Hide, which
 * runs the caller's callback and then raises FightStarted, once per wheel.
 */
#include "ui/BoosterList.h"

#include "battle/boosters/BoosterData.h"
#include "battle/fighters/Character.h"
#include "battle/match/GameConfig.h"
#include "progression/CoinHolder.h"
#include "services/AdManager.h"
#include "ui/BoosterItemUI.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/kit/ScrollSnap.h"
#include "engine/tween/Tweening.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "foundation/Events.h"

#include <string>

using namespace engine;
using Nimbrel::Scripts::Application::BoosterType;
using Nimbrel::Scripts::Application::BoosterTypeName;
using Nimbrel::Scripts::Application::UnlockType;

namespace {
constexpr float kShowAlpha = 0.35f;
constexpr float kShowSeconds = 0.2f;
} // namespace

void BoosterList::Awake() { instance = this; }

void BoosterList::OnDestroy() {
    // Clears the static only if it still points here, since a newer wheel may have taken it over.
    if (instance.get() == this) instance = nullptr;
}

void BoosterList::Start() { Build(); }

void BoosterList::Build() {
    // Both Start and Init come here, so the latch keeps cards and button listeners from being
    // added twice. A collection set before the first call is used as it stands; one set later
    // builds nothing.
    if (built_) return;
    built_ = true;
    if (!boosterCollection) boosterCollection = Resources::Load<BoosterCollection>(BoosterCollection::kPath);
    if (boosterCollection && scroll && boosterItemTemplate) {
        for (const BoosterData& d : boosterCollection->boosterDatas) {
            GameObject* copy = scroll->AddToBack(boosterItemTemplate.get());
            if (!copy) continue;
            copy->SetActive(true);
            if (auto* card = copy->GetComponent<BoosterItemUI>()) {
                // The card keeps the address of the collection's entry, so the collection must
                // outlive the wheel and not be resized.
                card->SetData(&d);
                boosterItemUIs.emplace_back(card);
            }
        }
    }
    if (scroll) {
        scroll->SetLoop(true);
        scroll->SetDecelerationRate(1.0f);
        scroll->SetDriftSpeed(kDriftSpeed);
    }
    if (buttonSpin) buttonSpin->onClick.AddListener(Delegate<void()>::Bind(this, &BoosterList::OnButtonSpinClicked));
    if (buttonLose) buttonLose->onClick.AddListener(Delegate<void()>::Bind(this, &BoosterList::OnButtonLoseClicked));
    if (buttonStop) {
        buttonStop->onClick.AddListener(Delegate<void()>::Bind(this, &BoosterList::OnButtonStopClicked));
        buttonStop->gameObject()->SetActive(false);
    }
}

void BoosterList::Init(std::function<void()> hide) {
    instance = this;
    onHide = std::move(hide);
    Build();
    if (boosterItemUIs.empty()) {
        // Nothing to offer: no wheel, the fight starts as after a declined offer.
        Log::Warning("BoosterList: no booster cards; the fight starts without an offer");
        Hide();
        return;
    }
    Show();
}

void BoosterList::Show() {
    if (canvasGroup) canvasGroup->SetAlpha(kShowAlpha);
    gameObject()->SetActive(true);
    if (canvasGroup) DOFade(canvasGroup.get(), 1.0f, kShowSeconds).SetUpdate(true).SetLink(gameObject());
}

void BoosterList::Hide() {
    if (hidden_) return;
    // Set before the callback runs, so a nested or second call returns at once and the fight
    // starts only once.
    hidden_ = true;
    if (onHide) {
        auto hide = std::move(onHide);
        onHide = nullptr;
        hide();
    }
    gameObject()->SetActive(false);
    // Raised last: listeners find the caller's callback done and the wheel inactive.
    Nimbrel::Events::OnFightStarted();
}

void BoosterList::OnButtonSpinClicked() {
    if (buttonSpin) buttonSpin->gameObject()->SetActive(false);
    if (buttonLose) buttonLose->gameObject()->SetActive(false);
    if (buttonStop) {
        buttonStop->gameObject()->SetActive(true);
        buttonStop->SetInteractable(true);
    }
    // Listens from the spin on, so a wheel that comes to rest without a press on the stop button
    // still makes a choice.
    if (scroll) scroll->onPanelCentered.AddListener(Event<int, int>::Callback::Bind(this, &BoosterList::OnCentered));
    Spin();
}

void BoosterList::Spin() {
    if (!scroll) return;
    scroll->SetDecelerationRate(kSpinDeceleration);
    scroll->SetDriftSpeed(kSpinSpeed);
}

void BoosterList::OnButtonStopClicked() {
    if (buttonStop) buttonStop->SetInteractable(false);
    if (!scroll) return;
    scroll->SetDecelerationRate(kStopDeceleration);
    // The spin has already added this listener; removing it first keeps a single registration.
    scroll->onPanelCentered.RemoveListener(Event<int, int>::Callback::Bind(this, &BoosterList::OnCentered));
    scroll->onPanelCentered.AddListener(Event<int, int>::Callback::Bind(this, &BoosterList::OnCentered));
}

void BoosterList::OnButtonLoseClicked() { Hide(); }

void BoosterList::OnCentered(int centered, int) {
    // Only the first rest counts: a view settling again does not change the choice.
    if (isSelected) return;
    isSelected = true;
    if (scroll) scroll->onPanelCentered.RemoveListener(Event<int, int>::Callback::Bind(this, &BoosterList::OnCentered));
    if (buttonStop) buttonStop->SetInteractable(false);
    // With 2 cards only panels 0 and 1 can be chosen; another index, or a card that has been
    // destroyed, closes the wheel without a booster.
    if (centered < 0 || centered >= static_cast<int>(boosterItemUIs.size()) || !boosterItemUIs[static_cast<size_t>(centered)]) {
        Hide();
        return;
    }
    selectedBooster = boosterItemUIs[static_cast<size_t>(centered)]->data;
    if (selectedBooster) Log::Info("BoosterList: the wheel rests on card {} \"{}\"", centered, selectedBooster->boosterName);
    // The Ref is tested when the delay ends, as the wheel may be gone by then.
    Ref<BoosterList> self = this;
    Tweens::DelayedCall(kPayDelay, [self] {
        if (self) self->BuyBooster();
    }).SetUpdate(true).SetLink(gameObject());
}

void BoosterList::BuyBooster() {
    const BoosterData* data = selectedBooster;
    if (!data) {
        Hide();
        return;
    }
    switch (data->unlockType) {
    case UnlockType::Video: {
        AdManager* ads = AdManager::Instance();
        if (!ads || !ads->IsRewardedAdReady()) {
            Hide();
            return;
        }
        Ref<BoosterList> self = this;
        ads->ShowReward(
            [self, data](bool ok) {
                if (!self) return;
                if (ok) self->UnlockBooster(*data);
                // A video without a reward closes the wheel now. A rewarded SuperCoin does not,
                // because UnlockBooster has scheduled the close for after the coin burst.
                if (!ok || data->boosterType != BoosterType::SuperCoin) self->Hide();
            },
            std::string("Booster_") + BoosterTypeName(data->boosterType));
        return;
    }
    case UnlockType::Coin:
        // Short of coins: the card closes without its booster (it is not given away).
        if (CoinHolder::Coin() < data->price) {
            Hide();
            return;
        }
        // The balance covers the price here, so neither path goes below zero: 150 coins for a
        // price of 150 leave 0, while 149 were turned away above.
        if (CoinHolder::Instance) CoinHolder::Instance->TryRemove(data->price);
        else CoinHolder::SetCoin(CoinHolder::Coin() - data->price);
        UnlockBooster(*data);
        break;
    case UnlockType::Free: UnlockBooster(*data); break;
    }
    // Coin and free cards close here; a video card has returned earlier and closes from its
    // callback.
    if (data->boosterType != BoosterType::SuperCoin) Hide();
}

void BoosterList::UnlockBooster(const BoosterData& data) {
    GameConfig* match = GameConfig::Manager.get();
    granted = data.boosterType;
    switch (data.boosterType) {
    case BoosterType::SuperSpeed:
        if (match) match->SetSpeedUp();
        break;
    case BoosterType::SuperShield:
        if (match) match->SetShield();
        break;
    case BoosterType::SuperAttack:
        if (match) match->SetSuperMan();
        break;
    case BoosterType::SuperMagnet:
        if (match) match->SetSuperMagnet();
        break;
    case BoosterType::SuperValue:
        if (match) match->SetSuperValue();
        break;
    case BoosterType::SuperCoin: {
        if (CoinHolder::Instance) CoinHolder::Instance->AddFlyingCoin(transform()->position(), kSuperCoin);
        else CoinHolder::SetCoin(CoinHolder::Coin() + kSuperCoin);
        // The burst flies to the wallet, which the fight hides: the fight waits for it.
        Ref<BoosterList> self = this;
        Tweens::DelayedCall(kCoinBurstSeconds, [self] {
            if (self) self->Hide();
        }).SetUpdate(true).SetLink(gameObject());
        break;
    }
    case BoosterType::None: break;
    }
    if (!match && data.boosterType != BoosterType::SuperCoin) Log::Warning("BoosterList: no match to take \"{}\"", data.boosterName);
}
