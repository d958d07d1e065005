/*
 * Turns toggles on animal cells into two picks, and the picks into a paid merge. Build makes one
 * cell per animal and routes its toggle to Add, which fills partOne or partTwo, shows the model on
 * the lab's stage and narrows the usable cells through CheckItemLeft. Merge checks the recipe, the
 * ownership and the coins in that order, then starts the show and unlocks the hybrid. From then
 * until Claim, merged_ blocks further picks and merges; Claim clears the stage, the cells and the
 * picks.
 */
#include "collection/MergeListUI.h"

#include "collection/AnimalData.h"
#include "collection/AnimalsList.h"
#include "collection/AnimalsTable.h"
#include "collection/ItemMergeUI.h"
#include "collection/MergeLab.h"
#include "collection/MergeRecipe.h"
#include "collection/NotificationPet.h"
#include "collection/Page.h"

#include "progression/CoinHolder.h"
#include "persistence/DataController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/tween/Tweening.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiMaterial.h"

#include <algorithm>

using namespace engine;

namespace {
// Returns true when the price is paid. A live wallet decides through TryRemove; without one the
// stored balance is checked and lowered here, so 249 coins against a price of 250 give false and
// stay untouched.
bool Spend(int price) {
    if (price <= 0) return true;
    if (CoinHolder* wallet = CoinHolder::Instance.get()) return wallet->TryRemove(price);
    if (CoinHolder::Coin() < price) return false;
    CoinHolder::SetCoin(CoinHolder::Coin() - price);
    return true;
}
} // namespace

void MergeListUI::Start() {
    Build();
    UpdatePrice();
}

void MergeListUI::OnEnable() {
    // An enable before Start has nothing built yet; Start sets the price itself.
    if (built_) UpdatePrice();
}

void MergeListUI::Build() {
    if (built_) return;
    built_ = true;
    if (!uiPrefabs || !contentUp || !animals) {
        Log::Error("MergeListUI {}: no cell template, container or animal table", gameObject()->name());
        return;
    }
    // Active while it is cloned, and turned off again before SortChild, which gives inactive
    // children no place.
    uiPrefabs->SetActive(true);
    std::vector<AnimalData*> sorted = animals->animals;
    // Sorts a copy, so the table keeps its own order; being stable, it leaves species with equal
    // levelRequire in table order. A null entry counts as level 0.
    std::stable_sort(sorted.begin(), sorted.end(), [](const AnimalData* a, const AnimalData* b) {
        return (a ? a->levelRequire : 0) < (b ? b->levelRequire : 0);
    });
    Ref<MergeListUI> self = this;
    for (AnimalData* a : sorted) {
        GameObject* go = Object::Instantiate(uiPrefabs.get(), contentUp.get());
        auto* cell = go->GetComponent<ItemMergeUI>();
        if (!cell) continue;
        cell->Init(a, [self](AnimalData* d, ItemMergeUI* item, bool on) {
            if (self) self->Add(d, item, on);
        });
        itemMergeUis.emplace_back(cell);
    }
    // The menu's merge tutorial finds the two parents' cells itself when their steps come up.
    uiPrefabs->SetActive(false);
    if (auto* grid = contentUp->gameObject()->GetComponent<Page>()) grid->SortChild();
}

AnimalData* MergeListUI::GetResult(const AnimalData* a, const AnimalData* b) const {
    return recipe ? recipe->GetResult(a, b) : nullptr;
}

int MergeListUI::GetPrice() { return DataController::CountOfAnimalMerge() == 0 ? 0 : kPrice; }

void MergeListUI::UpdatePrice() {
    const int price = GetPrice();
    if (imageButtonMerge)
        imageButtonMerge->SetMaterial(CoinHolder::Coin() < price ? UiMaterial::Grayscale() : nullptr);
    if (priceMergeText)
        priceMergeText->SetText(price == 0 ? std::string("MERGE") : "<size=70>MERGE\n<sprite=0>" + std::to_string(price));
}

