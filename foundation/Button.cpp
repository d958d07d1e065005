/*
 * The engine's event overloads drop their event data and forward to virtual handlers without
 * arguments, which subclasses can override. Press and release run the callback first, then the
 * sprite, the scale pop and the content shift, and the bus event last. `active` is set on press
 * and cleared on release; it gates the enter and exit reactions and the per-frame move callback.
 * `interactable` silences the reactions, but `active` is tracked regardless.
 */
#include "foundation/Button.h"

#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "foundation/Events.h"

namespace Nimbrel {

// ---- engine entry points ----

void Button::OnPointerEnter(engine::PointerEventData&) { OnPointerEnter(); }
void Button::OnPointerExit(engine::PointerEventData&) { OnPointerExit(); }
void Button::OnPointerDown(engine::PointerEventData&) { OnPointerDown(); }
void Button::OnPointerUp(engine::PointerEventData&) { OnPointerUp(); }
void Button::OnPointerClick(engine::PointerEventData&) { OnPointerClick(); }
void Button::OnSelect(engine::BaseEventData&) { OnSelect(); }

// ---- handlers ----

void Button::OnPointerEnter() {
    // Enter and exit react only during a press, so plain hovering shows nothing.
    if (!active || !interactable) return;
    OnPointerEnterSprites();
    OnPointerEnterScale();
}

void Button::OnPointerExit() {
    if (!active || !interactable) return;
    OnPointerExitSprites();
    OnPointerExitScale();
    MoveContentBack();
}

void Button::OnPointerDown() {
    // Set before the `interactable` test, so a button enabled in mid-press starts its per-frame
    // callback at once.
    active = true;
    if (!interactable) return;
    pointerDown.Invoke();
    OnPointerDownSprites();
    OnPointerDownScale();
    // The flag stops a second press from shifting the children twice before they are moved back.
    if (isDependentContent && !isContentMoved) {
        MoveContent(contentOffset);
        isContentMoved = true;
    }
    if (!disableStaticHandlers) Events::OnButtonDown();
}

void Button::OnPointerUp() {
    active = false;
    if (!interactable) return;
    pointerUp.Invoke();
    OnPointerUpSprites();
    OnPointerUpScale();
    MoveContentBack();
    if (!disableStaticHandlers) Events::OnButtonUp();
}

void Button::OnPointerClick() {
    if (!interactable) return;
    pointerClick.Invoke();
    OnPointerClickSprites();
    OnPointerClickScale();
    if (!disableStaticHandlers) Events::OnButtonClicked();
}

void Button::OnPointerMove() { pointerMove.Invoke(); }

void Button::OnSelect() {
    if (!interactable) return;
    OnSelectSprites();
    OnSelectScale();
}

// ---- reactions ----

void Button::OnPointerEnterSprites() { ShowSprite(buttonSprites.onPointerEnter); }
void Button::OnPointerExitSprites() { ShowSprite(buttonSprites.onPointerExit); }
void Button::OnPointerDownSprites() { ShowSprite(buttonSprites.onPointerDown); }
void Button::OnPointerUpSprites() { ShowSprite(buttonSprites.onPointerUp); }
void Button::OnPointerClickSprites() { ShowSprite(buttonSprites.onPointerClick); }
void Button::OnSelectSprites() { ShowSprite(buttonSprites.onSelect); }

void Button::OnPointerEnterScale() { PlayScale(buttonScale.onPointerEnter); }
void Button::OnPointerExitScale() { PlayScale(buttonScale.onPointerExit); }
void Button::OnPointerDownScale() { PlayScale(buttonScale.onPointerDown); }
void Button::OnPointerUpScale() { PlayScale(buttonScale.onPointerUp); }
void Button::OnPointerClickScale() { PlayScale(buttonScale.onPointerClick); }
void Button::OnSelectScale() { PlayScale(buttonScale.onSelect); }

void Button::ShowSprite(const engine::SpritePtr& sprite) {
    if (sprite) SetSprite(sprite);
}

void Button::PlayScale(const ButtonScaleParameter& p) {
    // Exactly 0 means no animation, so the running one is left alone too.
    if (p.scale == 0.0f) return;
    // Stops the previous pop first, so a quick press and release do not animate the scale against
    // each other.
    StopTween(kButtonAnimation);
    Scale(p.time, p.scale);
    // The shared name is what lets the next reaction's StopTween find this sequence.
    Name(kButtonAnimation);
    Sequence();
}

// ---- interactions ----

void Button::OnInteractionsEnable() {}
void Button::OnInteractionsDisable() {}

void Button::EnableInteractions() {
    interactable = true;
    ShowSprite(buttonSprites.onEnabled);
    if (auto* b = GetComponent<engine::Button>()) b->SetInteractable(true);
    // The hook runs last, so it sees the flag, sprite and engine button already updated.
    OnInteractionsEnable();
}

void Button::DisableInteractions() {
    interactable = false;
    ShowSprite(buttonSprites.onDisabled);
    if (auto* b = GetComponent<engine::Button>()) b->SetInteractable(false);
    OnInteractionsDisable();
}

void Button::SetInteractions(bool value) {
    if (value)
        EnableInteractions();
    else
        DisableInteractions();
}

bool Button::IsInteractable() { return interactable; }

// ---- content and frame ----

void Button::SetSprite(const engine::SpritePtr& sprite) {
    if (Node* node = GetComponent<Node>()) node->SetSprite(sprite);
}

void Button::MoveContent(const engine::Vec3& offset) {
    for (engine::Transform* child : transform()->children())
        child->SetLocalPosition(child->localPosition() + offset);
}

void Button::MoveContentBack() {
    if (!isDependentContent || !isContentMoved) return;
    // Subtracts the current `contentOffset`, so it must not change during a press. With (0, -4,
    // 0), a child at y 10 goes to 6 and returns to 10.
    MoveContent(-contentOffset);
    isContentMoved = false;
}

void Button::OnMove() { OnPointerMove(); }

void Button::Update() {
    // Runs each frame of a press whether or not the pointer moved, and continues after it leaves
    // the button, as exit does not clear `active`.
    if (active && interactable) OnMove();
}

void Button::OnApplicationFocus(bool focused) {
    if (focused) return;
    if (auto* b = GetComponent<engine::Button>()) {
        b->SetEnabled(false);
        b->SetEnabled(true);
    }
}

} // namespace Nimbrel
