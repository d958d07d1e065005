#pragma once
#include "engine/core/MathTypes.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"

#include <SDL_events.h>

#include <functional>
#include <string_view>

namespace engine {

/// Keyboard, mouse, touches and the gamepad's left stick, read by game code at any point of the
/// frame. Positions are drawable pixels with the origin at the bottom-left and y up, the same space
/// as screen-space UI (Screen::width() x Screen::height()).
///
/// State changes are stamped with the frame they arrive in, so GetKeyDown and friends are true for
/// exactly the frame of the change whichever system pumps events first; a press and release inside
/// one frame still reads as both a down and an up. Events come from the window's listener and from
/// InputInjector, which hands the same SDL events to HandleEvent on the next frame's input phase.
/// The left mouse button acts as a touch (id 0 when free); the first finger acts as mouse button 0.
/// Losing window focus releases every held input. Focus and minimise events reach behaviours
/// (Application::SendFocus and SendPause) from here, so injected and replayed ones count as real.
class Input {
public:
    /// Adds the input system to the frame loop and clears all state. Idempotent; call it again after
    /// Application::Shutdown (tests). It attaches to the window whenever one exists.
    static void Install();
    static void Uninstall();

    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static bool GetKey(SDL_Keycode key);
    static bool GetKeyDown(SDL_Keycode key);
    static bool GetKeyUp(SDL_Keycode key);
    static bool anyKey();
    static bool anyKeyDown();

    /// 0 left, 1 right, 2 middle.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    /// Pixels, origin bottom-left, y up; z is 0.
    static Vec3 mousePosition();
    /// Wheel movement this frame (y > 0 away from the user).
    static Vec2 mouseScrollDelta();

    static int touchCount();
    /// The index-th touch of this frame, in the order the fingers went down. Out of range returns a
    /// default touch with an error logged.
    static Touch GetTouch(int index);
    static bool touchSupported() { return true; }

    /// "Horizontal" (A/D, left/right arrows, stick x) and "Vertical" (S/W, down/up arrows, stick y),
    /// in [-1, 1]. Keys ramp at 3 units per second and snap to 0 on reversal; the stick is read with a
    /// 0.19 dead zone. The larger of the two wins. Unknown names read 0 (logged once).
    static float GetAxis(std::string_view name);
    /// As GetAxis with keys at -1, 0 or 1.
    static float GetAxisRaw(std::string_view name);
    static void ResetInputAxes();
    /// Left stick after the dead zone, y up.
    static Vec2 gamepadLeftStick();
    static bool hasGamepad();
    /// Gamepad buttons by SDL_GameControllerButton (0 is the bottom face button, "A").
    static bool GetGamepadButton(int button);
    static bool GetGamepadButtonDown(int button);
    static bool GetGamepadButtonUp(int button);

    /// The two menu actions: Submit (Enter, keypad Enter, Space, gamepad A or Start) and Cancel
    /// (Escape, gamepad B).
    enum class Action { Submit, Cancel };
    static bool GetButton(Action action);
    static bool GetButtonDown(Action action);
    /// By name ("Submit", "Cancel"); unknown names read false (logged once).
    static bool GetButtonDown(std::string_view name);
    /// Marks this frame's press of `action` as taken (a shortcut button pressed by it).
    static void UseButton(Action action);
    /// Down this frame and not taken by a shortcut button yet: read it in LateUpdate, after the
    /// buttons' Update, so a key that closed an advertisement or pressed "skip" does nothing more.
    static bool GetButtonDownUnused(Action action);

    /// What the player last used: a press, touch or stick move changes it; hints name its controls.
    enum class Device { Pointer, Keyboard, Gamepad };
    static Device lastDevice();
    /// Whether the last pointer press was a finger (else the mouse): hints say tap or click.
    static bool lastPointerIsTouch();

    /// Applies one SDL event now, stamped with the current frame.
    static void HandleEvent(const SDL_Event& e);
    /// Applies `e` in the input phase `delayFrames` frames after the next one starts (0: the next
    /// frame). The injector's path.
    static void QueueEvent(const SDL_Event& e, int delayFrames = 0);
    /// Releases every held key, button, touch (as Canceled) and the stick.
    static void ReleaseAll();

    /// Called with every event as it is applied, whichever path it came by (device or injector):
    /// what a recording keeps. Empty removes it.
    using EventTap = std::function<void(const SDL_Event&)>;
    static void SetEventTap(EventTap tap);
    /// Off: the window's device events and the injector's are dropped, so only HandleEvent calls
    /// (a replay) move the input. On by default and after Install.
    static void SetLiveInput(bool enabled);
    static bool liveInput();
};

} // namespace engine
