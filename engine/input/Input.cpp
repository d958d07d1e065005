/*
 * Turns SDL events into state that game code polls once per frame. Events arrive through the
 * window listener or the delayed queue, and both end in HandleEvent, which updates the shared
 * state S. Presses, releases, touches and scrolling are stamped with the frame count, so the
 * "down" and "up" queries compare stamps with the current frame and nothing has to be cleared at
 * its end. The registered system attaches the window, drops old touches, delivers due queued
 * events and then posts the smoothing of the key axes. Mouse and touch mirror each other: the left
 * button also makes a touch, and the first finger also drives the mouse.
 */
#include "engine/input/Input.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/MainThreadDispatcher.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/input/Screen.h"
#include "engine/platform/Window.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace engine {

namespace {

// KeyIndex splits the slots in two halves: plain key codes in 0 to 511, scancode-based ones in 512
// to 1023.
constexpr int kKeySlots = 1024;
constexpr int kMaxTouches = 10;
constexpr int kMouseButtons = 3;
constexpr float kStickDeadZone = 0.19f;
// Axis units per second: a held key takes a third of a second to go from 0 to 1, and as long to
// fall back.
constexpr float kAxisSensitivity = 3.0f;
constexpr float kAxisGravity = 3.0f;
constexpr int64_t kMouseFinger = -1; // SDL finger id used for the mouse-as-touch

/// Held state with the frames of the last press and release.
struct Edge {
    bool held = false;
    // Frame counts start at 0, so -1 matches no frame and an untouched key reads as neither
    // pressed nor released.
    int down = -1;
    int up = -1;
};

// One finger, or the mouse acting as one. A negative ended means the touch is still down;
// frameStart holds the position before this frame's first move.
struct TouchSlot {
    int64_t sdlId = 0;
    Touch touch;
    int began = -1;
    int moved = -1;
    int ended = -1;
    bool canceled = false;
    Vec2 frameStart{0.0f};
};

// An event and the number of OnInput passes it still has to sit out.
struct Queued {
    SDL_Event e;
    int delay;
};

struct State {
    std::array<Edge, kKeySlots> keys{};
    std::array<Edge, kMouseButtons> buttons{};
    Vec2 mouse{0.0f};
    Vec2 scroll{0.0f};
    int scrollFrame = -1;
    int anyDown = -1;
    // Only the first touchUsed slots are in use, kept in the order the touches began.
    std::array<TouchSlot, kMaxTouches> touches{};
    int touchUsed = 0;
    bool primaryFinger = false;
    int64_t primaryId = 0;
    SDL_GameController* pad = nullptr;
    Vec2 stick{0.0f};
    std::array<Edge, SDL_CONTROLLER_BUTTON_MAX> padButtons{};
    float smoothH = 0.0f;
    float smoothV = 0.0f;
    std::vector<Queued> queue;
    std::vector<std::string> warnedAxes;
    Window* window = nullptr;
    int listener = 0;
    bool padSubsystem = false;
    Input::Device lastDevice = Input::Device::Pointer;
    bool lastTouch = false;
    bool live = true;
    std::array<int, 2> usedAction{-1, -1}; ///< frame each action was last taken by a shortcut
    Input::EventTap tap;
} S;

int Now() { return Time::frameCount(); }

// Keys without a character carry SDL's scancode bit and go to the upper half: the right arrow,
// scancode 79, lands in slot 591, while 'a' stays at 97. Other codes give -1, which callers must
// check before indexing.
int KeyIndex(SDL_Keycode k) {
    if (k & SDLK_SCANCODE_MASK) return 512 + (k & 511);
    return k >= 0 && k < 512 ? k : -1;
}

// Key repeats arrive as further presses; ignoring them while held keeps the down stamp at the
// frame of the real press, so GetKeyDown is true for one frame only.
void Press(Edge& e) {
    if (e.held) return;
    e.held = true;
    e.down = Now();
    S.anyDown = Now();
}

// A release without a press is ignored. A press and release within one frame leave both stamps on
// that frame, so the down and up queries are both true although held is false.
void Release(Edge& e) {
    if (!e.held) return;
    e.held = false;
    e.up = Now();
}

/// Pixels, y up, from window points, y down.
Vec2 FromPoints(float x, float y) {
    // With a height of 1000 pixels and 0.5 points per pixel, a y of 100 points is 200 pixels from
    // the top and gives 1000 - 200 = 800.
    return {x / Screen::pointsPerPixelX(), static_cast<float>(Screen::height()) - y / Screen::pointsPerPixelY()};
}

// Drops touches that ended in earlier frames but keeps those ended in this one, so their last
// phase can still be read. Slots move down to fill the gaps, so a TouchSlot pointer must not be
// held across this call.
void PruneTouches() {
    int now = Now();
    int w = 0;
    for (int i = 0; i < S.touchUsed; ++i)
        if (S.touches[i].ended < 0 || S.touches[i].ended >= now) S.touches[w++] = S.touches[i];
    S.touchUsed = w;
}

// Skips ended touches, so an SDL id used again in the same frame starts a new touch instead of
// reviving the finished one.
TouchSlot* FindTouch(int64_t sdlId) {
    for (int i = 0; i < S.touchUsed; ++i)
        if (S.touches[i].sdlId == sdlId && S.touches[i].ended < 0) return &S.touches[i];
    return nullptr;
}

void BeginTouch(int64_t sdlId, Vec2 pos, float pressure, bool fromMouse) {
    PruneTouches();
    if (FindTouch(sdlId)) return;
    if (S.touchUsed == kMaxTouches) {
        Log::Warning("input: more than {} touches; finger ignored", kMaxTouches);
        return;
    }
    // The lowest id no slot of this frame holds.
    int id = 0;
    // With ids 0 and 2 in use, 0 is taken and 1 is free. The break leaves before the loop's
    // increment, which would otherwise push the result one too far.
    for (bool taken = true; taken; ++id) {
        taken = false;
        for (int i = 0; i < S.touchUsed; ++i) taken |= S.touches[i].touch.fingerId == id;
        if (!taken) break;
    }
    TouchSlot& s = S.touches[S.touchUsed++];
    s = TouchSlot{};
    s.sdlId = sdlId;
    s.touch.fingerId = id;
    s.touch.position = s.touch.rawPosition = s.frameStart = pos;
    s.touch.pressure = pressure;
    s.touch.fromMouse = fromMouse;
    s.began = Now();
}

void MoveTouch(int64_t sdlId, Vec2 pos) {
    TouchSlot* s = FindTouch(sdlId);
    if (!s) return;
    // Only the first move of a frame records the start, so several moves add up: from 10 to 12 to
    // 15 reports a delta of 5.
    if (s->moved != Now()) s->frameStart = s->touch.position;
    s->moved = Now();
    s->touch.position = pos;
}

void EndTouch(int64_t sdlId, Vec2 pos, bool canceled) {
    TouchSlot* s = FindTouch(sdlId);
    if (!s) return;
    // The last move has to come before ended is set, because MoveTouch finds only touches that are
    // still down.
    if (pos != s->touch.position) MoveTouch(sdlId, pos);
    s->ended = Now();
    s->canceled = canceled;
}

// One gamepad is used at a time; others are ignored while it is open. The index is SDL's device
// index, not the instance id that removal events carry.
void OpenPad(int index) {
    if (S.pad || !SDL_IsGameController(index)) return;
    S.pad = SDL_GameControllerOpen(index);
    if (S.pad) Log::Info("input: gamepad \"{}\"", SDL_GameControllerName(S.pad));
}

float Deadened(float v) {
    float a = std::fabs(v);
    if (a < kStickDeadZone) return 0.0f;
    return Mathf::Sign(v) * Mathf::Clamp01((a - kStickDeadZone) / (1.0f - kStickDeadZone));
}

// Gives -1, 0 or 1; opposite keys held together cancel to 0. The key codes listed here are known
// to have a slot, so KeyIndex is not checked.
float KeysRaw(bool horizontal) {
    auto held = [](SDL_Keycode k) { return S.keys[KeyIndex(k)].held; };
    float pos = horizontal ? (held(SDLK_d) || held(SDLK_RIGHT)) : (held(SDLK_w) || held(SDLK_UP));
    float neg = horizontal ? (held(SDLK_a) || held(SDLK_LEFT)) : (held(SDLK_s) || held(SDLK_DOWN));
    return pos - neg;
}

/// Moves the key axes towards their targets; runs once a frame after every system's input phase.
void SmoothAxes() {
    // Unscaled time keeps the axes moving while timeScale is 0. At 60 frames a second each step is
    // 3 / 60 = 0.05, so full deflection takes 20 frames.
    float dt = Time::unscaledDeltaTime();
    for (int axis = 0; axis < 2; ++axis) {
        float& v = axis == 0 ? S.smoothH : S.smoothV;
        float target = KeysRaw(axis == 0);
        if (target != 0.0f) {
            if (v != 0.0f && Mathf::Sign(v) != Mathf::Sign(target)) v = 0.0f; // snap on reversal
            v = Mathf::MoveTowards(v, target, kAxisSensitivity * dt);
        } else {
            v = Mathf::MoveTowards(v, 0.0f, kAxisGravity * dt);
        }
    }
}

int AxisIndex(std::string_view name) {
    if (name == "Horizontal") return 0;
    if (name == "Vertical") return 1;
    // Warns once per name. The list is shared with the named GetButtonDown, so a name already
    // reported there stays silent here.
    for (const auto& w : S.warnedAxes)
        if (w == name) return -1;
    S.warnedAxes.emplace_back(name);
    Log::Warning("Input: unknown axis \"{}\" reads 0", name);
    return -1;
}

// On a tie the first argument wins, which is the key value in both axis getters.
float Stronger(float a, float b) { return std::fabs(a) >= std::fabs(b) ? a : b; }

// Runs every frame and returns at once while the window is unchanged, so input follows a window
// that is created late or replaced.
void AttachWindow() {
    Window* w = Window::Get();
    if (w == S.window) return;
    if (S.window && S.listener) S.window->RemoveEventListener(S.listener);
    S.window = w;
    S.listener = 0;
    if (!w) return;
    S.listener = w->AddEventListener([](const SDL_Event& e) {
        if (S.live) Input::HandleEvent(e);
    });
    // Started once, with the first window, so that the single SDL_QuitSubSystem in Uninstall
    // balances it. Pads already connected are opened here; later ones come as device events.
    if (!S.padSubsystem && SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {
        S.padSubsystem = true;
        for (int i = 0; i < SDL_NumJoysticks(); ++i) OpenPad(i);
    }
}

class InputSystem final : public EngineSystem {
public:
    void OnInput() override {
        AttachWindow();
        PruneTouches();
        size_t w = 0;
        for (size_t i = 0; i < S.queue.size(); ++i) {
            // A delay of 0 is delivered on the next pass, a delay of 2 on the third. Events that
            // must wait are packed to the front in their order, and resize then drops the rest.
            if (S.queue[i].delay-- <= 0) Input::HandleEvent(S.queue[i].e);
            else S.queue[w++] = S.queue[i];
        }
        S.queue.resize(w);
        // After every system's OnInput, whichever pumped the window.
        MainThreadDispatcher::Post([] { SmoothAxes(); });
    }
};
InputSystem g_system;

} // namespace

void Input::Install() {
    // A repeated Install first undoes the earlier one and starts from blank state.
    Uninstall();
    S.queue.reserve(64);
    Application::AddSystem(&g_system);
    AttachWindow();
}

void Input::Uninstall() {
    Application::RemoveSystem(&g_system);
    // The listener is removed only if the window is still the current one; a stored pointer to a
    // replaced window is not followed.
    if (S.window && S.listener && Window::Get() == S.window) S.window->RemoveEventListener(S.listener);
    S.window = nullptr;
    S.listener = 0;
    // The pad has to be closed before its subsystem shuts down.
    if (S.pad) SDL_GameControllerClose(S.pad);
    S.pad = nullptr;
    if (S.padSubsystem) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    S.padSubsystem = false;
    // Moves the queue's buffer past the reset to keep its reserved capacity. The rest of S returns
    // to defaults, which also drops the event tap and turns live input back on.
    std::vector<Queued> queue = std::move(S.queue);
    queue.clear();
    S = State{};
    S.queue = std::move(queue);
}

bool Input::GetKey(SDL_Keycode key) {
    int i = KeyIndex(key);
    return i >= 0 && S.keys[i].held;
}
bool Input::GetKeyDown(SDL_Keycode key) {
    int i = KeyIndex(key);
    return i >= 0 && S.keys[i].down == Now();
}
bool Input::GetKeyUp(SDL_Keycode key) {
    int i = KeyIndex(key);
    return i >= 0 && S.keys[i].up == Now();
}
bool Input::GetKey(KeyCode key) { return GetKey(static_cast<SDL_Keycode>(key)); }
bool Input::GetKeyDown(KeyCode key) { return GetKeyDown(static_cast<SDL_Keycode>(key)); }
bool Input::GetKeyUp(KeyCode key) { return GetKeyUp(static_cast<SDL_Keycode>(key)); }

bool Input::anyKey() {
    for (const Edge& e : S.keys)
        if (e.held) return true;
    for (const Edge& e : S.buttons)
        if (e.held) return true;
    for (const Edge& e : S.padButtons)
        if (e.held) return true;
    return false;
}
// Press stamps this for keys, mouse buttons and pad buttons alike, so a first finger counts too,
// through the left button it presses.
bool Input::anyKeyDown() { return S.anyDown == Now(); }

bool Input::GetMouseButton(int button) { return button >= 0 && button < kMouseButtons && S.buttons[button].held; }
bool Input::GetMouseButtonDown(int button) {
    return button >= 0 && button < kMouseButtons && S.buttons[button].down == Now();
}
bool Input::GetMouseButtonUp(int button) {
    return button >= 0 && button < kMouseButtons && S.buttons[button].up == Now();
}
Vec3 Input::mousePosition() { return {S.mouse.x, S.mouse.y, 0.0f}; }
// A sum from an earlier frame reads as zero, so it needs no reset between frames.
Vec2 Input::mouseScrollDelta() { return S.scrollFrame == Now() ? S.scroll : Vec2(0.0f); }

int Input::touchCount() {
    int n = 0, now = Now();
    // Uses the same filter as GetTouch, so the indices 0 to touchCount() - 1 are valid there.
    for (int i = 0; i < S.touchUsed; ++i) n += S.touches[i].ended < 0 || S.touches[i].ended == now;
    return n;
}

Touch Input::GetTouch(int index) {
    int now = Now();
    for (int i = 0, seen = 0; i < S.touchUsed; ++i) {
        const TouchSlot& s = S.touches[i];
        if (s.ended >= 0 && s.ended != now) continue;
        if (seen++ != index) continue;
        Touch t = s.touch;
        // An ending outranks a beginning: a tap that starts and ends within one frame reports only
        // Ended or Canceled, never Began.
        if (s.ended == now) t.phase = s.canceled ? TouchPhase::Canceled : TouchPhase::Ended;
        else if (s.began == now) t.phase = TouchPhase::Began;
        else if (s.moved == now) t.phase = TouchPhase::Moved;
        else t.phase = TouchPhase::Stationary;
        // Zero in the frame a touch begins, even if it also moved then.
        t.deltaPosition = s.moved == now && s.began != now ? t.position - s.frameStart : Vec2(0.0f);
        return t;
    }
    Log::Error("Input::GetTouch({}) with {} touches", index, touchCount());
    return Touch{};
}

float Input::GetAxis(std::string_view name) {
    int a = AxisIndex(name);
    if (a < 0) return 0.0f;
    // The larger deflection wins rather than the sum: keys at 0.4 and a stick at -0.7 read -0.7.
    return Stronger(a == 0 ? S.smoothH : S.smoothV, a == 0 ? S.stick.x : S.stick.y);
}

float Input::GetAxisRaw(std::string_view name) {
    int a = AxisIndex(name);
    if (a < 0) return 0.0f;
    return Stronger(KeysRaw(a == 0), a == 0 ? S.stick.x : S.stick.y);
}

// Keys still held ramp up again from 0 on the next smoothing, while the stick reads 0 until its
// next axis event.
void Input::ResetInputAxes() {
    S.smoothH = S.smoothV = 0.0f;
    S.stick = Vec2(0.0f);
}

Vec2 Input::gamepadLeftStick() { return S.stick; }

namespace {
const Edge* PadEdge(int button) {
    return button >= 0 && button < static_cast<int>(S.padButtons.size()) ? &S.padButtons[static_cast<size_t>(button)]
                                                                          : nullptr;
}
} // namespace

bool Input::GetGamepadButton(int button) {
    const Edge* e = PadEdge(button);
    return e && e->held;
}
bool Input::GetGamepadButtonDown(int button) {
    const Edge* e = PadEdge(button);
    return e && e->down == Now();
}
bool Input::GetGamepadButtonUp(int button) {
    const Edge* e = PadEdge(button);
    return e && e->up == Now();
}

bool Input::GetButton(Action action) {
    if (action == Action::Submit)
        return GetKey(KeyCode::Return) || GetKey(SDLK_KP_ENTER) || GetKey(KeyCode::Space) ||
               GetGamepadButton(SDL_CONTROLLER_BUTTON_A) || GetGamepadButton(SDL_CONTROLLER_BUTTON_START);
    return GetKey(KeyCode::Escape) || GetGamepadButton(SDL_CONTROLLER_BUTTON_B);
}

bool Input::GetButtonDown(Action action) {
    if (action == Action::Submit)
        return GetKeyDown(KeyCode::Return) || GetKeyDown(SDLK_KP_ENTER) || GetKeyDown(KeyCode::Space) ||
               GetGamepadButtonDown(SDL_CONTROLLER_BUTTON_A) || GetGamepadButtonDown(SDL_CONTROLLER_BUTTON_START);
    return GetKeyDown(KeyCode::Escape) || GetGamepadButtonDown(SDL_CONTROLLER_BUTTON_B);
}

// The claim is a frame stamp, so it lapses by itself on the next frame. Callers of
// GetButtonDownUnused that ask before the claim still see the press.
void Input::UseButton(Action action) { S.usedAction[static_cast<size_t>(action)] = Now(); }

bool Input::GetButtonDownUnused(Action action) {
    return GetButtonDown(action) && S.usedAction[static_cast<size_t>(action)] != Now();
}

bool Input::GetButtonDown(std::string_view name) {
    if (name == "Submit") return GetButtonDown(Action::Submit);
    if (name == "Cancel") return GetButtonDown(Action::Cancel);
    if (std::find(S.warnedAxes.begin(), S.warnedAxes.end(), name) == S.warnedAxes.end()) {
        S.warnedAxes.emplace_back(name);
        Log::Warning("input: no button named \"{}\"", name);
    }
    return false;
}
bool Input::hasGamepad() { return S.pad != nullptr; }

void Input::QueueEvent(const SDL_Event& e, int delayFrames) {
    // Negative delays count as 0. With live input off the event is dropped, not kept for later.
    if (S.live) S.queue.push_back({e, delayFrames < 0 ? 0 : delayFrames});
}

void Input::SetEventTap(EventTap tap) { S.tap = std::move(tap); }
// Turning it off discards waiting events and ignores the window's, but direct calls to HandleEvent
// still work. Held keys and touches stay as they are; ReleaseAll ends those.
void Input::SetLiveInput(bool enabled) {
    S.live = enabled;
    if (!enabled) S.queue.clear();
}
bool Input::liveInput() { return S.live; }

// Goes through Release, so held keys and buttons report an up in this frame, and open touches end
// as canceled. A finger still on the screen is ignored until it is lifted and put down again.
void Input::ReleaseAll() {
    for (Edge& e : S.keys) Release(e);
    for (Edge& e : S.buttons) Release(e);
    for (Edge& e : S.padButtons) Release(e);
    for (int i = 0; i < S.touchUsed; ++i)
        if (S.touches[i].ended < 0) {
            S.touches[i].ended = Now();
            S.touches[i].canceled = true;
        }
    S.primaryFinger = false;
    S.stick = Vec2(0.0f);
    S.smoothH = S.smoothV = 0.0f;
}

Input::Device Input::lastDevice() { return S.lastDevice; }
bool Input::lastPointerIsTouch() { return S.lastTouch; }

void Input::HandleEvent(const SDL_Event& e) {
    // The tap sees each event before it changes any state, including event types ignored below.
    if (S.tap) S.tap(e);
    switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        if (e.type == SDL_KEYDOWN) S.lastDevice = Device::Keyboard;
        int i = KeyIndex(e.key.keysym.sym);
        if (i < 0) break;
        if (e.type == SDL_KEYDOWN) Press(S.keys[i]);
        else Release(S.keys[i]);
        break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        if (e.button.which == SDL_TOUCH_MOUSEID) break; // fingers drive the mouse themselves
        int b = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1
                : e.button.button == SDL_BUTTON_MIDDLE                                 ? 2
                                                                                        : -1;
        if (b < 0) break;
        S.mouse = FromPoints(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
        bool down = e.type == SDL_MOUSEBUTTONDOWN;
        if (down) {
            S.lastDevice = Device::Pointer;
            S.lastTouch = false;
        }
        if (down) Press(S.buttons[b]);
        else Release(S.buttons[b]);
        // Only the left button doubles as a touch; its slot uses the reserved mouse id.
        if (b == 0) {
            if (down) BeginTouch(kMouseFinger, S.mouse, 1.0f, true);
            else EndTouch(kMouseFinger, S.mouse, false);
        }
        break;
    }
    case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;
        S.mouse = FromPoints(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
        MoveTouch(kMouseFinger, S.mouse);
        break;
    case SDL_MOUSEWHEEL: {
        if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
        // Several wheel events in one frame add up; the first one of a new frame starts again from
        // zero.
        if (S.scrollFrame != Now()) S.scroll = Vec2(0.0f);
        S.scrollFrame = Now();
        float sign = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
        S.scroll += Vec2(e.wheel.preciseX, e.wheel.preciseY) * sign;
        break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        // SDL gives finger positions as fractions with y down: a y of 0.25 on a height of 800
        // becomes 0.75 * 800 = 600.
        Vec2 pos{e.tfinger.x * static_cast<float>(Screen::width()),
                 (1.0f - e.tfinger.y) * static_cast<float>(Screen::height())};
        int64_t id = static_cast<int64_t>(e.tfinger.fingerId);
        if (id == kMouseFinger) id = INT64_MIN; // keep clear of the mouse's slot
        if (e.type == SDL_FINGERDOWN) {
            S.lastDevice = Device::Pointer;
            S.lastTouch = true;
            BeginTouch(id, pos, e.tfinger.pressure, false);
            // The first finger acts as the left mouse button unless the real one is held. When it
            // lifts, fingers already down do not take over; the next new finger does.
            if (!S.primaryFinger && !S.buttons[0].held) {
                S.primaryFinger = true;
                S.primaryId = id;
                S.mouse = pos;
                Press(S.buttons[0]);
            }
        } else if (e.type == SDL_FINGERMOTION) {
            MoveTouch(id, pos);
            if (S.primaryFinger && S.primaryId == id) S.mouse = pos;
        } else {
            EndTouch(id, pos, false);
            if (S.primaryFinger && S.primaryId == id) {
                S.primaryFinger = false;
                S.mouse = pos;
                Release(S.buttons[0]);
            }
        }
        break;
    }
    case SDL_CONTROLLERDEVICEADDED: OpenPad(e.cdevice.which); break;
    case SDL_CONTROLLERDEVICEREMOVED:
        // For removals SDL sends the instance id, so it is compared with the open pad's own id;
        // other devices leaving change nothing.
        if (S.pad && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(S.pad)) == e.cdevice.which) {
            SDL_GameControllerClose(S.pad);
            S.pad = nullptr;
            // No further axis event will come from this pad, so the stick would otherwise keep its
            // last deflection.
            S.stick = Vec2(0.0f);
        }
        break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        if (e.cbutton.button < S.padButtons.size()) {
            if (e.type == SDL_CONTROLLERBUTTONDOWN) Press(S.padButtons[e.cbutton.button]), S.lastDevice = Device::Gamepad;
            else Release(S.padButtons[e.cbutton.button]);
        }
        break;
    case SDL_CONTROLLERAXISMOTION: {
        // SDL's range reaches -32768, which would give slightly less than -1 without the clamp.
        float v = Mathf::Clamp(static_cast<float>(e.caxis.value) / 32767.0f, -1.0f, 1.0f);
        if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) S.stick.x = Deadened(v);
        else if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) S.stick.y = -Deadened(v); // SDL's y points down
        // Drift inside the dead zone reads as 0 and so does not switch the last device to the
        // gamepad.
        if (S.stick != Vec2(0.0f)) S.lastDevice = Device::Gamepad;
        break;
    }
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
            // Key-up events go elsewhere once focus is lost, so held keys would otherwise stick.
            // Releasing first lets focus handlers see the cleared state.
            ReleaseAll();
            Application::SendFocus(false);
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: Application::SendFocus(true); break;
        case SDL_WINDOWEVENT_MINIMIZED: Application::SendPause(true); break;
        case SDL_WINDOWEVENT_RESTORED: Application::SendPause(false); break;
        default: break;
        }
        break;
    default: break;
    }
}

} // namespace engine
