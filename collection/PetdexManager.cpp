/*
 * Builds the rows of the pet book from the species tables and serves them to the recycling list as
 * its data source. BuildRows makes the rows, LoadData reloads the list with them, and RefreshData
 * redraws the active cells. Cells write taps straight into these rows and then call
 * InitializeTween to open or close one. They keep pointers into the vector, which hold as long as
 * the row count does not change.
 */
#include "collection/PetdexManager.h"

#include "collection/AnimalData.h"
#include "collection/AnimalsTable.h"
#include "collection/MergeRecipe.h"
#include "collection/PetDexCellView.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/kit/RecyclingListView.h"
#include "engine/platform/Prefs.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cstdio>

using namespace engine;

void PetdexManager::Awake() { instance = this; }

void PetdexManager::OnDestroy() {
    // Detaches only if the list still uses this object, so that it is not left pointing at a
    // destroyed source and another source is not dropped.
    if (scroller && scroller->dataSource() == this) scroller->SetDataSource(nullptr);
    if (instance.get() == this) instance = nullptr;
}

void PetdexManager::Start() {
    // Show may already have run Init before Start is reached.
    if (!isInit) Init();
}

void PetdexManager::Init() {
    if (scroller) {
        // Set before LoadData, whose reload needs the source in place.
        scroller->SetDataSource(this);
        scroller->SetLookAheadBefore(kLookAhead);
        scroller->SetLookAheadAfter(kLookAhead);
    }
    LoadData();
    FillQty();
    isInit = true;
}

void PetdexManager::Show() {
    if (!isInit) Init();
    gameObject()->SetActive(true);
    if (scroller) scroller->ReloadData(false);
    FillQty();
    Prefs::SetInt(AnimalData::kNewAnimalUnlockKey, 0);
}

void PetdexManager::RefreshData() {
    // Before Init there is nothing to update; Init builds the rows itself.
    if (!isInit) return;
    BuildRows();
    if (scroller) scroller->RefreshActiveCellViews();
    FillQty();
}

void PetdexManager::LoadData() {
    BuildRows();
    if (scroller) scroller->ReloadData(false);
}

void PetdexManager::BuildRows() {
    animalDatas.clear();
    // Marks the border in the joined list: indexes below it are plain species, the rest hybrids.
    normalAnimalQty = normalAnimals ? normalAnimals->Length() : 0;
    if (normalAnimals) animalDatas.insert(animalDatas.end(), normalAnimals->animals.begin(), normalAnimals->animals.end());
    if (mergeAnimals) animalDatas.insert(animalDatas.end(), mergeAnimals->animals.begin(), mergeAnimals->animals.end());
    const int total = static_cast<int>(animalDatas.size());
    // Rounds up: 7 species give (7 + 2) / 3 = 3 rows, the last with two empty places, and 0
    // species give none.
    const int count = (total + PetDexCellData::kPerRow - 1) / PetDexCellData::kPerRow;
    // Rebuilt in place: an open row stays open across a refresh.
    rows.resize(static_cast<size_t>(count));
    for (int j = 0; j < count; ++j) {
        PetDexCellData& row = rows[static_cast<size_t>(j)];
        for (int k = 0; k < PetDexCellData::kPerRow; ++k) {
            const int i = j * PetDexCellData::kPerRow + k;
            PetDexItemViewData& e = row.itemViewDatas[static_cast<size_t>(k)];
            // The selection is the one field not derived from the tables, so it is saved before
            // the entry is wiped. Empty places do not get it back.
            const bool selected = e.isSelected;
            e = PetDexItemViewData{};
            if (i >= total || !animalDatas[static_cast<size_t>(i)]) continue; // an empty place: hidden
            const AnimalData* a = animalDatas[static_cast<size_t>(i)];
            e.present = true;
            e.isSelected = selected;
            e.name = a->name;
            e.isMergePet = i >= normalAnimalQty;
            if (e.isMergePet && mergeRecipe)
                if (const MergeRecipe::Data* r = mergeRecipe->FindByResult(a)) {
                    e.mergePet1 = r->partOne->Sprite();
                    e.mergePet2 = r->partTwo->Sprite();
                }
            e.isUnlocked = a->IsUnlock();
            e.petImage = a->Sprite();
            e.levelRequire = a->levelRequire + 1;
        }
    }
}

