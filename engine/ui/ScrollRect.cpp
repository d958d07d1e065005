/*
 * Turns drags, wheel steps and leftover velocity into anchored positions of the content.
 * UpdateBounds brings view and content into the view's local space, CalculateOffset then tells how
 * far a proposed move would pull an edge of the content inside the view, and
 * SetContentAnchoredPosition writes the outcome. OnDrag places the content directly while
 * LateUpdate measures velocity_ from that movement, and after the release LateUpdate uses the same
 * velocity to coast or spring back. The bounds must be fresh before an offset is calculated.
 */
#include "engine/ui/ScrollRect.h"

#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"

#include <cmath>

namespace engine {

namespace {
/// How far content dragged `over` past an edge of a view `viewSize` long actually moves.
float RubberDelta(float over, float viewSize) {
    // Keeps the sign of `over` and levels off towards viewSize as the drag grows: 100 past the
    // edge of a 200 long view gives about 43.
    return (1.0f - 1.0f / (std::fabs(over) * 0.55f / viewSize + 1.0f)) * viewSize * Mathf::Sign(over);
}
} // namespace

void ScrollRect::SetDecelerationRate(float r) { deceleration_ = Mathf::Clamp01(r); }
RectTransform* ScrollRect::content() const { return content_.get(); }
void ScrollRect::SetContent(RectTransform* c) { content_ = c; }
RectTransform* ScrollRect::viewport() const { return viewport_.get(); }
void ScrollRect::SetViewport(RectTransform* v) { viewport_ = v; }

RectTransform* ScrollRect::ViewRect() const {
    RectTransform* v = viewport_.get();
    return v ? v : rectTransform();
}

void ScrollRect::UpdateBounds() {
    RectTransform* view = ViewRect();
    viewBounds_ = view->rect();
    RectTransform* c = content_.get();
    if (!c) {
        contentBounds_ = {};
        return;
    }
    // The content's corners in the view's local space.
    Vec3 corners[4];
    c->GetWorldCorners(corners);
    Mat4 toView = glm::inverse(view->transform()->localToWorldMatrix());
    Vec2 lo(1e9f), hi(-1e9f);
    // Taking the extremes of all four corners gives an upright box even when the content is
    // rotated or scaled relative to the view.
    for (const Vec3& w : corners) {
        Vec2 p(toView * Vec4(w, 1.0f));
        lo = glm::min(lo, p), hi = glm::max(hi, p);
    }
    // Content smaller than the view is treated as the view's size, placed by the content's pivot.
    Vec2 size = hi - lo, center = (lo + hi) * 0.5f, excess = viewBounds_.size() - size;
    Vec2 pivot = c->pivot();
    for (int a = 0; a < 2; ++a)
        if (excess[a] > 0) {
            // Keeps the content's pivot side in place while the box grows. With a view 300 high,
            // content 100 high and pivot y 1, the centre drops by 100 and the top edge stays where
            // it was.
            center[a] -= excess[a] * (pivot[a] - 0.5f);
            size[a] = viewBounds_.size()[a];
        }
    contentBounds_ = Rect::MinMax(center - size * 0.5f, center + size * 0.5f);
}

// Returns the correction to add to a move of `delta` so that no gap opens on an enabled axis. For
// a view spanning 0 to 100 and content spanning 0 to 300, a delta of 20 on x opens a gap on the
// left and yields -20. Gaps up to 0.001 are ignored as rounding.
Vec2 ScrollRect::CalculateOffset(Vec2 delta) const {
    Vec2 offset(0);
    if (movement_ == MovementType::Unrestricted) return offset;
    Vec2 lo = contentBounds_.min() + delta, hi = contentBounds_.max() + delta;
    for (int a = 0; a < 2; ++a) {
        if (a == 0 ? !horizontal_ : !vertical_) continue;
        float maxOffset = viewBounds_.max()[a] - hi[a];
        float minOffset = viewBounds_.min()[a] - lo[a];
        if (a == 0) {
            if (minOffset < -0.001f) offset.x = minOffset;
            else if (maxOffset > 0.001f) offset.x = maxOffset;
        } else {
            if (maxOffset > 0.001f) offset.y = maxOffset;
            else if (minOffset < -0.001f) offset.y = minOffset;
        }
    }
    return offset;
}

// Needs a content. A disabled axis keeps its present value, and the bounds are refreshed after a
// move so that later calculations in the same call see the new place.
void ScrollRect::SetContentAnchoredPosition(Vec2 p) {
    RectTransform* c = content_.get();
    Vec2 now = c->anchoredPosition();
    if (!horizontal_) p.x = now.x;
    if (!vertical_) p.y = now.y;
    if (p != now) {
        c->SetAnchoredPosition(p);
        UpdateBounds();
    }
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) { velocity_ = Vec2(0); }

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    if (!isActiveAndEnabled() || !content_) return;
    UpdateBounds();
    if (!ViewRect()->ScreenPointToLocalPoint(e.position, pointerStart_)) return;
    contentStart_ = content_->anchoredPosition();
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    if (!dragging_ || !isActiveAndEnabled() || !content_) return;
    Vec2 local;
    if (!ViewRect()->ScreenPointToLocalPoint(e.position, local)) return;
    UpdateBounds();
    // Measured from the start of the drag rather than the last event, so movement held back at an
    // edge isn't lost when the finger returns.
    Vec2 pos = contentStart_ + (local - pointerStart_);
    Vec2 offset = CalculateOffset(pos - content_->anchoredPosition());
    pos += offset;
    if (movement_ == MovementType::Elastic) {
        // The offset has already put the content back at the edge; this gives part of the
        // overshoot back. An offset of -100 in a 200 wide view leaves the content about 43 past
        // the edge.
        if (offset.x != 0) pos.x -= RubberDelta(offset.x, viewBounds_.width);
        if (offset.y != 0) pos.y -= RubberDelta(offset.y, viewBounds_.height);
    }
    SetContentAnchoredPosition(pos);
}

