#pragma once
#include "engine/input/Input.h"

#include <string>
#include <string_view>

/// Tutorial hints name the input in use: "{press}" in a hint becomes "tap it", "click it",
/// "press Enter" or "press A", so one text reads right on a phone, with a mouse, keys or a pad
/// (the framed control takes Submit, so Enter and A press it).
class HintText {
public:
    static constexpr std::string_view kToken = "{press}";
    static constexpr const char* kTouch = "tap it";
    static constexpr const char* kMouse = "click it";
    static constexpr const char* kKeys = "press Enter";
    static constexpr const char* kPad = "press A";

    static const char* Verb(engine::Input::Device device, bool touch);
    /// `text` with every token replaced by the verb for `device`.
    static std::string Format(std::string_view text, engine::Input::Device device, bool touch);
    /// For the input the player used last.
    static std::string Format(std::string_view text);
};
