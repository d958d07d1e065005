#pragma once
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/UIBehaviour.h"

namespace engine {

class RectTransform;

/// An on-screen stick: a background circle and a handle (knob, usually its child). A pointer
/// pressing the joystick's rectangle and moving gives Horizontal() and Vertical() in [-1, 1]
/// (0 inside the dead zone, 0 when released); the handle follows, handleRange times the reach.
/// The reach is maxRange screen pixels, or the background's radius when maxRange is 0.
/// With keyboardControl the keys and gamepad stick of Input's axes ("Horizontal", "Vertical", read
/// raw) drive the same values while no pointer holds it, and raise the same pointer-down and
/// pointer-up events: releasing the keys is releasing the stick. Key aim turns towards a new
/// direction at keyTurnRate degrees per second (unscaled), so eight keys give every angle in
/// between; a turn of more than kSnapDegrees (a reversal) is taken at once.
class Joystick : public UIBehaviour,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IInitializePotentialDragHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler {
public:
    enum class AxisOptions { Both, Horizontal, Vertical };

    Event<> onPointerDown;
    Event<> onPointerUp;
    /// The 2D value whenever it changes.
    Event<Vec2> onValueChanged;

    float Horizontal() const { return input_.x; }
    float Vertical() const { return input_.y; }
    Vec2 Direction() const { return input_; }
    /// A pointer or the keys hold it.
    bool isPressed() const { return pointer_ || keys_; }

    RectTransform* background() const;
    void SetBackground(RectTransform* r);
    RectTransform* handle() const;
    void SetHandle(RectTransform* r);
    float handleRange() const { return handleRange_; }
    void SetHandleRange(float r) { handleRange_ = r < 0 ? 0 : r; }
    float deadZone() const { return deadZone_; }
    void SetDeadZone(float d);
    /// Screen pixels; 0 uses the background's radius.
    float maxRange() const { return maxRange_; }
    void SetMaxRange(float px) { maxRange_ = px < 0 ? 0 : px; }
    AxisOptions axisOptions() const { return axes_; }
    void SetAxisOptions(AxisOptions a) { axes_ = a; }
    /// Degrees per second the key aim turns; 0 turns at once.
    float keyTurnRate() const { return keyTurnRate_; }
    void SetKeyTurnRate(float degreesPerSecond) { keyTurnRate_ = degreesPerSecond < 0 ? 0 : degreesPerSecond; }
    static constexpr float kSnapDegrees = 100.0f;
    /// The current hold, or the last one once released, was by the keys or a gamepad.
    bool lastHeldByKeys() const { return lastByKeys_; }
    bool keyboardControl() const { return keyboard_; }
    void SetKeyboardControl(bool v) { keyboard_ = v; }
    /// An enabled stick takes the keys: the arrows steer it, so they do not move the UI's focus.
    static bool KeysSteerAStick();
    /// The keys hold an enabled stick (the player is walking with them).
    static bool KeysHoldAStick();

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;

protected:
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;
    /// Sets the value from a raw vector (reach 1): dead zone, axis options, handle, event.
    void SetInput(Vec2 raw);
    /// Screen pixels of the full reach.
    float ReachPixels() const;
    /// Where the background's centre is on screen.
    Vec2 CenterOnScreen() const;
    /// `from` turned towards `to` by at most maxDegrees, with to's length; a reversal or a zero
    /// `from` gives `to`.
    static Vec2 TurnTowards(Vec2 from, Vec2 to, float maxDegrees);

private:
    Ref<RectTransform> background_;
    Ref<RectTransform> handle_;
    float handleRange_ = 1.0f;
    float deadZone_ = 0.0f;
    float maxRange_ = 0.0f;
    AxisOptions axes_ = AxisOptions::Both;
    bool keyboard_ = true;
    Vec2 input_{0};
    bool pointer_ = false;
    int pointerId_ = -1;
    bool keys_ = false;
    float keyTurnRate_ = 540.0f;
    bool lastByKeys_ = false;
    Vec2 keyAim_{0};
};

} // namespace engine
