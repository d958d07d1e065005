/*
 * Offers rewards for watching a video and pays them out. ShowIn creates the panel on first use and
 * opens it; a choice made by keys, pad or stick goes through Select, and Watch plays the ad and
 * has Grant pay when it succeeds. While a video is out, watching_ blocks further choices. The
 * stick's keyboard control is off from Show until OnDisable, so the same keys don't also walk the
 * keeper.
 */
#include "island/SpecialOfferPanel.h"

#include "engine/ui/FocusNavigator.h"

#include "island/FoodHolder.h"
#include "progression/CoinHolder.h"
#include "services/AdManager.h"

#include "foundation/UIAnimation.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <SDL2/SDL_gamecontroller.h>

#include <cassert>

using namespace engine;

namespace {
// The single offers pay more and close; the shared one pays less and may be watched again.
constexpr SpecialOfferPanel::Reward kRewards[SpecialOfferPanel::kOfferCount] = {
    {"Special_Offer_Coin", 2500, 0, true},
    {"Special_Offer_Food", 0, 20, true},
    {"Special_Offer_Coin_n_Food", 1000, 10, false},
};
// The stick moves the choice once per push past this, like a key press.
constexpr float kStickPush = 0.6f;
} // namespace

const SpecialOfferPanel::Reward& SpecialOfferPanel::RewardOf(Offer offer) {
    // The assert is gone in builds with NDEBUG, so callers must pass a valid offer; Watch checks
    // the range before it gets here.
    assert(offer >= 0 && offer < kOfferCount && "SpecialOfferPanel: no such offer");
    return kRewards[offer];
}

const char* SpecialOfferPanel::HintFor(Input::Device device, bool touch) {
    switch (device) {
    case Input::Device::Keyboard: return "\u2191 \u2193 choose   Enter watch   Esc close";
    case Input::Device::Gamepad: return "D-pad choose   A watch   B close";
    case Input::Device::Pointer: break;
    }
    // Reached only for the pointer; `touch` has no effect on the keyboard and gamepad texts.
    return touch ? "Tap a gift to watch a short video" : "Click a gift to watch a short video";
}

SpecialOfferPanel* SpecialOfferPanel::ShowIn(Ref<SpecialOfferPanel>& panel, Joystick* keysOff) {
    // A panel that still exists is used again; only an empty reference leads to a new one.
    if (!panel) {
        const Prefab* p = Prefab::Find(kPrefabPath);
        GameObject* go = p ? Object::Instantiate(p) : nullptr;
        panel = go ? go->GetComponent<SpecialOfferPanel>() : nullptr;
        if (!panel) {
            Log::Error("special offer: no panel \"{}\"", kPrefabPath);
            return nullptr;
        }
    }
    // Must come before Show, which switches this joystick's keys off. A null keysOff keeps the
    // joystick set earlier.
    if (keysOff) panel->joystick = keysOff;
    panel->Show();
    return panel.get();
}

void SpecialOfferPanel::Grant(Offer offer) {
    const Reward& r = RewardOf(offer);
    if (r.coins > 0) {
        // With no wallet in the scene, the saved balance is raised directly. The sum is made in
        // long long, so it cannot overflow a narrower type on the way.
        if (CoinHolder* wallet = CoinHolder::Instance.get()) wallet->AddCoin(r.coins);
        else CoinHolder::SetCoin(static_cast<long long>(CoinHolder::Coin()) + r.coins);
    }
    if (r.food > 0) FoodHolder::AddFood(r.food);
    Log::Info("special offer: {} paid {} coins and {} food", r.placement, r.coins, r.food);
}

bool SpecialOfferPanel::isShown() const { return gameObject()->activeInHierarchy(); }

void SpecialOfferPanel::Show() {
    watching_ = false;
    statusLeft_ = 0.0f;
    if (statusText) statusText->gameObject()->SetActive(false);
    hintShown_ = false;
    Select(0);
    if (joystick) joystick->SetKeyboardControl(false);
    if (uiAnimation) uiAnimation->Show();
    else gameObject()->SetActive(true);
    ShowHint(Input::lastDevice());
}

// Deactivating the object is what triggers OnDisable, which gives the keys back.
void SpecialOfferPanel::Hide() { gameObject()->SetActive(false); }

void SpecialOfferPanel::OnDisable() {
    // However it closes (its button, a scene change), the keys walk the keeper again.
    if (joystick) joystick->SetKeyboardControl(true);
}

