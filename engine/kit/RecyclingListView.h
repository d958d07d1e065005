#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

#include <vector>

namespace engine {

class IRecyclingListDataSource;
class LayoutElement;
class RecyclingCellView;
class RectTransform;
class ScrollRect;

/// A vertical list over the ScrollRect on its object that builds cells only for the rows in view
/// plus lookAheadBefore / lookAheadAfter reference pixels beyond it; rows scrolled out are
/// deactivated and handed out again for rows scrolled in. Row 0 is at the top. The content is a
/// stack: a start spacer standing for the rows above the built ones, the built cells, and an end
/// spacer for the rows below. A cell's height is its LayoutElement's minHeight when it has one
/// (set to the data size whenever the cell is built), otherwise the data size; so a cell may
/// animate its height while the end spacer gives back the difference (AnimateCellSize).
class RecyclingListView : public Behaviour {
public:
    /// (data index, height now) on every step of AnimateCellSize, and (data index) at its end.
    Event<int, float> onCellSizeChanged;
    Event<int> onCellSizeAnimationEnded;

    /// Not owned: the source must outlive the list or be cleared first.
    IRecyclingListDataSource* dataSource() const { return source_; }
    void SetDataSource(IRecyclingListDataSource* source);
    /// Reference pixels beyond the top and bottom of the view whose rows stay built.
    float lookAheadBefore() const { return lookBefore_; }
    void SetLookAheadBefore(float units) { lookBefore_ = units < 0 ? 0 : units; }
    float lookAheadAfter() const { return lookAfter_; }
    void SetLookAheadAfter(float units) { lookAfter_ = units < 0 ? 0 : units; }
    /// Reference pixels between rows.
    float spacing() const { return spacing_; }
    void SetSpacing(float s) { spacing_ = s < 0 ? 0 : s; }

    /// A recycled copy of `cellTemplate` (same template only) or a new one, active under the content.
    RecyclingCellView* GetCellView(const RecyclingCellView* cellTemplate);

    /// Asks the data source again for everything and rebuilds the visible cells, at the top or,
    /// when keepPosition, at the same scroll position (clamped to the new length).
    void ReloadData(bool keepPosition = false);
    /// Calls RefreshCellView on every built cell.
    void RefreshActiveCellViews();

    int numberOfCells() const { return static_cast<int>(sizes_.size()); }
    /// Reference pixels from the top of the content to the top of the view.
    float scrollPosition() const;
    void SetScrollPosition(float position);
    /// Largest scroll position (0 when everything fits).
    float scrollSize() const;
    /// Scroll position that puts the top (or, with beforeCell false, the bottom) of a row at the
    /// top of the view, unclamped.
    float GetScrollPositionForDataIndex(int dataIndex, bool beforeCell = true) const;
    /// Puts the point `cellOffset` (0 top .. 1 bottom) of a row at the point `viewOffset`
    /// (0 top .. 1 bottom) of the view, clamped to the scroll range.
    void JumpToDataIndex(int dataIndex, float viewOffset = 0.0f, float cellOffset = 0.0f);
    /// The built cell of a row, or null.
    RecyclingCellView* GetCellViewAtDataIndex(int dataIndex) const;
    /// Built cells in row order.
    const std::vector<Ref<RecyclingCellView>>& activeCells() const { return active_; }
    LayoutElement* endSpacer() const;

    /// Animates a built row's height from `from` to `to` over `seconds` (unscaled) while the end
    /// spacer shrinks by as much as the row grows, so the content keeps its length; the data source
    /// is expected to report `to` for the row already. The spacer is restored at the end. One
    /// animation at a time: a new one finishes the running one.
    void AnimateCellSize(int dataIndex, float from, float to, float seconds);

protected:
    void OnDestroy() override;
    void LateUpdate() override;

private:
    bool Setup();
    float ViewHeight() const;
    /// Builds and recycles so the built rows cover the view and look-ahead.
    void UpdateActiveRange(bool force);
    void Recycle(RecyclingCellView* cell);
    void Build(int dataIndex, bool atFront);
    void Restack();
    void FinishAnimation();

    IRecyclingListDataSource* source_ = nullptr;
    Ref<ScrollRect> scroll_;
    Ref<RectTransform> content_;
    Ref<LayoutElement> startSpacer_;
    Ref<LayoutElement> endSpacer_;
    float lookBefore_ = 0.0f;
    float lookAfter_ = 0.0f;
    float spacing_ = 0.0f;
    std::vector<float> sizes_;
    /// offsets_[i]: top of row i from the content's top; offsets_[n] is the length.
    std::vector<float> offsets_;
    std::vector<Ref<RecyclingCellView>> active_;
    std::vector<Ref<RecyclingCellView>> recycled_;
    int builtLo_ = -1, builtHi_ = -1;

    struct SizeAnimation {
        int dataIndex = -1;
        float from = 0, to = 0, seconds = 0, elapsed = 0, current = 0;
        bool spacerWasActive = false;
        float spacerHeight = 0;
    } anim_;
};

} // namespace engine
