/*
 * Writes the toggle's state into a label's text and color at start, on the change event, and from
 * a per-frame comparison in LateUpdate.
 */
#include "ui/ToggleChangeText.h"

#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

using namespace engine;

void ToggleChangeText::Start() {
    if (!toggle) toggle = GetComponent<Toggle>();
    if (!toggle) return;
    toggle->onValueChanged += Delegate<void(bool)>::Bind(this, &ToggleChangeText::Apply);
    Apply(toggle->isOn());
}

void ToggleChangeText::LateUpdate() {
    if (toggle && (!applied_ || toggle->isOn() != shown_)) Apply(toggle->isOn());
}

void ToggleChangeText::Apply(bool isOn) {
    // Recorded even without a text, so LateUpdate does not repeat the call every frame.
    shown_ = isOn;
    applied_ = true;
    if (!text) return;
    text->SetText(isOn ? textOn : textOff);
    text->SetColor(isOn ? colorOn : colorOff);
}
