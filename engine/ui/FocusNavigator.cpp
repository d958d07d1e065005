#include "engine/ui/FocusNavigator.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiSprites.h"

#include <SDL_gamecontroller.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

struct State {
    Ref<Selectable> focused;
    /// Where the focus was last seen, screen pixels; a lost focus looks for a control near it.
    Vec2 lastCentre{0};
    bool homing = false;
    float homingSince = 0.0f;
    Ref<Canvas> canvas;
    Ref<Image> frame;
    /// The direction held since a move, and when it moves again (unscaled seconds).
    bool holding = false;
    FocusDirection held = FocusDirection::Up;
    float repeatAt = 0.0f;
    /// The pad's stick counts as pushed that way.
    bool stickOn = false;
    FocusDirection stickWay = FocusDirection::Up;
} S;

/// Above every screen and panel, under the scene fade (20000) and what draws above it.
constexpr int kFrameOrder = 19990;
constexpr Color kFrameColor{1.0f, 0.84f, 0.18f, 1.0f};

/// The control's rectangle on screen: bottom-left and top-right corners.
bool ScreenRect(const Selectable* s, Vec2& min, Vec2& max) {
    const auto* rect = s->gameObject()->GetComponent<RectTransform>();
    if (!rect) return false;
    Vec3 c[4];
    rect->GetWorldCorners(c);
    const Vec2 a = rect->WorldToScreenPoint(c[0]), b = rect->WorldToScreenPoint(c[2]);
    min = glm::min(a, b);
    max = glm::max(a, b);
    return true;
}

Vec2 Centre(const Selectable* s) {
    Vec2 min, max;
    return ScreenRect(s, min, max) ? (min + max) * 0.5f : Vec2(0);
}

bool Usable(const Selectable* s) {
    return s && s->isActiveAndEnabled() && s->IsInteractable() && FocusNavigator::Reachable(s);
}

/// The usable control nearest `from`, or null.
Selectable* Nearest(Vec2 from) {
    Selectable* best = nullptr;
    float bestD = 0.0f;
    for (Selectable* s : Object::FindObjectsOfType<Selectable>()) {
        if (!Usable(s)) continue;
        const Vec2 d = Centre(s) - from;
        const float dd = glm::dot(d, d);
        if (!best || dd < bestD) best = s, bestD = dd;
    }
    return best;
}

Vec2 Unit(FocusNavigator::Direction d) {
    switch (d) {
    case FocusNavigator::Direction::Up: return {0, 1};
    case FocusNavigator::Direction::Down: return {0, -1};
    case FocusNavigator::Direction::Left: return {-1, 0};
    case FocusNavigator::Direction::Right: return {1, 0};
    }
    return {0, 0};
}

using D = FocusNavigator::Direction;
struct Binding {
    KeyCode key;
    int pad;
    D d;
};
constexpr Binding kBindings[] = {
    {KeyCode::UpArrow, SDL_CONTROLLER_BUTTON_DPAD_UP, D::Up},
    {KeyCode::DownArrow, SDL_CONTROLLER_BUTTON_DPAD_DOWN, D::Down},
    {KeyCode::LeftArrow, SDL_CONTROLLER_BUTTON_DPAD_LEFT, D::Left},
    {KeyCode::RightArrow, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, D::Right},
};
static_assert(kBindings[static_cast<int>(D::Right)].d == D::Right, "the bindings are indexed by direction");

/// The stick's way, with hysteresis: pushed past kStickPress on its larger axis, held until it drops
/// below kStickRelease along that way or another way is pushed harder past kStickPress.
bool StickWay(Vec2 v, D& out) {
    const float ax = std::fabs(v.x), ay = std::fabs(v.y);
    const D larger = ax >= ay ? (v.x > 0 ? D::Right : D::Left) : (v.y > 0 ? D::Up : D::Down);
    const float largest = std::max(ax, ay);
    if (S.stickOn) {
        const float along = glm::dot(v, Unit(S.stickWay));
        if (along >= FocusNavigator::kStickRelease) {
            out = larger != S.stickWay && largest >= FocusNavigator::kStickPress && largest > along ? larger : S.stickWay;
            return true;
        }
    }
    out = larger;
    return largest >= FocusNavigator::kStickPress;
}