void MergeListUI::CheckItemLeft(AnimalData* data) {
    if (!recipe) return;
    for (auto& cell : itemMergeUis) {
        if (!cell) continue;
        const AnimalData* other = cell->GetData();
        // The picked animal's own cell stays usable so that it can be un-picked.
        bool usable = other == data;
        // With the peacock picked, the tiger stays usable while their hybrid is locked; once that
        // is owned, the tiger needs another recipe with the peacock and a locked result.
        for (const auto& r : recipe->mergeData)
            if (r.Contains(data) && r.result && !r.result->IsUnlock() && r.Contains(other)) usable = true;
        cell->SetInteract(usable);
    }
}

void MergeListUI::Add(AnimalData* data, ItemMergeUI* /*item*/, bool isChoose) {
    if (merged_) return;
    if (isChoose) {
        if (!partOne) {
            if (mergeLab) mergeLab->Add(data->prefabs(), 0);
            partOne = data;
        } else if (!partTwo) {
            if (mergeLab) mergeLab->Add(data->prefabs(), 1);
            partTwo = data;
        }
        if ((partOne != nullptr) != (partTwo != nullptr)) CheckItemLeft(partOne ? partOne : partTwo);
        // Both slots are full: only cells that are switched on stay usable, so the next change has
        // to be an un-pick.
        if (partOne && partTwo)
            for (auto& cell : itemMergeUis)
                if (cell) cell->SetInteract(cell->IsOn());
        return;
    }
    if (partOne == data) {
        if (mergeLab) mergeLab->Clean(0);
        partOne = nullptr;
    } else if (partTwo == data) {
        if (mergeLab) mergeLab->Clean(1);
        partTwo = nullptr;
    }
    // Everything is enabled first, then narrowed again if one pick remains. That pick keeps its
    // slot: after partOne is un-picked, partTwo stays in slot 1 and the next pick fills slot 0.
    for (auto& cell : itemMergeUis)
        if (cell) cell->SetInteract(true);
    if ((partOne != nullptr) != (partTwo != nullptr)) CheckItemLeft(partOne ? partOne : partTwo);
}

void MergeListUI::Merge() {
    if (merged_) return; // the show of the last merge is still waiting for its claim
    AnimalData* result = GetResult(partOne, partTwo);
    if (!result) {
        Log::Info("don't have this recipe");
        return;
    }
    if (result->IsUnlock()) {
        Log::Info("this animal was unlocked");
        return;
    }
    const int price = DataController::CountOfAnimalMerge() > 0 ? kPrice : 0;
    // The last check that can refuse, so no coins are taken for a merge that does not happen.
    // isTest skips the charge.
    if (!isTest && !Spend(price)) {
        Log::Info("not enough coin");
        return;
    }
    merged_ = true;
    DataController::SetCountOfAnimalMerge(DataController::CountOfAnimalMerge() + 1);
    if (mergeLab) {
        mergeLab->MergeOrigin();
        // The hybrid waits in slot 2, which Settle switches on after the shrink.
        mergeLab->Add(result->prefabs(), 2);
    }
    result->Unlock();
    AnimalsList::Refresh = true;
    NotificationPet::SetNewPet(true);
    // The picks stay frozen while the show runs; the claim frees them.
    for (auto& cell : itemMergeUis)
        if (cell) cell->SetInteract(false);
    Ref<MergeListUI> self = this;
    // The 2.0 s equal the lab's 1.5 s shrink plus 0.5 s growth, so the button comes up about when
    // the hybrid is back at full size.
    Tweens::DelayedCall(kClaimDelay, [self] {
        if (self && self->buttonClaim) self->buttonClaim->SetActive(true);
    }, true).SetLink(this);
}

void MergeListUI::Claim() {
    if (buttonClaim) buttonClaim->SetActive(false);
    if (mergeLab) mergeLab->ResetOrigin();
    // Without the toggles' handlers: a missing animal's handler would start a video nobody asked for.
    for (auto& cell : itemMergeUis) {
        if (!cell) continue;
        cell->SetInteract(true);
        cell->SetIsOnWithoutNotify(false);
    }
    // The silent reset above does not reach Add, so the picks have to be cleared here.
    partOne = partTwo = nullptr;
    merged_ = false;
    UpdatePrice();
}

ItemMergeUI* MergeListUI::FindCell(const std::string& name) const {
    for (const auto& c : itemMergeUis)
        if (c && c->GetData() && c->GetData()->name == name) return c.get();
    return nullptr;
}
