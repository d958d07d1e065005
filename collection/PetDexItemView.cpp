/*
 * Shows one species entry and passes its taps to the row's cell, which decides the selection.
 */
#include "collection/PetDexItemView.h"

#include "collection/PetDexCellData.h"
#include "collection/PetDexCellView.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

using namespace engine;

namespace {
void SetActive(const Ref<GameObject>& go, bool v) {
    if (go && go->activeSelf() != v) go->SetActive(v);
}
} // namespace

void PetDexItemView::Start() {
    // Without this guard a second Start would add the listener twice and one tap would select and
    // deselect at once.
    if (wired_ || !button) return;
    wired_ = true;
    button->onClick.AddListener(Delegate<void()>::Bind(this, &PetDexItemView::OnItemClicked));
}

void PetDexItemView::SetData(const PetDexItemViewData& d) {
    data = &d;
    SetActive(locked, !d.isUnlocked);
    SetActive(unlocked, d.isUnlocked);
    if (petImage) {
        petImage->SetSprite(d.petImage);
        // A locked species shows as its silhouette.
        petImage->SetColor(d.isUnlocked ? Color(1, 1, 1, 1) : Color(0.12f, 0.12f, 0.2f, 1));
    }
    SetActive(selected, d.isSelected);
}

void PetDexItemView::OnItemClicked() {
    if (!data || !cellView) return;
    // Lights the ring at once; on a second tap the cell's SetData call turns it off again.
    SetActive(selected, true);
    cellView->OnItemClicked(this);
}
