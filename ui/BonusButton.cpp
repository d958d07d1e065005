/*
 * Swings a needle back and forth and turns its angle into a multiplier for the base coins. Init
 * starts the swing and hooks the button, Click stops the needle and reports the amount, and Resume
 * starts over from rest. GetX serves both the click and the label, so the two agree for a given
 * angle.
 */
#include "ui/BonusButton.h"

#include "engine/tween/Tweening.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <cmath>
#include <string>

using namespace engine;

void BonusButton::Init(int baseCoin, OnClaimSuccess::Callback listener) {
    coin = baseCoin;
    Swing();
    if (button) button->onClick.AddListener([this] { Click(); });
    if (listener) onSuccess.AddListener(std::move(listener));
}

void BonusButton::Click() {
    if (control) Tweens::Kill(static_cast<const Object*>(control->transform()));
    const int amount = coin * GetX();
    // Disabled before the event, so a listener that calls Resume leaves the button enabled.
    SetInteract(false);
    onSuccess.Invoke(amount);
}

void BonusButton::Swing() {
    if (!control) return;
    DOLocalRotate(control->transform(), Vec3(0.0f, 0.0f, -179.0f), kSwingSeconds)
        .SetEase(Ease::InQuad)
        .SetLoops(-1, LoopType::Yoyo);
}

void BonusButton::Resume() {
    if (control) {
        Tweens::Kill(static_cast<const Object*>(control->transform()));
        control->transform()->SetLocalEulerAngles(Vec3(0.0f, 0.0f, kRestDegrees));
    }
    Swing();
    SetInteract(true);
}

int BonusButton::GetX() const {
    if (!control) return 2;
    const float z = std::fmod(control->transform()->localEulerAngles().z + 360.0f, 360.0f);
    return MultiplierFor(z);
}

int BonusButton::MultiplierFor(float angleZ) {
    // The bands run downwards from rest: 300 degrees becomes -60, which is below -55.194 but above
    // -107.237, so it pays 3.
    const float a = angleZ - 360.0f;
    if (a > kEdge3) return 2;
    if (a > kEdge4) return 3;
    if (a > kEdge5) return 4;
    return 5;
}

bool BonusButton::Interact() const { return button && button->interactable(); }

void BonusButton::SetInteract(bool v) {
    if (button) button->SetInteractable(v);
}

void BonusButton::LateUpdate() {
    if (!coinText) return;
    // Written only when the shown amount changes, so a resting needle costs no string work.
    const int shown = coin * GetX();
    if (shown == shown_) return;
    shown_ = shown;
    coinText->SetText("<sprite=0> " + std::to_string(shown));
}
