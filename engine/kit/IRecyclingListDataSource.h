#pragma once

namespace engine {

class RecyclingCellView;
class RecyclingListView;

/// What a RecyclingListView asks of the game: how many rows, how tall each is, and a filled cell
/// for a row (normally RecyclingListView::GetCellView(template) followed by the game's SetData).
class IRecyclingListDataSource {
public:
    virtual ~IRecyclingListDataSource() = default;
    virtual int GetNumberOfCells(RecyclingListView& list) = 0;
    /// Reference pixels.
    virtual float GetCellViewSize(RecyclingListView& list, int dataIndex) = 0;
    virtual RecyclingCellView* GetCellView(RecyclingListView& list, int dataIndex, int cellIndex) = 0;
};

} // namespace engine
