/*
 * Builds hint text by swapping the press token for words that suit the input device; the
 * one-argument overload feeds the last used device into the full one.
 */
#include "ui/HintText.h"

using engine::Input;

const char* HintText::Verb(Input::Device device, bool touch) {
    switch (device) {
    case Input::Device::Keyboard: return kKeys;
    case Input::Device::Gamepad: return kPad;
    case Input::Device::Pointer: break;
    }
    // Reached for the pointer; touch plays no part for keyboard or gamepad.
    return touch ? kTouch : kMouse;
}

std::string HintText::Format(std::string_view text, Input::Device device, bool touch) {
    std::string out;
    out.reserve(text.size() + 8);
    const std::string_view verb = Verb(device, touch);
    for (size_t at = 0;;) {
        const size_t hit = text.find(kToken, at);
        out.append(text.substr(at, hit == std::string_view::npos ? std::string_view::npos : hit - at));
        if (hit == std::string_view::npos) break;
        out.append(verb);
        // Continues behind the token in the source, so inserted words are not searched again.
        at = hit + kToken.size();
    }
    return out;
}

std::string HintText::Format(std::string_view text) {
    return Format(text, Input::lastDevice(), Input::lastPointerIsTouch());
}