/// `arrows` false: the arrows and the pad's stick belong to an on-screen stick, only the d-pad
/// moves the focus. A press this frame (a key or button down, the stick pushed a new way) moves at
/// once; a hold of the same way moves again on the repeat clock.
bool MoveDirection(FocusNavigator::Direction& out, bool arrows) {
    D way = D::Up;
    const bool stickOn = arrows && StickWay(Input::gamepadLeftStick(), way);
    const bool stickPressed = stickOn && (!S.stickOn || way != S.stickWay);
    S.stickOn = stickOn;
    S.stickWay = way;

    const float now = Time::unscaledTime();
    bool pressed = false;
    for (const Binding& b : kBindings)
        if ((arrows && Input::GetKeyDown(b.key)) || Input::GetGamepadButtonDown(b.pad)) {
            out = b.d;
            pressed = true;
            break;
        }
    if (!pressed && stickPressed) out = way, pressed = true;
    if (pressed) {
        S.holding = true;
        S.held = out;
        S.repeatAt = now + FocusNavigator::kRepeatDelay;
        return true;
    }
    if (!S.holding) return false;
    const Binding& b = kBindings[static_cast<int>(S.held)];
    if (!(arrows && Input::GetKey(b.key)) && !Input::GetGamepadButton(b.pad) && !(stickOn && way == S.held)) {
        S.holding = false;
        return false;
    }
    if (now < S.repeatAt) return false;
    // One move a frame: after a hitch the clock starts again rather than making up the moves.
    S.repeatAt += FocusNavigator::kRepeatInterval;
    if (S.repeatAt <= now) S.repeatAt = now + FocusNavigator::kRepeatInterval;
    out = S.held;
    return true;
}

bool PointerPressed() {
    if (Input::GetMouseButtonDown(0)) return true;
    for (int i = 0; i < Input::touchCount(); ++i)
        if (Input::GetTouch(i).phase == TouchPhase::Began) return true;
    return false;
}

/// Nothing further that way: the first container above the focus that takes the move.
void OfferMove(Selectable* from, FocusNavigator::Direction d) {
    for (Transform* t = from->transform(); t; t = t->parent())
        for (const auto& c : t->gameObject()->components())
            if (auto* h = dynamic_cast<IFocusMoveHandler*>(c.get()))
                if (h->OnFocusMove(d)) return;
}

void HideFrame() {
    if (Image* f = S.frame.get()) f->gameObject()->SetActive(false);
}

/// Puts the frame around the focused control, making it first (a scene load took the old one).
void PlaceFrame(const Selectable* s) {
    Vec2 min, max;
    if (!ScreenRect(s, min, max)) return;
    if (!S.frame) {
        Canvas* canvas = Canvas::Create("Focus Frame", kFrameOrder);
        auto* root = canvas->GetComponent<RectTransform>();
        auto* rect = GameObject::Create("Frame", root->transform())->AddComponent<RectTransform>();
        rect->SetAnchors(Vec2(0), Vec2(0));
        rect->SetPivot(Vec2(0));
        Image* img = rect->gameObject()->AddComponent<Image>();
        img->SetSprite(UiSprites::Get("frame"));
        img->SetType(Image::Type::Sliced);
        img->SetRaycastTarget(false); // a tap test at the control must still find the control
        S.canvas = canvas;
        S.frame = img;
    }
    Image* img = S.frame.get();
    const float scale = std::max(S.canvas ? S.canvas->scaleFactor() : 1.0f, 1e-3f);
    img->gameObject()->SetActive(true);
    RectTransform* rect = img->rectTransform();
    rect->SetAnchoredPosition((min - Vec2(FocusNavigator::kFramePadding)) / scale);
    rect->SetSizeDelta((max - min + Vec2(2.0f * FocusNavigator::kFramePadding)) / scale);
    // A soft pulse on real time, so the frame reads as the focus and not as part of the panel.
    const float pulse = 0.75f + 0.25f * std::sin(Time::unscaledTime() * 6.0f);
    img->SetColor(Color(kFrameColor.r, kFrameColor.g, kFrameColor.b, pulse));
}

} // namespace

Selectable* FocusNavigator::focused() { return S.focused.get(); }
RectTransform* FocusNavigator::frame() {
    Image* f = S.frame.get();
    return f && f->gameObject()->activeInHierarchy() ? f->rectTransform() : nullptr;
}

void FocusNavigator::Reset() {
    // The frame belongs to the scene going away; a later focus makes a new one.
    S = State{};
}

namespace {
void Drop() {
    S.focused = nullptr;
    S.homing = false;
    HideFrame();
}
} // namespace

void FocusNavigator::Focus(Selectable* s) {
    S.focused = s;
    S.homing = false;
    if (!s) {
        HideFrame();
        return;
    }
    S.lastCentre = Centre(s);
    PlaceFrame(s);
}

