#pragma once
#include "engine/core/MathTypes.h"

namespace engine {

class RectTransform;
class Selectable;

enum class FocusDirection { Up, Down, Left, Right };

/// A container that can bring more controls into view when the focus finds nothing further that
/// way (a paged strip turning its page); any component on the focused control or above it.
class IFocusMoveHandler {
public:
    virtual ~IFocusMoveHandler() = default;
    /// True when it moved something into view.
    virtual bool OnFocusMove(FocusDirection d) = 0;
};

/// Keyboard and gamepad focus over the controls on screen. The arrows, the d-pad and the pad's left
/// stick move the focus to the nearest control in that direction among the interactable Selectables
/// a tap at their centre would reach (whatever a panel covers is out of reach), Tab and Shift+Tab in
/// reading order; a frame is drawn around it. A held direction repeats the move after
/// kRepeatDelay, then every kRepeatInterval, on real time (unscaled), whatever the frame rate. The
/// stick counts as pushed past kStickPress on its larger axis and as let go only below
/// kStickRelease along that way, so a push that wavers near the edge is still one move.
/// Submit (Enter, Space, pad A) then clicks the focused control and takes the press, so a shortcut
/// button elsewhere leaves it alone; Cancel is left to the shortcuts (back, close, no thanks).
/// A pointer press hides the focus: a mouse or touch player never sees the frame. While a stick
/// takes the keys (a live fight, the island's keeper) the arrows and the pad's stick are left to
/// it, and walking with them drops the focus; Tab and the d-pad still move it. When the focused control goes away (its
/// panel closed, a page turned, a popup on top) the focus moves to the reachable control nearest
/// where it was, or leaves after a second without one.
class FocusNavigator {
public:
    using Direction = FocusDirection;
    /// Screen pixels the frame stands out of the focused control, each side.
    static constexpr float kFramePadding = 10.0f;
    /// Real seconds a lost focus looks for a control near where it was.
    static constexpr float kRehomeSeconds = 1.0f;
    /// Real seconds a direction is held before its first repeat, then between repeats.
    static constexpr float kRepeatDelay = 0.4f;
    static constexpr float kRepeatInterval = 0.12f;
    /// The left stick's push (after Input's dead zone) that counts as a press, and below which,
    /// along the pushed way, it counts as let go.
    static constexpr float kStickPress = 0.6f;
    static constexpr float kStickRelease = 0.35f;

    /// Once a frame after the event system: navigation keys, Submit, the frame's place.
    static void Process();
    /// Forgets the focus (scene changes, tests).
    static void Reset();

    static Selectable* focused();
    /// Focuses `s` (null clears); shows the frame.
    static void Focus(Selectable* s);
    /// The control a move from the focus (or, without one, from the screen's centre) lands on;
    /// null when nothing reachable lies that way.
    static Selectable* FindNext(Direction d);
    /// The next control in reading order after the focus (Tab), or the one before it; wraps.
    static Selectable* FindInOrder(bool backwards);
    /// Whether a tap at the control's centre would reach it.
    static bool Reachable(const Selectable* s);
    /// The frame drawn around the focus; null while none shows.
    static RectTransform* frame();
};

} // namespace engine
