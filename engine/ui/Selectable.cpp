/*
 * Reduces the interactable flag, the pointer flags and the selection to one state and shows it on
 * the target graphic as a tint or a sprite. The event handlers change a flag and call Transit,
 * which works out the state anew and remembers it in shown_. Update compares against shown_ to
 * catch changes that reach no handler. The selected object is held by EventSystem, and selected_
 * follows it through OnSelect and OnDeselect.
 */
#include "engine/ui/Selectable.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"

namespace engine {

void Selectable::SetInteractable(bool v) {
    if (interactable_ == v) return;
    interactable_ = v;
    if (!v && EventSystem::currentSelectedGameObject() == gameObject()) EventSystem::SetSelectedGameObject(nullptr);
    Transit(false);
}

bool Selectable::IsInteractable() const { return interactable_ && CanvasGroup::AllowsInteraction(gameObject()); }

void Selectable::SetTransition(Transition t) {
    transition_ = t;
    Transit(true);
}

void Selectable::SetColors(const ColorBlock& c) {
    colors_ = c;
    Transit(true);
}

Graphic* Selectable::targetGraphic() const {
    if (!target_) target_ = GetComponent<Graphic>();
    return target_.get();
}

void Selectable::SetTargetGraphic(Graphic* g) {
    target_ = g;
    // The next sprite swap must store the new graphic's own sprite, not restore the old one's.
    haveOriginal_ = false;
    Transit(true);
}

Image* Selectable::image() const { return dynamic_cast<Image*>(targetGraphic()); }

void Selectable::Select() { EventSystem::SetSelectedGameObject(gameObject()); }

Selectable::SelectionState Selectable::currentSelectionState() const {
    // The order is the priority. A press that slides off the control stops being Pressed and shows
    // Selected if the control holds the selection.
    if (!IsInteractable()) return SelectionState::Disabled;
    if (pointerDown_ && pointerInside_) return SelectionState::Pressed;
    if (selected_) return SelectionState::Selected;
    if (pointerInside_) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::Transit(bool instant) {
    SelectionState state = currentSelectionState();
    // Recorded even when nothing is drawn, so Update doesn't keep retrying; OnEnable repaints at
    // once.
    shown_ = state;
    if (!isActiveAndEnabled() && !instant) return;
    Graphic* g = targetGraphic();
    if (!g) return;
    // Indexed by SelectionState: Normal, Highlighted, Pressed, Selected, Disabled.
    int i = static_cast<int>(state);
    if (transition_ == Transition::ColorTint) {
        const Color* tints[] = {&colors_.normalColor, &colors_.highlightedColor, &colors_.pressedColor,
                                &colors_.selectedColor, &colors_.disabledColor};
        g->CrossFadeColor(*tints[i] * colors_.colorMultiplier, instant ? 0.0f : colors_.fadeDuration, true, true);
    } else if (transition_ == Transition::SpriteSwap) {
        Image* img = dynamic_cast<Image*>(g);
        if (!img) return;
        // Stored before the first swap only; later the image may already show a swapped sprite,
        // which would then be taken for its own.
        if (!haveOriginal_) originalSprite_ = img->sprite(), haveOriginal_ = true;
        const SpritePtr* swaps[] = {nullptr, &sprites_.highlightedSprite, &sprites_.pressedSprite,
                                    &sprites_.selectedSprite, &sprites_.disabledSprite};
        const SpritePtr* s = swaps[i];
        img->SetSprite(s && *s ? *s : originalSprite_);
    }
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (IsInteractable()) Select();
    pointerDown_ = true;
    Transit(false);
}

void Selectable::OnPointerUp(PointerEventData&) {
    pointerDown_ = false;
    Transit(false);
}

void Selectable::OnPointerEnter(PointerEventData&) {
    pointerInside_ = true;
    Transit(false);
}

void Selectable::OnPointerExit(PointerEventData&) {
    pointerInside_ = false;
    Transit(false);
}

void Selectable::OnSelect(BaseEventData&) {
    selected_ = true;
    Transit(false);
}

void Selectable::OnDeselect(BaseEventData&) {
    selected_ = false;
    Transit(false);
}

void Selectable::OnEnable() { Transit(true); }

void Selectable::OnDisable() {
    // Cleared here so that a press or hover in progress doesn't carry over to the next enable.
    pointerDown_ = pointerInside_ = selected_ = false;
    if (EventSystem::currentSelectedGameObject() == gameObject()) EventSystem::SetSelectedGameObject(nullptr);
    // Bypasses Transit, which would pick the disabled tint for a control that is not interactable.
    if (transition_ == Transition::ColorTint)
        if (Graphic* g = targetGraphic()) g->CrossFadeColor(colors_.normalColor, 0.0f, true, true);
}

void Selectable::Update() {
    if (currentSelectionState() != shown_) Transit(false);
}

} // namespace engine
