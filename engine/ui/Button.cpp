/*
 * Raises onClick from a pointer click or from a shortcut polled every frame; both paths require an
 * interactable button.
 */
#include "engine/ui/Button.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Button::OnPointerClick(PointerEventData&) {
    if (isActiveAndEnabled() && IsInteractable()) onClick.Invoke();
}

void Button::Update() {
    Selectable::Update();
    // Unused: a press the focus or another shortcut took this frame presses nothing more.
    if (shortcut_ && IsInteractable() && Input::GetButtonDownUnused(*shortcut_) && ReachableAtCentre()) {
        // Marked used before the handlers run, so a button polled later this frame does not react
        // to the same press.
        Input::UseButton(*shortcut_);
        onClick.Invoke();
    }
}

bool Button::ReachableAtCentre() const {
    const auto* rect = gameObject()->GetComponent<RectTransform>();
    if (!rect) return true;
    const RaycastResult hit = EventSystem::Raycast(rect->ScreenCentre());
    // Climbs from the object hit, so a hit on the button's own child counts.
    for (const Transform* t = hit.gameObject ? hit.gameObject->transform() : nullptr; t; t = t->parent())
        if (t == transform()) return true;
    return false;
}

} // namespace engine
