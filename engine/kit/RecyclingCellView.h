#pragma once
#include "engine/core/Behaviour.h"

#include <cstdint>

namespace engine {

/// One row of a RecyclingListView. The list reuses the object for other data indices as rows
/// scroll out of view, so a cell shows whatever its last SetData-like call gave it.
class RecyclingCellView : public Behaviour {
public:
    /// Data row shown now (-1 while recycled).
    int dataIndex = -1;
    /// Position among the list's active cells, counted from the first built (changes as it scrolls).
    int cellIndex = -1;
    /// Redraws from the kept data; RecyclingListView::RefreshActiveCellViews calls it on every
    /// active cell.
    virtual void RefreshCellView() {}

private:
    friend class RecyclingListView;
    /// Which template the cell was copied from, so it is only reused for the same one.
    uintptr_t templateKey_ = 0;
};

} // namespace engine
