#include "collection/Page.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"

#include <cstdlib>

namespace {
/// Entries per row, or 0 for a single unbounded row.
int PerRow(int row) { return row == 0 ? 0 : std::abs(row); }
} // namespace

engine::Vec2 Page::PositionOf(int index) const {
    const int per = PerRow(row);
    const int r = per == 0 ? 0 : index / per;
    const int c = per == 0 ? index : index % per;
    return {start.x + space.x * static_cast<float>(c), start.y + space.y * static_cast<float>(r + 1)};
}

void Page::SortChild() {
    engine::Transform* t = transform();
    const int n = t->childCount();
    int placed = 0;
    for (int i = 0; i < n; ++i) {
        engine::GameObject* child = t->GetChild(i)->gameObject();
        if (!child->activeSelf()) continue; // templates kept under the page take no place
        if (auto* rect = child->GetComponent<engine::RectTransform>()) rect->SetAnchoredPosition(PositionOf(placed++));
    }
}
