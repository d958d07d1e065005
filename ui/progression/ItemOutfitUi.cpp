#include "ui/progression/ItemOutfitUi.h"

#include "ui/progression/OutfitPopup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"

void ItemOutfitUi::SetHighlight(bool on) {
    if (selected) selected->SetActive(on);
    if (bgSelected) bgSelected->SetActive(on);
}

void ItemOutfitUi::SetData(const OutfitData* d) {
    data = d;
    SetHighlight(false);
    // The picture is the catalogue's icon; a scene without icons keeps the cell's own.
    (void)outfitImage;
}

void ItemOutfitUi::OnSelected() {
    SetHighlight(true);
    if (owner) owner->OnItemSelected(data, this);
}
