/*
 * Draws one row of the pet book and turns taps on its entries into changes of the row's data.
 * SetData binds the row, then RefreshCellView fills the entries and ends in ShowDetail. A tap
 * writes the selection into the data first, redraws the entries from it, and asks the manager's
 * InitializeTween to flip the row when its height has to change.
 */
#include "collection/PetDexCellView.h"

#include "collection/PetDexCellData.h"
#include "collection/PetDexItemView.h"
#include "collection/PetdexManager.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <cstdio>

using namespace engine;

namespace {
void SetActive(const Ref<GameObject>& go, bool v) {
    if (go && go->activeSelf() != v) go->SetActive(v);
}
} // namespace

void PetDexCellView::SetData(PetDexCellData* row, int index, PetdexManager* manager) {
    dataIndex = index;
    data = row;
    owner = manager;
    RefreshCellView();
}

void PetDexCellView::RefreshCellView() {
    if (!data) return;
    for (size_t i = 0; i < itemViews.size(); ++i) {
        PetDexItemView* v = itemViews[i].get();
        if (!v) continue;
        const PetDexItemViewData& d = data->itemViewDatas[i];
        SetActive(Ref<GameObject>(v->gameObject()), d.present);
        if (d.present) v->SetData(d);
    }
    ShowDetail();
}

void PetDexCellView::ShowDetail() {
    const int sel = data ? data->Selected() : -1;
    const bool open = data && data->isExpanded && sel >= 0;
    SetActive(expandRoot, open);
    if (!open) return;
    const PetDexItemViewData& d = data->itemViewDatas[static_cast<size_t>(sel)];
    SetActive(merge, d.isMergePet);
    if (infoText) SetActive(Ref<GameObject>(infoText->gameObject()), !d.isMergePet);
    if (d.isMergePet) {
        if (petImage1) petImage1->SetSprite(d.mergePet1);
        if (petImage2) petImage2->SetSprite(d.mergePet2);
    } else if (infoText) {
        // Formatted into a fixed buffer: opening rows allocates nothing once the label has grown.
        char buf[64];
        // With level 5 the default template gives "Rescue it at Lv 5". Without a "{0}" the head is
        // the whole template and the number lands at its end. Text past 63 bytes is cut.
        const size_t at = infoTemplate.find("{0}");
        const std::string_view head = std::string_view(infoTemplate).substr(0, at);
        const std::string_view tail = at == std::string::npos ? std::string_view() : std::string_view(infoTemplate).substr(at + 3);
        std::snprintf(buf, sizeof buf, "%.*s%d%.*s", static_cast<int>(head.size()), head.data(), d.levelRequire,
                      static_cast<int>(tail.size()), tail.data());
        infoText->SetText(buf);
    }
}

void PetDexCellView::OnItemClicked(PetDexItemView* item) {
    if (!data || !item) return;
    auto& items = data->itemViewDatas;
    // A negative index turns into a huge size_t, so the single range check below rejects it too.
    const size_t i = static_cast<size_t>(item->index);
    if (i >= items.size()) return;
    // Tapping the selected entry again clears it and closes the row.
    if (items[i].isSelected) {
        items[i].isSelected = false;
        item->SetData(items[i]);
        if (data->isExpanded && owner) owner->InitializeTween(dataIndex);
        return;
    }
    for (size_t k = 0; k < items.size(); ++k) {
        items[k].isSelected = k == i;
        if (PetDexItemView* v = itemViews[k].get(); v && items[k].present) v->SetData(items[k]);
    }
    // In a row that is already open the height stays, so just the detail is swapped.
    if (!data->isExpanded && owner) owner->InitializeTween(dataIndex);
    else ShowDetail();
}
