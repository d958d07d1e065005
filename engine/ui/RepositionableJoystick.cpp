/*
 * Moves the joystick's background to the pressed point before the base class handles the press,
 * and puts it back once the base class has handled the release.
 */
#include "engine/ui/RepositionableJoystick.h"

#include "engine/ui/RectTransform.h"

namespace engine {

void RepositionableJoystick::OnPointerDown(PointerEventData& e) {
    RectTransform* bg = background();
    RectTransform* parent = bg ? bg->parentRect() : nullptr;
    Vec2 local;
    if (bg && parent && parent->ScreenPointToLocalPoint(e.position, local)) {
        // Stored at the first press that maps onto the parent, so later presses can't replace it
        // with an already moved position.
        if (!haveHome_) home_ = bg->anchoredPosition(), haveHome_ = true;
        // Anchored position is relative to the anchor point inside the parent.
        Rect r = parent->rect();
        Vec2 anchor = r.min() + (bg->anchorMin() + (bg->anchorMax() - bg->anchorMin()) * bg->pivot()) * r.size();
        bg->SetAnchoredPosition(local - anchor);
    }
    Joystick::OnPointerDown(e);
}

void RepositionableJoystick::OnPointerUp(PointerEventData& e) {
    Joystick::OnPointerUp(e);
    if (returnOnRelease_ && haveHome_ && background()) background()->SetAnchoredPosition(home_);
}

} // namespace engine
