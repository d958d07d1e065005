#pragma once
#include "engine/core/MathTypes.h"
#include "engine/input/KeyCode.h"

#include <cstdint>

namespace engine {

/// Synthetic input for tests and the autoplay bot. Every call builds the SDL event a real device
/// would send and queues it on Input's event path, so it lands in the next frame's input phase
/// exactly like a real one. Calls made between two frames arrive in call order in the next frame;
/// the "...Next" forms arrive one frame later (a press and its release on separate frames).
/// Positions are Input's pixels (origin bottom-left, y up).
class InputInjector {
public:
    /// Mouse: button 0 left, 1 right, 2 middle. The left button is also touch 0.
    static void PointerDown(Vec2 position, int button = 0);
    static void PointerMove(Vec2 position);
    static void PointerUp(Vec2 position, int button = 0);
    /// Left button down on the next frame and up on the one after.
    static void Tap(Vec2 position);

    /// A real finger; `finger` is the device's id for it (any number you pick, stable per finger).
    static void TouchDown(int64_t finger, Vec2 position);
    static void TouchMove(int64_t finger, Vec2 position);
    static void TouchUp(int64_t finger, Vec2 position);

    static void KeyDown(KeyCode key);
    static void KeyUp(KeyCode key);
    /// Down on the next frame, up on the one after.
    static void KeyPress(KeyCode key);

    /// Wheel steps (y > 0 away from the user).
    static void Scroll(Vec2 delta);
    /// Left stick in [-1, 1], y up.
    static void GamepadStick(Vec2 stick);
    /// A gamepad button (SDL_GameControllerButton) going down or up.
    static void GamepadButton(int button, bool down);

    static void FocusLost();
    static void FocusGained();

private:
    static void Mouse(uint32_t type, Vec2 position, int button, int delay);
    static void Finger(uint32_t type, int64_t finger, Vec2 position);
    static void Key(uint32_t type, KeyCode key, int delay);
    static void Window(uint8_t event);
};

} // namespace engine
