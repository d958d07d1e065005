#pragma once
#include "engine/core/Behaviour.h"

#include <string>

namespace engine {
class Toggle;
class Text;
} // namespace engine

/// Shows `textOn` in `colorOn` or `textOff` in `colorOff` with the toggle's state, including a
/// state set without notification (settings toggles show their saved value silently).
class ToggleChangeText : public engine::Behaviour {
public:
    std::string textOn = "ON";
    std::string textOff = "OFF";
    engine::Color colorOn{1, 1, 1, 1};
    engine::Color colorOff{1, 1, 1, 1};
    engine::Ref<engine::Text> text;
    engine::Ref<engine::Toggle> toggle; ///< the toggle on this object when unset

protected:
    void Start() override;
    void LateUpdate() override;

private:
    void Apply(bool isOn);
    bool shown_ = false;
    bool applied_ = false;
};
