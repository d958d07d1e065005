/*
 * Builds SDL events from pixel positions, key codes and stick values and hands them to
 * Input::QueueEvent. Pointer, touch, key and focus calls only pick an event type and a delay for a
 * shared private builder, while scroll and gamepad calls fill in their own event. No state is kept
 * here, so the caller must pair each press with a release, except in Tap and KeyPress, which queue
 * both.
 */
#include "engine/input/InputInjector.h"

#include "engine/core/Mathf.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"

#include <cmath>

namespace engine {

namespace {
/// Window points, y down, from pixels, y up.
SDL_Point ToPoints(Vec2 p) {
    // The flip happens in pixels, before scaling: at height 1920, y 1900 becomes 20 from the top,
    // which is 10 points at 0.5 points per pixel.
    float y = static_cast<float>(Screen::height()) - p.y;
    return {static_cast<int>(std::lround(p.x * Screen::pointsPerPixelX())),
            static_cast<int>(std::lround(y * Screen::pointsPerPixelY()))};
}

// Clamping first keeps the product within int16_t; -1 gives -32767, so both directions are
// symmetric.
int16_t AxisValue(float v) { return static_cast<int16_t>(std::lround(Mathf::Clamp(v, -1.0f, 1.0f) * 32767.0f)); }
} // namespace

void InputInjector::Mouse(uint32_t type, Vec2 position, int button, int delay) {
    SDL_Event e{};
    e.type = type;
    SDL_Point pt = ToPoints(position);
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = pt.x;
        e.motion.y = pt.y;
    } else {
        // Any button other than 1 or 2 is sent as the left one.
        e.button.button = static_cast<uint8_t>(button == 1 ? SDL_BUTTON_RIGHT : button == 2 ? SDL_BUTTON_MIDDLE
                                                                                             : SDL_BUTTON_LEFT);
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = pt.x;
        e.button.y = pt.y;
    }
    Input::QueueEvent(e, delay);
}

void InputInjector::PointerDown(Vec2 position, int button) {
    // The motion goes first so the pointer is already at the position when the press is applied.
    Mouse(SDL_MOUSEMOTION, position, 0, 0);
    Mouse(SDL_MOUSEBUTTONDOWN, position, button, 0);
}
void InputInjector::PointerMove(Vec2 position) { Mouse(SDL_MOUSEMOTION, position, 0, 0); }
void InputInjector::PointerUp(Vec2 position, int button) {
    Mouse(SDL_MOUSEMOTION, position, 0, 0);
    Mouse(SDL_MOUSEBUTTONUP, position, button, 0);
}
void InputInjector::Tap(Vec2 position) {
    PointerDown(position);
    // Delay 1 puts the release one frame after the press, so the button reads as held in between.
    Mouse(SDL_MOUSEBUTTONUP, position, 0, 1);
}

void InputInjector::Finger(uint32_t type, int64_t finger, Vec2 position) {
    SDL_Event e{};
    e.type = type;
    // Injected fingers share one touch device id and are told apart by fingerId alone.
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = finger;
    e.tfinger.x = position.x / static_cast<float>(Screen::width());
    // Finger coordinates are fractions of the screen with y down: y 480 of 1920 becomes 0.75.
    e.tfinger.y = 1.0f - position.y / static_cast<float>(Screen::height());
    e.tfinger.pressure = type == SDL_FINGERUP ? 0.0f : 1.0f;
    Input::QueueEvent(e, 0);
}
void InputInjector::TouchDown(int64_t finger, Vec2 position) { Finger(SDL_FINGERDOWN, finger, position); }
void InputInjector::TouchMove(int64_t finger, Vec2 position) { Finger(SDL_FINGERMOTION, finger, position); }
void InputInjector::TouchUp(int64_t finger, Vec2 position) { Finger(SDL_FINGERUP, finger, position); }

void InputInjector::Key(uint32_t type, KeyCode key, int delay) {
    SDL_Event e{};
    e.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    // Only the keycode identifies the key; scancode, modifiers and repeat stay zero.
    e.key.keysym.sym = static_cast<SDL_Keycode>(key);
    Input::QueueEvent(e, delay);
}
void InputInjector::KeyDown(KeyCode key) { Key(SDL_KEYDOWN, key, 0); }
void InputInjector::KeyUp(KeyCode key) { Key(SDL_KEYUP, key, 0); }
void InputInjector::KeyPress(KeyCode key) {
    Key(SDL_KEYDOWN, key, 0);
    Key(SDL_KEYUP, key, 1);
}

void InputInjector::Scroll(Vec2 delta) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    e.wheel.preciseX = delta.x;
    e.wheel.preciseY = delta.y;
    // The whole steps truncate towards zero, so a delta of 0.5 gives 0 here and survives only in
    // the precise fields.
    e.wheel.x = static_cast<int>(delta.x);
    e.wheel.y = static_cast<int>(delta.y);
    Input::QueueEvent(e, 0);
}

void InputInjector::GamepadStick(Vec2 stick) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = SDL_CONTROLLER_AXIS_LEFTX;
    e.caxis.value = AxisValue(stick.x);
    Input::QueueEvent(e, 0);
    e.caxis.axis = SDL_CONTROLLER_AXIS_LEFTY;
    // SDL's stick y grows downwards, hence the sign change: full up (1) is sent as -32767. Both
    // axes are sent on every call, so a zero stick recentres both.
    e.caxis.value = AxisValue(-stick.y);
    Input::QueueEvent(e, 0);
}

void InputInjector::GamepadButton(int button, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.button = static_cast<uint8_t>(button);
    e.cbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
    Input::QueueEvent(e, 0);
}

void InputInjector::Window(uint8_t event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    Input::QueueEvent(e, 0);
}
void InputInjector::FocusLost() { Window(SDL_WINDOWEVENT_FOCUS_LOST); }
void InputInjector::FocusGained() { Window(SDL_WINDOWEVENT_FOCUS_GAINED); }

} // namespace engine
