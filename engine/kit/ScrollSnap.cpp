/*
 * Turns a horizontal ScrollRect into a pager by working in slots: a slot is an unbounded integer
 * position one pitch wide, and a looping strip maps slots to panels modulo the count. The scroll
 * position lives in the content's anchored x, read and written with its sign flipped as the
 * offset. Each Update takes one of drag, drift, glide or coasting, moves mode_ between Free,
 * Snapping and Settled, and lays the panels out again. A new selection is made on arrival, in
 * Settle, which also sets the page dots and raises the event; Update polls the dots for taps.
 */
#include "engine/kit/ScrollSnap.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"

#include <cmath>

namespace engine {

namespace {
/// Closer than this (reference pixels) counts as resting on the panel.
constexpr float kRestDistance = 0.5f;
// The % of C++ keeps the sign of the dividend, so the second step lifts negatives into 0..n-1:
// Wrap(-1, 5) is (-1 + 5) % 5 = 4. n must not be 0.
int Wrap(int v, int n) { return ((v % n) + n) % n; }
} // namespace

bool ScrollSnap::Setup() {
    if (scroll_ && content_) return true;
    ScrollRect* s = GetComponent<ScrollRect>();
    if (!s || !s->content()) return false;
    scroll_ = s;
    content_ = s->content();
    s->SetHorizontal(true);
    s->SetVertical(false);
    s->SetMovementType(loop_ ? ScrollRect::MovementType::Unrestricted : ScrollRect::MovementType::Elastic);
    // Content: full view height, its left edge at the view's left edge when the offset is 0.
    RectTransform* c = content_.get();
    c->SetAnchors({0, 0}, {0, 1});
    // With the pivot on the left edge, widening the content as panels are added leaves that edge,
    // and so the offset, where it was.
    c->SetPivot({0, 0.5f});
    c->SetSizeDelta({0, 0});
    c->SetAnchoredPosition({0, 0});
    return true;
}

void ScrollSnap::SetLoop(bool loop) {
    loop_ = loop;
    if (ScrollRect* s = scroll_.get())
        s->SetMovementType(loop ? ScrollRect::MovementType::Unrestricted : ScrollRect::MovementType::Elastic);
    // Leaving Settled makes Update measure the rest position again, so the view snaps or settles
    // anew and raises onPanelCentered again.
    if (mode_ == Mode::Settled) mode_ = Mode::Free;
}

void ScrollSnap::SetPanelWidth(float w) {
    if (w < 0) {
        Log::Warning("ScrollSnap::SetPanelWidth: negative width {}", w);
        return;
    }
    panelWidth_ = w;
    if (mode_ == Mode::Settled) mode_ = Mode::Free;
}

void ScrollSnap::SetDriftSpeed(float unitsPerSecond) {
    drift_ = unitsPerSecond;
    if (drift_ == 0.0f && Setup() && !panels_.empty()) SnapTo(NearestSlot());
    else if (drift_ != 0.0f) mode_ = Mode::Free;
}

void ScrollSnap::SetDecelerationRate(float r) { deceleration_ = Mathf::Clamp01(r); }

ToggleGroup* ScrollSnap::pagination() const { return pagination_.get(); }

void ScrollSnap::SetPagination(ToggleGroup* group) {
    pagination_ = group;
    UpdateDots();
}

RectTransform* ScrollSnap::GetPanel(int index) const {
    if (index < 0 || index >= panelCount()) return nullptr;
    return panels_[index].get();
}

float ScrollSnap::ViewWidth() const {
    const ScrollRect* s = scroll_.get();
    if (!s) return 0.0f;
    RectTransform* view = s->viewport() ? s->viewport() : s->rectTransform();
    return view->rect().width;
}

float ScrollSnap::Pitch() const {
    float p = panelWidth_ > 0 ? panelWidth_ : ViewWidth();
    // At least 1, since NearestSlot and LayoutPanels divide by it and the view may have no width
    // yet.
    return p > 1.0f ? p : 1.0f;
}

float ScrollSnap::Offset() const { return content_ ? -content_->anchoredPosition().x : 0.0f; }

void ScrollSnap::SetOffset(float offset) {
    if (RectTransform* c = content_.get()) c->SetAnchoredPosition({-offset, c->anchoredPosition().y});
}

// Puts the slot's middle at the view's middle. With pitch 300 and a view 400 wide, slot 0 gives
// 150 - 200 = -50 and slot 2 gives 750 - 200 = 550.
float ScrollSnap::OffsetOfSlot(int slot) const { return (slot + 0.5f) * Pitch() - ViewWidth() * 0.5f; }

int ScrollSnap::NearestSlot() const {
    // Inverse of OffsetOfSlot, rounded: at pitch 300 and view width 400, offset 500 gives 700 /
    // 300 - 0.5 = 1.83, so slot 2.
    int slot = Mathf::RoundToInt((Offset() + ViewWidth() * 0.5f) / Pitch() - 0.5f);
    return loop_ ? slot : Mathf::Clamp(slot, 0, panelCount() - 1);
}

int ScrollSnap::PanelOfSlot(int slot) const {
    int n = panelCount();
    if (n == 0) return -1;
    return loop_ ? Wrap(slot, n) : Mathf::Clamp(slot, 0, n - 1);
}

int ScrollSnap::centeredPanel() const { return content_ ? PanelOfSlot(NearestSlot()) : -1; }

int ScrollSnap::Rebase() {
    int shown = NearestSlot();
    if (!loop_) return shown;
    // Slots map to panels modulo the count, which is about to change: move to the copy in 0..n-1
    // (looks the same, the strip wraps).
    int panel = PanelOfSlot(shown), shift = shown - panel;
    // With 5 panels and slot 7 shown, panel is 2 and shift is 5, so the offset drops by five
    // pitches, one full turn. The target moves by the same shift, which keeps the remaining
    // distance of a running glide.
    SetOffset(Offset() - shift * Pitch());
    targetSlot_ -= shift;
    return panel;
}

void ScrollSnap::SnapTo(int slot) {
    targetSlot_ = slot;
    snapVelocity_ = 0.0f;
    mode_ = Mode::Snapping;
    // Leftover inertia would go on moving the content against the glide.
    if (ScrollRect* s = scroll_.get()) s->StopMovement();
}

void ScrollSnap::Settle() {
    // The state is written before the event, so a handler sees a settled view and can call
    // GoToPanel without its new target being overwritten.
    mode_ = Mode::Settled;
    selected_ = PanelOfSlot(targetSlot_);
    UpdateDots();
    onPanelCentered.Invoke(centeredPanel(), selected_);
}

GameObject* ScrollSnap::AddToBack(const GameObject* original) { return Add(original, panelCount()); }
GameObject* ScrollSnap::AddToFront(const GameObject* original) { return Add(original, 0); }

GameObject* ScrollSnap::Add(const GameObject* original, int index) {
    if (!original) {
        Log::Error("ScrollSnap::Add: no template");
        return nullptr;
    }
    if (!Setup()) {
        Log::Error("ScrollSnap::Add: '{}' has no ScrollRect with content", gameObject()->name());
        return nullptr;
    }
    GameObject* copy = Object::Instantiate(original, content_->transform(), false);
    RectTransform* rt = copy->GetComponent<RectTransform>();
    if (!rt) {
        Log::Error("ScrollSnap::Add: template '{}' is not a UI object", original->name());
        Object::Destroy(copy);
        return nullptr;
    }
    copy->SetActive(true);
    AddPanel(rt, index);
    return copy;
}

void ScrollSnap::AddPanel(RectTransform* panel, int index) {
    if (!panel || index < 0 || index > panelCount()) {
        Log::Error("ScrollSnap::AddPanel: bad panel or index {} of {}", index, panelCount());
        return;
    }
    if (!Setup()) {
        Log::Error("ScrollSnap::AddPanel: '{}' has no ScrollRect with content", gameObject()->name());
        return;
    }
    bool first = panels_.empty();
    int shown = first ? 0 : Rebase();
    panel->transform()->SetParent(content_->transform(), false);
    panel->SetAnchors({0, 0.5f}, {0, 0.5f});
    panels_.insert(panels_.begin() + index, panel);
    // Keep showing the same panel: an insert at or before it pushes it one pitch right.
    if (!first && index <= PanelOfSlot(shown)) {
        SetOffset(Offset() + Pitch());
        if (mode_ == Mode::Snapping) ++targetSlot_;
        if (selected_ >= index) ++selected_;
    }
    if (first) SetOffset(OffsetOfSlot(0));
    content_->SetSizeDelta({Pitch() * panelCount(), 0});
    if (mode_ == Mode::Settled) mode_ = Mode::Free;
    LayoutPanels();
    UpdateDots();
}

void ScrollSnap::Remove(int index) {
    if (index < 0 || index >= panelCount()) {
        Log::Error("ScrollSnap::Remove: index {} of {}", index, panelCount());
        return;
    }
    int shown = Rebase();
    if (RectTransform* p = panels_[index].get()) Object::Destroy(p->gameObject());
    panels_.erase(panels_.begin() + index);
    if (index < PanelOfSlot(shown)) SetOffset(Offset() - Pitch());
    if (selected_ > index) --selected_;
    // Removing the last remaining panel leaves -1, the value for no selection.
    if (selected_ >= panelCount()) selected_ = panelCount() - 1;
    content_->SetSizeDelta({Pitch() * panelCount(), 0});
    if (mode_ != Mode::Free && !panels_.empty()) SnapTo(NearestSlot());
    LayoutPanels();
    UpdateDots();
}

void ScrollSnap::GoToPanel(int index, bool instant) {
    if (index < 0 || index >= panelCount()) {
        Log::Error("ScrollSnap::GoToPanel: index {} of {}", index, panelCount());
        return;
    }
    drift_ = 0.0f;
    int slot = index;
    if (loop_) { // the copy of `index` nearest the current place
        int n = panelCount(), near = NearestSlot();
        // Counts 0..n-1 steps forward from near; more than half a turn goes backwards instead.
        // With 5 panels at slot 0, panel 3 is 3 steps ahead, which is over 5 / 2 = 2, so the slot
        // becomes -2.
        slot = near + Wrap(index - near, n);
        if (slot - near > n / 2) slot -= n;
    }
    SnapTo(slot);
    if (instant) {
        // The mode stays Snapping: the next Update outside a drag finds the target reached and
        // settles, so onPanelCentered comes then and not inside this call.
        SetOffset(OffsetOfSlot(slot));
        LayoutPanels();
    }
}

void ScrollSnap::NextPanel() {
    if (panels_.empty()) return;
    // During a glide the step counts from the target, so two quick calls from panel 0 end at panel
    // 2 instead of both aiming at panel 1.
    int from = mode_ == Mode::Snapping ? targetSlot_ : NearestSlot();
    if (!loop_ && from + 1 >= panelCount()) return;
    drift_ = 0.0f;
    SnapTo(from + 1);
}

void ScrollSnap::PreviousPanel() {
    if (panels_.empty()) return;
    int from = mode_ == Mode::Snapping ? targetSlot_ : NearestSlot();
    if (!loop_ && from <= 0) return;
    drift_ = 0.0f;
    SnapTo(from - 1);
}

void ScrollSnap::Update() {
    if (!Setup() || panels_.empty()) return;
    float dt = Time::unscaledDeltaTime();
    ScrollRect* s = scroll_.get();
    // Runs ahead of the branches so that, outside a drag, a tap clears drift_ and starts its glide
    // in this same frame.
    PollDots();
    if (s->isDragging()) {
        mode_ = Mode::Free; // a drift waits for the release
    } else if (drift_ != 0.0f) {
        mode_ = Mode::Free;
        s->StopMovement();
        float offset = Offset() + drift_ * dt;
        // Raising to dt makes the decay independent of the frame rate: at rate 0.25 a drift of 400
        // is down to 100 after one second, however many frames that took.
        drift_ *= std::pow(deceleration_, dt);
        float lo = OffsetOfSlot(0), hi = OffsetOfSlot(panelCount() - 1);
        if (!loop_ && (offset < lo || offset > hi)) {
            offset = Mathf::Clamp(offset, lo, hi);
            drift_ = 0.0f;
        }
        SetOffset(offset);
        // This also ends a drift that started too slow: with the default threshold of 100, a speed
        // of 50 lasts one frame.
        if (std::fabs(drift_) < snapThreshold_) {
            drift_ = 0.0f;
            SnapTo(NearestSlot());
        }
    } else if (mode_ == Mode::Snapping) {
        s->StopMovement();
        float target = OffsetOfSlot(targetSlot_);
        float offset = Mathf::SmoothDamp(Offset(), target, snapVelocity_, snapTime_, dt);
        if (std::fabs(target - offset) < kRestDistance) {
            // SmoothDamp only creeps towards its target, so the last bit is jumped to land exactly
            // on the panel.
            SetOffset(target);
            Settle();
        } else {
            SetOffset(offset);
        }
    } else if (std::fabs(s->velocity().x) < snapThreshold_) {
        // Slow enough to rest: away from a panel a glide starts, on one the view settles. The mode
        // check keeps Settle, and so the event, to one call per stop.
        int slot = NearestSlot();
        if (std::fabs(Offset() - OffsetOfSlot(slot)) >= kRestDistance) SnapTo(slot);
        else if (mode_ != Mode::Settled) {
            // Settle takes the selection from targetSlot_, which may still hold the slot of an
            // earlier snap.
            targetSlot_ = slot;
            Settle();
        }
    } else {
        mode_ = Mode::Free;
    }
    LayoutPanels();
}

void ScrollSnap::LateUpdate() {
    // The ScrollRect may have moved the content after Update; a looping strip re-wraps.
    if (loop_ && content_ && !panels_.empty()) LayoutPanels();
}

void ScrollSnap::LayoutPanels() {
    int n = panelCount();
    float p = Pitch(), span = p * n, centre = Offset() + ViewWidth() * 0.5f;
    for (int i = 0; i < n; ++i) {
        RectTransform* rt = panels_[i].get();
        if (!rt) continue;
        float x = (i + 0.5f) * p;
        // Shifts the panel by whole spans to the copy nearest the view's centre. With 5 panels at
        // pitch 300 the span is 1500; panel 0 starts at 150, and with the centre at 1400 the ratio
        // 0.83 rounds to 1, so it goes to 1650, just right of panel 4 at 1350.
        if (loop_) x += std::round((centre - x) / span) * span;
        Vec2 pos(x, 0.0f);
        if (rt->anchoredPosition() != pos) rt->SetAnchoredPosition(pos);
    }
}

template <typename Fn> void ScrollSnap::ForEachDot(Fn&& fn) const {
    // Children without a Toggle are skipped and take no dot index, and toggles beyond the panel
    // count are left alone. Nothing is visited until a panel has been selected.
    ToggleGroup* g = pagination_.get();
    if (!g || selected_ < 0) return;
    Transform* row = g->transform();
    int dot = 0;
    for (int c = 0; c < row->childCount() && dot < panelCount(); ++c)
        if (Toggle* t = row->GetChild(c)->gameObject()->GetComponent<Toggle>())
            if (!fn(t, dot++)) return;
}

void ScrollSnap::UpdateDots() {
    // On before off, so a group that forbids switching off never sees none on.
    ForEachDot([&](Toggle* t, int dot) {
        if (dot == selected_) t->SetIsOnWithoutNotify(true);
        return true;
    });
    ForEachDot([&](Toggle* t, int dot) {
        if (dot != selected_) t->SetIsOnWithoutNotify(false);
        return true;
    });
}

void ScrollSnap::PollDots() {
    // A tap is noticed by state: a dot that is on but is neither the selected one nor the glide's
    // target. With panel 1 selected and dot 3 tapped, dot 3 stays on until arrival; without the
    // target check every Update would call GoToPanel again and reset the glide's velocity.
    int target = mode_ == Mode::Snapping ? PanelOfSlot(targetSlot_) : selected_, tapped = -1;
    ForEachDot([&](Toggle* t, int dot) {
        if (t->isOn() && dot != selected_ && dot != target) tapped = dot;
        return tapped < 0;
    });
    if (tapped >= 0) GoToPanel(tapped);
}

} // namespace engine
