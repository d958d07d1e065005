/*
 * Keeps a hint text and a hand in step with the last used input device, and turns the first
 * movement input into one press of the button. Update polls both, and OnEnable rearms the press
 * for the next showing.
 */
#include "ui/TutorialControls.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

using namespace engine;

const char* TutorialControls::TextFor(Input::Device device) {
    switch (device) {
    case Input::Device::Keyboard: return kKeyboardText;
    case Input::Device::Gamepad: return kGamepadText;
    // Leaves the switch for the shared return, which also serves as the fallback.
    case Input::Device::Pointer: break;
    }
    return kPointerText;
}

void TutorialControls::OnEnable() {
    closing_ = false;
    Show(Input::lastDevice());
}

void TutorialControls::Update() {
    if (Input::lastDevice() != shown_) Show(Input::lastDevice());
    if (closing_ || !button) return;
    if (Input::GetAxisRaw("Horizontal") != 0.0f || Input::GetAxisRaw("Vertical") != 0.0f) {
        closing_ = true; // once: the key is still held next frame
        button->onClick.Invoke();
    }
}

void TutorialControls::Show(Input::Device device) {
    shown_ = device;
    if (message) message->SetText(TextFor(device));
    if (hand) hand->SetActive(device == Input::Device::Pointer);
}
