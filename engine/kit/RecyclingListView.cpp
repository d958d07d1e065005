/*
 * Shows a long vertical list with live cells only for the rows in or near the view, while two
 * spacers stand in for the rows above and below. ReloadData measures every row into sizes_ and the
 * running sums in offsets_, which the later steps rely on. UpdateActiveRange finds the visible
 * rows from those sums, recycles cells that left and builds the ones that entered; Restack then
 * places them. LateUpdate repeats these two steps each frame, so scrolling needs no event of its
 * own. Row counts and sizes are asked for again only by another ReloadData.
 */
#include "engine/kit/RecyclingListView.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/kit/IRecyclingListDataSource.h"
#include "engine/kit/RecyclingCellView.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cassert>

namespace engine {

namespace {
uintptr_t KeyOf(const void* p) { return reinterpret_cast<uintptr_t>(p); }

LayoutElement* MakeSpacer(RectTransform* content, const char* name) {
    RectTransform* rt = RectTransform::Create(name, content);
    rt->SetSizeDelta({0, 0});
    LayoutElement* e = rt->gameObject()->AddComponent<LayoutElement>();
    e->SetMinHeight(0);
    rt->gameObject()->SetActive(false);
    return e;
}

// An inactive spacer, or one driven to a negative height by a shrinking row, takes up no room.
float SpacerHeight(const LayoutElement* e) {
    return e && e->gameObject()->activeSelf() && e->minHeight() > 0 ? e->minHeight() : 0.0f;
}

void SetSpacer(LayoutElement* e, float height) {
    e->SetMinHeight(height);
    if (e->gameObject()->activeSelf() != (height > 0)) e->gameObject()->SetActive(height > 0);
}
} // namespace

// Does its work once and then just returns true; it fails, and can be retried, until there is a
// ScrollRect with content.
bool RecyclingListView::Setup() {
    if (scroll_ && content_) return true;
    ScrollRect* s = GetComponent<ScrollRect>();
    if (!s || !s->content()) return false;
    scroll_ = s;
    content_ = s->content();
    s->SetHorizontal(false);
    s->SetVertical(true);
    RectTransform* c = content_.get();
    // Pinned to the top edge with the pivot there too, so anchoredPosition.y is the distance
    // scrolled: 0 at the top and growing downwards.
    c->SetAnchors({0, 1}, {1, 1});
    c->SetPivot({0.5f, 1});
    c->SetSizeDelta({0, 0});
    c->SetAnchoredPosition({0, 0});
    startSpacer_ = MakeSpacer(c, "Start Spacer");
    endSpacer_ = MakeSpacer(c, "End Spacer");
    active_.reserve(64);
    recycled_.reserve(64);
    return true;
}

// Keeps a borrowed pointer and draws nothing; the rows appear on ReloadData.
void RecyclingListView::SetDataSource(IRecyclingListDataSource* source) { source_ = source; }

LayoutElement* RecyclingListView::endSpacer() const { return endSpacer_.get(); }

float RecyclingListView::ViewHeight() const {
    const ScrollRect* s = scroll_.get();
    if (!s) return 0.0f;
    return (s->viewport() ? s->viewport() : s->rectTransform())->rect().height;
}

RecyclingCellView* RecyclingListView::GetCellView(const RecyclingCellView* cellTemplate) {
    if (!cellTemplate || !Setup()) {
        Log::Error("RecyclingListView::GetCellView: no template, or no ScrollRect with content");
        return nullptr;
    }
    uintptr_t key = KeyOf(cellTemplate);
    for (size_t i = 0; i < recycled_.size(); ++i) {
        RecyclingCellView* cell = recycled_[i].get();
        if (!cell || cell->templateKey_ != key) continue;
        // Order does not matter among recycled cells, so the last one fills the gap.
        recycled_[i] = recycled_.back();
        recycled_.pop_back();
        cell->gameObject()->SetActive(true);
        return cell;
    }
    RecyclingCellView* cell = Object::Instantiate(cellTemplate, content_->transform());
    cell->templateKey_ = key;
    cell->gameObject()->SetActive(true);
    return cell;
}

// Hides the cell and keeps it for GetCellView. The caller must take it out of active_ itself.
void RecyclingListView::Recycle(RecyclingCellView* cell) {
    if (!cell) return;
    cell->dataIndex = -1;
    cell->cellIndex = -1;
    cell->gameObject()->SetActive(false);
    recycled_.push_back(cell);
}

void RecyclingListView::Build(int dataIndex, bool atFront) {
    // Provisional when growing at the front, which shifts the other cells; UpdateActiveRange
    // renumbers them all afterwards.
    int cellIndex = atFront ? 0 : static_cast<int>(active_.size());
    RecyclingCellView* cell = source_->GetCellView(*this, dataIndex, cellIndex);
    assert(cell && "RecyclingListView: the data source returned no cell view");
    if (!cell) return;
    cell->dataIndex = dataIndex;
    if (cell->transform()->parent() != content_->transform()) cell->transform()->SetParent(content_->transform(), false);
    // A reused cell may still carry the height of the row it showed before.
    if (LayoutElement* e = cell->GetComponent<LayoutElement>()) e->SetMinHeight(sizes_[dataIndex]);
    if (atFront) active_.insert(active_.begin(), cell);
    else active_.push_back(cell);
}

void RecyclingListView::ReloadData(bool keepPosition) {
    if (!source_) {
        Log::Error("RecyclingListView::ReloadData: '{}' has no data source", gameObject()->name());
        return;
    }
    if (!Setup()) {
        Log::Error("RecyclingListView::ReloadData: '{}' has no ScrollRect with content", gameObject()->name());
        return;
    }
    float keep = keepPosition ? scrollPosition() : 0.0f;
    // Must come before the cells are recycled, because finishing looks up the animated row's cell
    // by its data index.
    if (anim_.dataIndex >= 0) FinishAnimation();
    for (auto& c : active_) Recycle(c.get());
    active_.clear();
    int n = std::max(0, source_->GetNumberOfCells(*this));
    sizes_.resize(n);
    // offsets_[i] is the top of row i, and one extra entry closes the last row; each step includes
    // the spacing. Sizes 100, 50 and 80 with spacing 10 give 0, 110, 170, 260, and a content
    // length of 250 since no gap follows the last row.
    offsets_.resize(n + 1);
    offsets_[0] = 0;
    for (int i = 0; i < n; ++i) {
        sizes_[i] = std::max(0.0f, source_->GetCellViewSize(*this, i));
        offsets_[i + 1] = offsets_[i] + sizes_[i] + spacing_;
    }
    content_->SetSizeDelta({0, n ? offsets_[n] - spacing_ : 0.0f});
    scroll_->StopMovement();
    content_->SetAnchoredPosition({content_->anchoredPosition().x, Mathf::Clamp(keep, 0.0f, scrollSize())});
    // Forced, because the same row indices may now stand for different data.
    UpdateActiveRange(true);
    Restack();
}

void RecyclingListView::RefreshActiveCellViews() {
    for (auto& c : active_)
        if (RecyclingCellView* cell = c.get()) cell->RefreshCellView();
}

float RecyclingListView::scrollPosition() const { return content_ ? content_->anchoredPosition().y : 0.0f; }

float RecyclingListView::scrollSize() const {
    float len = content_ ? content_->sizeDelta().y : 0.0f;
    // Content shorter than the view cannot scroll, so the range is 0 rather than negative.
    return std::max(0.0f, len - ViewHeight());
}

void RecyclingListView::SetScrollPosition(float position) {
    if (!Setup()) return;
    scroll_->StopMovement();
    content_->SetAnchoredPosition({content_->anchoredPosition().x, Mathf::Clamp(position, 0.0f, scrollSize())});
    UpdateActiveRange(false);
    Restack();
}

float RecyclingListView::GetScrollPositionForDataIndex(int dataIndex, bool beforeCell) const {
    if (dataIndex < 0 || dataIndex >= numberOfCells()) {
        Log::Error("RecyclingListView::GetScrollPositionForDataIndex: index {} of {}", dataIndex, numberOfCells());
        return 0.0f;
    }
    return beforeCell ? offsets_[dataIndex] : offsets_[dataIndex] + sizes_[dataIndex];
}

void RecyclingListView::JumpToDataIndex(int dataIndex, float viewOffset, float cellOffset) {
    if (dataIndex < 0 || dataIndex >= numberOfCells()) {
        Log::Error("RecyclingListView::JumpToDataIndex: index {} of {}", dataIndex, numberOfCells());
        return;
    }
    // Lines up a point of the row with a point of the view, each given as a fraction from its top.
    // With row top 110, size 50, view 120 and both fractions 0.5 the position is 110 + 25 - 60 =
    // 75, which centres the row; SetScrollPosition clamps the result to the ends.
    SetScrollPosition(offsets_[dataIndex] + sizes_[dataIndex] * cellOffset - ViewHeight() * viewOffset);
}

// Returns null for a row that is not built at the moment, even if the index is valid.
RecyclingCellView* RecyclingListView::GetCellViewAtDataIndex(int dataIndex) const {
    for (const auto& c : active_)
        if (RecyclingCellView* cell = c.get(); cell && cell->dataIndex == dataIndex) return cell;
    return nullptr;
}

void RecyclingListView::UpdateActiveRange(bool force) {
    int n = numberOfCells();
    if (force || n == 0) {
        for (auto& c : active_) Recycle(c.get());
        active_.clear();
    }
    if (n == 0) {
        SetSpacer(startSpacer_.get(), 0);
        SetSpacer(endSpacer_.get(), 0);
        return;
    }
    float top = scrollPosition() - lookBefore_, bottom = scrollPosition() + ViewHeight() + lookAfter_;
    // First row whose bottom is below `top`, last row whose top is above `bottom`.
    int lo = static_cast<int>(std::upper_bound(offsets_.begin() + 1, offsets_.end(), top) - offsets_.begin()) - 1;
    // With offsets 0, 110, 170, 260, a top of 115 and a bottom of 235, `lo` is 1 and `hi` is 2.
    // The search stops before offsets_[n], which is the end of the list and not the top of a row.
    int hi = static_cast<int>(std::lower_bound(offsets_.begin(), offsets_.begin() + n, bottom) - offsets_.begin()) - 1;
    // Scrolling past either end can push both searches out of range; clamping keeps at least one
    // row.
    lo = Mathf::Clamp(lo, 0, n - 1);
    hi = Mathf::Clamp(hi, lo, n - 1);
    // Same rows as last time: nothing to build, and the spacers stay as they are (a row the game
    // animates by hand keeps the end spacer it adjusted).
    if (!force && !active_.empty() && lo == builtLo_ && hi == builtHi_) return;
    builtLo_ = lo, builtHi_ = hi;

    // The test against `hi` matters after a long jump upwards, when every old row lies below the
    // new range and all of them must go.
    while (!active_.empty() && (!active_.front() || active_.front()->dataIndex < lo || active_.front()->dataIndex > hi)) {
        Recycle(active_.front().get());
        active_.erase(active_.begin());
    }
    while (!active_.empty() && (!active_.back() || active_.back()->dataIndex > hi)) {
        Recycle(active_.back().get());
        active_.pop_back();
    }
    if (active_.empty()) {
        for (int i = lo; i <= hi; ++i) Build(i, false);
    } else { // what is left is contiguous: grow it at both ends
        int first = active_.front()->dataIndex, last = active_.back()->dataIndex;
        // Runs backwards because each cell is inserted at the front: with 5 first and `lo` 3 it
        // builds 4, then 3, leaving 3, 4, 5.
        for (int i = first - 1; i >= lo; --i) Build(i, true);
        for (int i = last + 1; i <= hi; ++i) Build(i, false);
    }
    for (size_t i = 0; i < active_.size(); ++i)
        if (RecyclingCellView* cell = active_[i].get()) cell->cellIndex = static_cast<int>(i);
    // offsets_[lo] is exactly the room taken by the skipped rows and their spacing.
    SetSpacer(startSpacer_.get(), offsets_[lo]);
    // A running size animation owns the end spacer, so it is left alone until that ends.
    if (anim_.dataIndex < 0) SetSpacer(endSpacer_.get(), offsets_[n] - offsets_[hi + 1]);
}

// Stacks the cells downwards from the start spacer and sets the content length to match. Heights
// come from each cell's LayoutElement when it has one, so a row being animated pushes the rows
// below it.
void RecyclingListView::Restack() {
    if (!content_) return;
    float y = SpacerHeight(startSpacer_.get());
    for (const auto& c : active_) {
        RecyclingCellView* cell = c.get();
        if (!cell) continue;
        const LayoutElement* e = cell->GetComponent<LayoutElement>();
        float h = e && e->minHeight() >= 0 ? e->minHeight() : sizes_[cell->dataIndex];
        RectTransform* rt = cell->GetComponent<RectTransform>();
        if (rt) {
            // Each value is written only when it differs, so a list at rest changes nothing.
            if (rt->anchorMin() != Vec2(0, 1) || rt->anchorMax() != Vec2(1, 1)) rt->SetAnchors({0, 1}, {1, 1});
            if (rt->pivot() != Vec2(0.5f, 1)) rt->SetPivot({0.5f, 1});
            if (rt->anchoredPosition() != Vec2(0, -y)) rt->SetAnchoredPosition({0, -y});
            if (rt->sizeDelta() != Vec2(0, h)) rt->SetSizeDelta({0, h});
        }
        y += h + spacing_;
    }
    // Takes back the gap added after the last cell.
    if (!active_.empty()) y -= spacing_;
    float end = SpacerHeight(endSpacer_.get());
    y += end; // the spacer holds its rows' spacing already
    if (content_->sizeDelta().y != y) content_->SetSizeDelta({content_->sizeDelta().x, y});
}

// Grows or shrinks one built row over time. The end spacer takes the whole difference up front and
// gives it back as the row changes, so the content length stays steady while a row grows. Growing
// from 50 to 90 adds 40 to the spacer, which then falls by 40.
void RecyclingListView::AnimateCellSize(int dataIndex, float from, float to, float seconds) {
    if (anim_.dataIndex >= 0) FinishAnimation();
    RecyclingCellView* cell = GetCellViewAtDataIndex(dataIndex);
    if (!cell) {
        Log::Error("RecyclingListView::AnimateCellSize: row {} is not built", dataIndex);
        return;
    }
    LayoutElement* e = cell->GetComponent<LayoutElement>();
    if (!e) e = cell->gameObject()->AddComponent<LayoutElement>();
    LayoutElement* spacer = endSpacer_.get();
    // The spacer's state is saved before it is changed below, for FinishAnimation to restore.
    anim_ = {dataIndex, from, to, seconds, 0.0f, from, spacer->gameObject()->activeSelf(), spacer->minHeight()};
    e->SetMinHeight(from);
    spacer->SetMinHeight(std::max(0.0f, spacer->minHeight()) + (to - from));
    spacer->gameObject()->SetActive(true);
    // Finishing at once also keeps LateUpdate from dividing by a zero duration.
    if (seconds <= 0) {
        e->SetMinHeight(to);
        FinishAnimation();
    }
    Restack();
}

void RecyclingListView::FinishAnimation() {
    int index = anim_.dataIndex;
    if (RecyclingCellView* cell = GetCellViewAtDataIndex(index))
        if (LayoutElement* e = cell->GetComponent<LayoutElement>()) e->SetMinHeight(anim_.to);
    if (LayoutElement* spacer = endSpacer_.get()) {
        spacer->SetMinHeight(anim_.spacerHeight);
        spacer->gameObject()->SetActive(anim_.spacerWasActive);
    }
    // Cleared before the event, so a handler can start another animation without this one being
    // finished twice.
    anim_ = {};
    onCellSizeAnimationEnded.Invoke(index);
}

void RecyclingListView::LateUpdate() {
    if (!content_ || sizes_.empty()) return;
    if (anim_.dataIndex >= 0) {
        // Unscaled time, so the animation also runs while the game's time scale is zero.
        anim_.elapsed += Time::unscaledDeltaTime();
        float t = Mathf::Clamp01(anim_.elapsed / anim_.seconds);
        float value = Mathf::SmoothStep(anim_.from, anim_.to, t), delta = value - anim_.current;
        anim_.current = value;
        RecyclingCellView* cell = GetCellViewAtDataIndex(anim_.dataIndex);
        // The row may have scrolled out of range; the spacer and the events carry on without its
        // cell.
        LayoutElement* e = cell ? cell->GetComponent<LayoutElement>() : nullptr;
        if (e) e->SetMinHeight(e->minHeight() + delta);
        // Moves opposite to the row: when the row has gained 20 of its 40, the spacer has 20 left
        // to give.
        endSpacer_->SetMinHeight(endSpacer_->minHeight() - delta);
        onCellSizeChanged.Invoke(anim_.dataIndex, value);
        if (t >= 1.0f) FinishAnimation();
    }
    UpdateActiveRange(false);
    Restack();
}

// The source is not owned, so the pointer is only dropped.
void RecyclingListView::OnDestroy() { source_ = nullptr; }

} // namespace engine
