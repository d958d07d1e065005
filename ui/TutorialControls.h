#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/input/Input.h"

#include <string>

namespace engine {
class Button;
class Text;
} // namespace engine

/// The first fight's controls card: it names the controls of the device the player last used
/// (drag for touch and mouse, the keys, the left stick) and shows the dragging hand only for
/// touch and mouse. A move key or the stick closes it like a tap, so any of them starts the fight
/// and the held key goes on charging.
class TutorialControls : public engine::Behaviour {
public:
    engine::Ref<engine::Text> message;
    engine::Ref<engine::GameObject> hand;
    /// Pressed (its onClick run) when a move key or the stick closes the card.
    engine::Ref<engine::Button> button;

    static constexpr const char* kPointerText = "Drag to move \u2014 hold to charge \u2014 release to dash!";
    static constexpr const char* kKeyboardText = "Hold WASD or the arrows to charge \u2014 let go to dash!";
    static constexpr const char* kGamepadText = "Hold the left stick to charge \u2014 let go to dash!";
    static const char* TextFor(engine::Input::Device device);

protected:
    void OnEnable() override;
    void Update() override;

private:
    void Show(engine::Input::Device device);
    engine::Input::Device shown_ = engine::Input::Device::Pointer;
    bool closing_ = false;
};