void ScrollRect::OnEndDrag(PointerEventData&) { dragging_ = false; }

void ScrollRect::OnScroll(PointerEventData& e) {
    if (!isActiveAndEnabled() || !content_) return;
    UpdateBounds();
    Vec2 d(e.scrollDelta.x, -e.scrollDelta.y); // wheel up moves content down
    // With one enabled axis the stronger wheel component drives it, so an ordinary vertical wheel
    // also scrolls a horizontal list.
    if (vertical_ && !horizontal_) {
        if (std::fabs(d.x) > std::fabs(d.y)) d.y = d.x;
        d.x = 0;
    }
    if (horizontal_ && !vertical_) {
        if (std::fabs(d.y) > std::fabs(d.x)) d.x = d.y;
        d.y = 0;
    }
    Vec2 pos = content_->anchoredPosition() + d * sensitivity_ * 40.0f;
    // Elastic content may overshoot here; LateUpdate pulls it back, with a three times longer
    // smoothing time in the frame where scrolling_ is set.
    if (movement_ == MovementType::Clamped) pos += CalculateOffset(pos - content_->anchoredPosition());
    SetContentAnchoredPosition(pos);
    scrolling_ = true;
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content_.get();
    if (!c) return;
    UpdateBounds();
    float dt = Time::unscaledDeltaTime();
    Vec2 offset = CalculateOffset(Vec2(0));
    if (!dragging_ && dt > 0 && (offset != Vec2(0) || velocity_ != Vec2(0))) {
        Vec2 pos = c->anchoredPosition();
        for (int a = 0; a < 2; ++a) {
            // Decided per axis: one can spring back while the other still coasts. The spring
            // starts from the current velocity, so the change from coasting has no jump.
            if (movement_ == MovementType::Elastic && offset[a] != 0) {
                float speed = velocity_[a];
                float smooth = scrolling_ ? elasticity_ * 3.0f : elasticity_;
                pos[a] = Mathf::SmoothDamp(pos[a], pos[a] + offset[a], speed, smooth, dt);
                if (std::fabs(speed) < 1) speed = 0;
                velocity_[a] = speed;
            } else if (inertia_) {
                // The power makes the slowdown independent of frame rate: at a rate of 0.135, a
                // speed of 1000 is 135 after one second. Decay alone would take very long to die
                // out, hence the cut-off below 1.
                velocity_[a] *= std::pow(deceleration_, dt);
                if (std::fabs(velocity_[a]) < 1) velocity_[a] = 0;
                pos[a] += velocity_[a] * dt;
            } else {
                velocity_[a] = 0;
            }
        }
        if (movement_ == MovementType::Clamped) {
            offset = CalculateOffset(pos - c->anchoredPosition());
            pos += offset;
        }
        SetContentAnchoredPosition(pos);
    }
    // Must run before prevPosition_ is updated below. Blending evens out jerky input: a frame of
    // 0.02 seconds takes over 20% of the difference, and one of 0.1 seconds or more takes all of
    // it.
    if (dragging_ && inertia_ && dt > 0) {
        Vec2 fresh = (c->anchoredPosition() - prevPosition_) / dt;
        velocity_ = velocity_ + (fresh - velocity_) * Mathf::Clamp01(dt * 10.0f);
    }
    if (!havePrev_ || viewBounds_ != prevViewBounds_ || contentBounds_ != prevContentBounds_ ||
        c->anchoredPosition() != prevPosition_) {
        // The first pass after enabling only records the values, so enabling by itself raises no
        // event.
        bool first = !havePrev_;
        prevViewBounds_ = viewBounds_, prevContentBounds_ = contentBounds_, prevPosition_ = c->anchoredPosition();
        havePrev_ = true;
        if (!first) onValueChanged.Invoke(normalizedPosition());
    }
    scrolling_ = false;
}