bool FocusNavigator::Reachable(const Selectable* s) {
    const auto* rect = s->gameObject()->GetComponent<RectTransform>();
    if (!rect) return false;
    const Vec2 c = rect->ScreenCentre();
    if (c.x < 0 || c.y < 0 || c.x >= Screen::width() || c.y >= Screen::height()) return false;
    const RaycastResult hit = EventSystem::Raycast(c);
    for (const Transform* t = hit.gameObject ? hit.gameObject->transform() : nullptr; t; t = t->parent())
        if (t == s->transform()) return true;
    return false;
}

Selectable* FocusNavigator::FindInOrder(bool backwards) {
    // Reading order: rows from the top (within 40 px counts as one row), then left to right.
    auto before = [](Vec2 a, Vec2 b) { return std::fabs(a.y - b.y) > 40.0f ? a.y > b.y : a.x < b.x; };
    Selectable* from = S.focused.get();
    if (!Usable(from)) from = nullptr;
    const Vec2 origin = from ? Centre(from) : Vec2(0);
    Selectable *best = nullptr, *wrap = nullptr;
    Vec2 bestAt(0), wrapAt(0);
    for (Selectable* s : Object::FindObjectsOfType<Selectable>()) {
        if (s == from || !Usable(s)) continue;
        const Vec2 at = Centre(s);
        // The first after the focus (or before it, backwards); else wrap to the first or last of all.
        const bool ahead = !from || (backwards ? before(at, origin) : before(origin, at));
        if (ahead && (!best || (backwards ? before(bestAt, at) : before(at, bestAt)))) best = s, bestAt = at;
        if (!wrap || (backwards ? before(wrapAt, at) : before(at, wrapAt))) wrap = s, wrapAt = at;
    }
    return best ? best : wrap;
}

Selectable* FocusNavigator::FindNext(Direction d) {
    Selectable* from = S.focused.get();
    if (!Usable(from)) from = nullptr;
    if (!from) return Nearest(Vec2(Screen::width() * 0.5f, Screen::height() * 0.5f));
    const Vec2 origin = Centre(from), dir = Unit(d);
    Selectable* best = nullptr;
    float bestScore = 0.0f;
    for (Selectable* s : Object::FindObjectsOfType<Selectable>()) {
        if (s == from || !Usable(s)) continue;
        const Vec2 v = Centre(s) - origin;
        const float along = glm::dot(v, dir);
        const float across = std::fabs(v.x * dir.y - v.y * dir.x);
        // Ahead, and inside a 60-degree half cone: a control level with the focus beats one nearer
        // but off to the side.
        if (along < 1.0f || across > along * 1.8f) continue;
        const float score = along + 2.0f * across;
        if (!best || score < bestScore) best = s, bestScore = score;
    }
    return best;
}

void FocusNavigator::Process() {
    // A pointer player sees no focus; nor does one walking with the keys.
    if (PointerPressed() || Joystick::KeysHoldAStick()) {
        if (S.focused || S.homing) Drop();
        S.holding = false;
        return;
    }
    Selectable* f = S.focused.get();
    if (f && !Usable(f)) {
        // Gone under a panel, off its page or away: look near where it was for a while.
        if (!S.homing) S.homing = true, S.homingSince = Time::unscaledTime();
        f = nullptr;
        HideFrame();
    }
    if (S.homing) {
        if (Selectable* near = Nearest(S.lastCentre)) {
            Focus(near);
            f = near;
        } else if (Time::unscaledTime() - S.homingSince > kRehomeSeconds) {
            Drop();
        }
    }

    Direction d = Direction::Up;
    const bool move = MoveDirection(d, !Joystick::KeysSteerAStick()); // every frame: it keeps the stick's state
    if (Input::GetKeyDown(KeyCode::Tab)) {
        // Tab walks in reading order, Shift+Tab back; it works beside a stick that takes the arrows.
        const bool back = Input::GetKey(KeyCode::LeftShift) || Input::GetKey(KeyCode::RightShift);
        if (Selectable* next = FindInOrder(back)) {
            Focus(next);
            f = next;
        }
    } else if (move) {
        if (Selectable* next = FindNext(d)) {
            Focus(next);
            f = next;
        } else if (f) {
            OfferMove(f, d);
        }
    }
    if (!f) return;
    S.lastCentre = Centre(f);
    PlaceFrame(f);
    if (Input::GetButtonDownUnused(Input::Action::Submit)) {
        Input::UseButton(Input::Action::Submit);
        PointerEventData click;
        click.position = S.lastCentre;
        ExecuteEvents::Execute<IPointerClickHandler>(f->gameObject(), click, &IPointerClickHandler::OnPointerClick);
    }
}

} // namespace engine