int PetdexManager::OwnedCount() const {
    return static_cast<int>(std::count_if(animalDatas.begin(), animalDatas.end(),
                                          [](const AnimalData* a) { return a && a->IsUnlock(); }));
}

void PetdexManager::FillQty() {
    if (!qtyText) return;
    std::string s = qtyTemplate;
    // With 4 of 30 species owned, "{0}/{1}" becomes "4/30". A null table entry counts in the total
    // but not as owned.
    if (size_t at = s.find("{0}"); at != std::string::npos) s.replace(at, 3, std::to_string(OwnedCount()));
    if (size_t at = s.find("{1}"); at != std::string::npos) s.replace(at, 3, std::to_string(animalDatas.size()));
    qtyText->SetText(s);
}

void PetdexManager::InitializeTween(int dataIndex) {
    if (dataIndex < 0 || dataIndex >= static_cast<int>(rows.size())) return;
    PetDexCellData& row = rows[static_cast<size_t>(dataIndex)];
    // The old height is taken before the flip, as the animation's starting point.
    const float from = row.Size();
    row.isExpanded = !row.isExpanded;
    for (size_t j = 0; j < rows.size(); ++j) {
        if (static_cast<int>(j) == dataIndex) continue;
        // Other rows close without animation and lose their selection, which leaves at most one
        // open row.
        rows[j].isExpanded = false;
        for (auto& e : rows[j].itemViewDatas) e.isSelected = false;
    }
    if (!scroller) return;
    RecyclingListView& list = *scroller;
    // Keep what is on screen still: the row's top moves by as much as the rows above it shrank.
    const float p1 = list.GetScrollPositionForDataIndex(dataIndex);
    // p1 and s must be read before the reload and p2 after it, since their difference is the shift
    // to make up for.
    const float s = list.scrollPosition();
    list.ReloadData(true);
    const float p2 = list.GetScrollPositionForDataIndex(dataIndex);
    // Example: p1 = 1900 and s = 1500 put the row's top 400 below the view's. If an open row above
    // shrinks by 380, p2 is 1520 and the new position 1120, again 400 above the row.
    list.SetScrollPosition(p2 - (p1 - s));
    if (row.animate)
        list.AnimateCellSize(dataIndex, from, row.Size(), row.isExpanded ? row.tweenTimeExpand : row.tweenTimeCollapse);
}

int PetdexManager::GetNumberOfCells(RecyclingListView&) { return static_cast<int>(rows.size()); }

float PetdexManager::GetCellViewSize(RecyclingListView&, int dataIndex) {
    if (dataIndex < 0 || dataIndex >= static_cast<int>(rows.size())) return 0.0f;
    return rows[static_cast<size_t>(dataIndex)].Size();
}

RecyclingCellView* PetdexManager::GetCellView(RecyclingListView& list, int dataIndex, int /*cellIndex*/) {
    // The cast is unchecked, so cellViewPrefab has to be a PetDexCellView.
    auto* cell = static_cast<PetDexCellView*>(list.GetCellView(cellViewPrefab.get()));
    if (!cell) return nullptr;
    if (dataIndex >= 0 && dataIndex < static_cast<int>(rows.size())) {
        char name[24];
        std::snprintf(name, sizeof name, "Cell %d", dataIndex);
        cell->gameObject()->SetName(name);
        // A recycled cell may have shown another row, so data, index and owner are bound on each
        // request.
        cell->SetData(&rows[static_cast<size_t>(dataIndex)], dataIndex, this);
    }
    return cell;
}
