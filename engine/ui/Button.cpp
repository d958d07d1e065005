#include "engine/ui/Button.h"

namespace engine {

void Button::OnPointerClick(PointerEventData&) {
    if (isActiveAndEnabled() && IsInteractable()) onClick.Invoke();
}

void Button::Update() {
    Selectable::Update();
    if (shortcut_ && IsInteractable() && Input::GetButtonDown(*shortcut_)) onClick.Invoke();
}

} // namespace engine