float ScrollRect::Normalized(int axis) {
    UpdateBounds();
    float content = contentBounds_.size()[axis], view = viewBounds_.size()[axis];
    // Content that fits has no scroll range, so the division below would be by zero or nearly so;
    // the answer is then one of the two ends.
    if (content <= view || Mathf::Approximately(content, view))
        return viewBounds_.min()[axis] > contentBounds_.min()[axis] ? 1.0f : 0.0f;
    return (viewBounds_.min()[axis] - contentBounds_.min()[axis]) / (content - view);
}

Vec2 ScrollRect::normalizedPosition() { return {Normalized(0), Normalized(1)}; }
float ScrollRect::horizontalNormalizedPosition() { return Normalized(0); }
float ScrollRect::verticalNormalizedPosition() { return Normalized(1); }

void ScrollRect::SetNormalizedPosition(Vec2 p) {
    SetNormalized(p.x, 0);
    SetNormalized(p.y, 1);
}

// The inverse of Normalized: with 200 hidden and a view starting at 0, a value of 0.25 puts the
// content's lower edge at -50. Values outside 0 to 1 are not clamped, and the axis is moved even
// when dragging along it is disabled.
void ScrollRect::SetNormalized(float value, int axis) {
    RectTransform* c = content_.get();
    if (!c) return;
    UpdateBounds();
    float hidden = contentBounds_.size()[axis] - viewBounds_.size()[axis];
    float targetMin = viewBounds_.min()[axis] - value * hidden;
    Vec2 pos = c->anchoredPosition();
    float moved = pos[axis] + targetMin - contentBounds_.min()[axis];
    if (std::fabs(pos[axis] - moved) > 0.01f) {
        pos[axis] = moved;
        c->SetAnchoredPosition(pos);
        velocity_[axis] = 0;
        UpdateBounds();
    }
}

void ScrollRect::OnEnable() { havePrev_ = false; }

void ScrollRect::OnDisable() {
    dragging_ = false;
    velocity_ = Vec2(0);
}

} // namespace engine
