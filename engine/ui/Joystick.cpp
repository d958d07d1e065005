/*
 * Turns pointer drags and the raw key axes into one stick value. Both paths end in SetInput, which
 * filters the vector, moves the handle and raises onValueChanged when the value differs from
 * input_. A pointer outranks the keys: Update returns early while pointer_ is set, and
 * OnPointerDown takes over a key hold. g_enabled lists the sticks between OnEnable and OnDisable
 * for the two static key queries.
 */
#include "engine/ui/Joystick.h"

#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"

#include <cmath>
#include <vector>

namespace engine {

namespace {
/// The enabled sticks (a handful at most).
std::vector<Ref<Joystick>> g_enabled;
} // namespace

bool Joystick::KeysSteerAStick() {
    for (const Ref<Joystick>& j : g_enabled)
        if (j && j->keyboard_) return true;
    return false;
}

bool Joystick::KeysHoldAStick() {
    for (const Ref<Joystick>& j : g_enabled)
        if (j && j->keyboard_ && j->keys_) return true;
    return false;
}

void Joystick::OnEnable() {
    // Erasing first keeps a stick listed once however often it is enabled, and also drops entries
    // whose stick is gone.
    std::erase_if(g_enabled, [this](const Ref<Joystick>& j) { return !j || j.get() == this; });
    g_enabled.emplace_back(this);
}

void Joystick::SetDeadZone(float d) { deadZone_ = Mathf::Clamp01(d); }
RectTransform* Joystick::background() const { return background_.get(); }
void Joystick::SetBackground(RectTransform* r) { background_ = r; }
RectTransform* Joystick::handle() const { return handle_.get(); }
void Joystick::SetHandle(RectTransform* r) { handle_ = r; }

Vec2 Joystick::CenterOnScreen() const {
    RectTransform* bg = background_.get();
    if (!bg) bg = rectTransform();
    Vec3 c[4];
    bg->GetWorldCorners(c);
    // Corners 0 and 2 are diagonal opposites, so their midpoint is the centre whatever the pivot.
    return bg->WorldToScreenPoint((c[0] + c[2]) * 0.5f);
}

float Joystick::ReachPixels() const {
    if (maxRange_ > 0) return maxRange_;
    RectTransform* bg = background_.get();
    if (!bg) bg = rectTransform();
    Vec3 c[4];
    bg->GetWorldCorners(c);
    Vec2 a = bg->WorldToScreenPoint(c[0]), b = bg->WorldToScreenPoint(c[3]);
    // Corners 0 and 3 span the bottom edge, so 200 pixels give a reach of 100; the floor of 1
    // keeps OnDrag from dividing by zero.
    return std::max(glm::length(b - a) * 0.5f, 1.0f);
}

void Joystick::SetInput(Vec2 raw) {
    if (axes_ == AxisOptions::Horizontal) raw.y = 0;
    if (axes_ == AxisOptions::Vertical) raw.x = 0;
    float m = glm::length(raw);
    // The dead zone cuts without rescaling: at 0.2, a length of 0.2 gives zero and 0.3 stays 0.3.
    // Anything longer than 1 is normalised, so (3, 4) gives (0.6, 0.8).
    Vec2 value = m <= deadZone_ || m == 0 ? Vec2(0) : (m > 1 ? raw / m : raw);
    if (RectTransform* h = handle_.get()) {
        // Reach in the handle's parent units: screen pixels divided by its scale on screen.
        RectTransform* bg = background_.get();
        float pxPerUnit = bg ? glm::length(Vec3(bg->transform()->localToWorldMatrix()[0])) : 1.0f;
        h->SetAnchoredPosition(value * (ReachPixels() / std::max(pxPerUnit, 1e-6f)) * handleRange_);
    }
    if (value != input_) {
        input_ = value;
        onValueChanged.Invoke(input_);
    }
}

void Joystick::OnPointerDown(PointerEventData& e) {
    if (keys_) {
        keys_ = false; // the finger takes over from the keys without a second down event
    } else {
        onPointerDown.Invoke();
    }
    pointer_ = true;
    lastByKeys_ = false;
    pointerId_ = e.pointerId;
    // Needs pointer_ and pointerId_ set above, or OnDrag would return early; the press alone thus
    // already steers.
    OnDrag(e);
}

void Joystick::OnInitializePotentialDrag(PointerEventData& e) { e.useDragThreshold = false; }
void Joystick::OnBeginDrag(PointerEventData&) {}
void Joystick::OnEndDrag(PointerEventData&) {}

void Joystick::OnDrag(PointerEventData& e) {
    if (!pointer_ || e.pointerId != pointerId_) return;
    SetInput((e.position - CenterOnScreen()) / ReachPixels());
}

void Joystick::OnPointerUp(PointerEventData& e) {
    if (!pointer_ || e.pointerId != pointerId_) return;
    pointer_ = false;
    pointerId_ = -1;
    SetInput(Vec2(0));
    onPointerUp.Invoke();
}

void Joystick::Update() {
    if (pointer_ || !keyboard_) return;
    Vec2 k(Input::GetAxisRaw("Horizontal"), Input::GetAxisRaw("Vertical"));
    if (k != Vec2(0)) {
        if (!keys_) {
            keys_ = true;
            lastByKeys_ = true;
            keyAim_ = k;
            onPointerDown.Invoke();
        } else {
            // At 540 degrees per second and a frame of 1/60 s this turns by at most 9 degrees; the
            // first key frame above takes its direction at once.
            keyAim_ = TurnTowards(keyAim_, k, keyTurnRate_ * Time::unscaledDeltaTime());
        }
        SetInput(keyAim_);
    } else if (keys_) {
        keys_ = false;
        SetInput(Vec2(0));
        onPointerUp.Invoke();
    }
}

Vec2 Joystick::TurnTowards(Vec2 from, Vec2 to, float maxDegrees) {
    const float length = glm::length(to);
    if (glm::length(from) == 0.0f || maxDegrees <= 0.0f) return to;
    const float a = std::atan2(from.y, from.x);
    // Wraps the difference to the shorter way round: from 170 to -170 degrees is a turn of 20, not
    // -340.
    float turn = std::remainder(std::atan2(to.y, to.x) - a, 2.0f * Mathf::PI);
    const float limit = glm::radians(maxDegrees);
    if (std::abs(turn) <= limit || std::abs(turn) > glm::radians(kSnapDegrees)) return to;
    const float b = a + (turn > 0 ? limit : -limit);
    return Vec2(std::cos(b), std::sin(b)) * length;
}

void Joystick::OnDisable() {
    std::erase_if(g_enabled, [this](const Ref<Joystick>& j) { return !j || j.get() == this; });
    // Read before the flags are cleared, so onPointerUp goes out only if something held the stick.
    bool held = pointer_ || keys_;
    pointer_ = keys_ = false;
    pointerId_ = -1;
    SetInput(Vec2(0));
    if (held) onPointerUp.Invoke();
}

} // namespace engine