void SpecialOfferPanel::Select(int index) {
    // Wraps at both ends. With three offers, -1 gives (-1 + 3) % 3 = 2 and 3 gives 0; the added
    // count is needed because % keeps the minus sign in C++.
    selected_ = ((index % kOfferCount) + kOfferCount) % kOfferCount;
    const Button* b = offerButtons[static_cast<size_t>(selected_)].get();
    // The choice is already stored, so keys and Submit work even without a frame to draw.
    if (!selection || !b) return;
    // The frame sits behind the chosen offer's row (the button's parent).
    const Transform* row = b->transform()->parent();
    if (const auto* rect = row ? row->gameObject()->GetComponent<RectTransform>() : nullptr)
        selection->SetAnchoredPosition(rect->anchoredPosition());
}

void SpecialOfferPanel::ShowHint(Input::Device device) {
    // Remembers what the hint was made for, so that Update rewrites it only when the device or the
    // touch state changes.
    hintShown_ = true;
    hintDevice_ = device;
    hintTouch_ = Input::lastPointerIsTouch();
    if (hintText) hintText->SetText(HintFor(device, hintTouch_));
    if (selection) selection->gameObject()->SetActive(device != Input::Device::Pointer);
}

void SpecialOfferPanel::Watch(Offer offer) {
    if (offer < 0 || offer >= kOfferCount || watching_) return;
    Select(offer);
    AdManager* ads = AdManager::Instance();
    if (!ads || !ads->IsRewardedAdReady()) {
        // Nothing plays: say so instead of a press that seems lost.
        statusLeft_ = kNoVideoSeconds;
        if (statusText) {
            statusText->SetText(kNoVideoText);
            statusText->gameObject()->SetActive(true);
        }
        return;
    }
    // Set before the ad call: if the callback ran inside it, setting the flag afterwards would
    // leave it on and block the panel.
    watching_ = true;
    Ref<SpecialOfferPanel> self = this;
    ads->ShowReward(
        [self, offer](bool ok) {
            // Cleared on failure too, so the offer can be tried again.
            if (self) self->watching_ = false;
            if (!ok) return;
            // Grant is static and runs without testing self, so a finished video pays even if the
            // panel is gone by then.
            Grant(offer);
            if (self && RewardOf(offer).closes) self->Hide();
        },
        RewardOf(offer).placement);
}

void SpecialOfferPanel::Update() {
    // The card has its own frame for the keys' choice: the toolkit's focus stays off it.
    if (engine::FocusNavigator::focused()) engine::FocusNavigator::Focus(nullptr);
    if (!hintShown_ || Input::lastDevice() != hintDevice_ || Input::lastPointerIsTouch() != hintTouch_)
        ShowHint(Input::lastDevice());
    if (statusLeft_ > 0.0f) {
        // Unscaled time, so the message also runs out while the game's time scale is 0.
        statusLeft_ -= Time::unscaledDeltaTime();
        if (statusLeft_ <= 0.0f && statusText) statusText->gameObject()->SetActive(false);
    }
    if (watching_) return;
    const float stickY = Input::gamepadLeftStick().y;
    // True only in the frame that crosses the limit: 0.3, 0.7, 0.8 moves once, at 0.7. The stick
    // must fall back to 0.6 or less before it can move the choice again.
    const bool stickUp = stickY > kStickPush && lastStickY_ <= kStickPush;
    const bool stickDown = stickY < -kStickPush && lastStickY_ >= -kStickPush;
    lastStickY_ = stickY;
    if (Input::GetKeyDown(KeyCode::UpArrow) || Input::GetKeyDown(KeyCode::W) ||
        Input::GetGamepadButtonDown(SDL_CONTROLLER_BUTTON_DPAD_UP) || stickUp)
        Select(selected_ - 1);
    if (Input::GetKeyDown(KeyCode::DownArrow) || Input::GetKeyDown(KeyCode::S) ||
        Input::GetGamepadButtonDown(SDL_CONTROLLER_BUTTON_DPAD_DOWN) || stickDown)
        Select(selected_ + 1);
    // The offer buttons take no shortcut of their own: Submit presses the chosen one.
    if (Input::GetButtonDown(Input::Action::Submit)) {
        // The press is marked as used before Watch acts on it.
        Input::UseButton(Input::Action::Submit);
        Watch(static_cast<Offer>(selected_));
    }
}
