/*
 * Plans and steps through the bot's visit to the pet screen as a chain of stages. OnMenu arms the
 * chain, and NextTap then hands out one control per call, moving the stage on as it goes. From
 * ChoosePet to Merge a stage names its successor before it looks for its control, so a missing
 * control falls through to a later stage by recursion instead of stalling. The names of the pair
 * picked in PickOne are kept in members for PickTwo, which runs on a later call.
 */
#include "content/game/AutoCollector.h"

#include "collection/AnimalData.h"
#include "collection/AnimalSelectUI.h"
#include "collection/AnimalsList.h"
#include "collection/AnimalsTable.h"
#include "collection/ItemMergeUI.h"
#include "collection/MergeListUI.h"
#include "collection/MergeRecipe.h"
#include "collection/Page.h"
#include "collection/PetScreen.h"
#include "collection/SwipeControl.h"

#include "progression/CoinHolder.h"
#include "ui/MenuController.h"
#include "persistence/DataController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"

#include <vector>

using namespace engine;

namespace content {

namespace {
constexpr int kEvery = 3;
// Frames the merge show may take before the bot gives up on its claim (the claim shows after 2 s).
constexpr int kClaimWait = 600;

// activeInHierarchy also rejects a control whose parent is hidden, so a control on a closed tab
// counts as absent.
const RectTransform* RectOf(const Component* c) {
    if (!c || !c->gameObject()->activeInHierarchy()) return nullptr;
    return c->gameObject()->GetComponent<RectTransform>();
}
// A button that is visible but not interactable gives null too, since a tap on it would do
// nothing.
const RectTransform* ButtonRect(const Button* b) { return b && b->interactable() ? RectOf(b) : nullptr; }
} // namespace

int AutoCollector::OwnedCount() {
    int n = 0;
    for (const AnimalsTable* t : AnimalsTable::All()) n += t->UnlockedCount();
    return n;
}

// With kEvery at 3, fights 2, 5 and 8 plan a visit and fights 0, 1 and 3 do not. The stage is
// overwritten either way, so a visit still under way is dropped.
void AutoCollector::OnMenu(int fight) {
    stage_ = fight % kEvery == kEvery - 1 && OwnedCount() > 0 ? Stage::Open : Stage::None;
}

// Each recursive call comes after the stage has moved forward, and Close does not recurse, so the
// recursion ends. Null does not by itself mean the visit is over: WaitClaim returns it while
// busy() is still true.
const RectTransform* AutoCollector::NextTap() {
    PetScreen* screen = PetScreen::Current.get();
    const bool open = screen && screen->gameObject()->activeInHierarchy();
    switch (stage_) {
    case Stage::None: return nullptr;
    case Stage::Open: {
        // The stage stays Open until the screen is seen active, so the pets button is handed out
        // again on each call until then.
        if (open) {
            stage_ = Stage::ChoosePet;
            return NextTap();
        }
        const MenuController* menu = MenuController::Manager.get();
        const Button* pets = menu && menu->petdexButton ? menu->petdexButton->GetComponent<Button>() : nullptr;
        const RectTransform* r = ButtonRect(pets);
        if (!r) stage_ = Stage::None; // no pets button yet: nothing to visit
        return r;
    }
    case Stage::ChoosePet: {
        stage_ = Stage::OpenLab;
        if (!open || !screen->animalsList || !screen->animalsList->swipeControl) return NextTap();
        const auto* swipe = screen->animalsList->swipeControl.get();
        const Page* page = swipe->GetPageAt(swipe->currentPageIndex());
        if (!page) return NextTap();
        std::vector<AnimalSelectUI*> entries;
        page->gameObject()->GetComponentsInChildren<AnimalSelectUI>(entries);
        // With a single entry there is no other companion to switch to.
        if (entries.size() < 2) return NextTap();
        const std::string current = DataController::CurrentPet();
        size_t at = 0;
        for (size_t i = 0; i < entries.size(); ++i)
            if (entries[i]->GetData() && entries[i]->GetData()->name == current) at = i + 1;
        // The entry after the current one, wrapping round: with 4 entries and the current at index
        // 3, at is 4 and 4 % 4 gives entry 0. If the current pet is not on this page, at stays 0
        // and the first entry is taken.
        return RectOf(entries[at % entries.size()]);
    }
    case Stage::OpenLab:
        stage_ = Stage::PickOne;
        return open ? ButtonRect(screen->tabs[PetScreen::Lab].get()) : NextTap();
    case Stage::PickOne: {
        stage_ = Stage::Close;
        const MergeListUI* lab = open ? screen->mergeList.get() : nullptr;
        if (!lab || !lab->recipe || CoinHolder::Coin() < MergeListUI::GetPrice()) return NextTap();
        for (const MergeRecipe::Data& r : lab->recipe->mergeData) {
            // Takes the first recipe whose hybrid is still locked while both parents are owned.
            if (r.result->IsUnlock() || !r.partOne->IsUnlock() || !r.partTwo->IsUnlock()) continue;
            const ItemMergeUI* a = lab->FindCell(r.partOne->name);
            const ItemMergeUI* b = lab->FindCell(r.partTwo->name);
            // Only the first cell is asked for Interact here; the second is asked in PickTwo, once
            // the first has been tapped.
            if (!a || !b || !a->Interact()) continue;
            partOne_ = r.partOne->name;
            partTwo_ = r.partTwo->name;
            stage_ = Stage::PickTwo;
            return RectOf(a->toggle.get());
        }
        return NextTap();
    }
    case Stage::PickTwo: {
        stage_ = Stage::Merge;
        const ItemMergeUI* b = open && screen->mergeList ? screen->mergeList->FindCell(partTwo_) : nullptr;
        if (!b || !b->Interact()) {
            stage_ = Stage::Close;
            return NextTap();
        }
        return RectOf(b->toggle.get());
    }
    case Stage::Merge: {
        stage_ = Stage::WaitClaim;
        waited_ = 0;
        const MergeListUI* lab = open ? screen->mergeList.get() : nullptr;
        // Both slots must be filled by the two taps before; otherwise the merge is skipped and the
        // screen closed.
        if (!lab || !lab->partOne || !lab->partTwo || !lab->imageButtonMerge) {
            stage_ = Stage::Close;
            return NextTap();
        }
        Log::Info("autoplay: merge {} and {}", partOne_, partTwo_);
        return RectOf(lab->imageButtonMerge.get());
    }
    case Stage::WaitClaim: {
        const MergeListUI* lab = open ? screen->mergeList.get() : nullptr;
        if (lab && lab->buttonClaim && lab->buttonClaim->activeInHierarchy()) {
            stage_ = Stage::Close;
            return lab->buttonClaim->GetComponent<RectTransform>();
        }
        // The wait ends when the lab is gone, when it reports no merge, or on the 601st call
        // without a claim button. The close button is then handed out by the next call, as this
        // one returns null.
        if (!lab || !lab->isMerged() || ++waited_ > kClaimWait) stage_ = Stage::Close;
        return nullptr;
    }
    case Stage::Close:
        // The visit counts as finished once the close button is handed out; the tap is not
        // repeated.
        stage_ = Stage::None;
        return open ? ButtonRect(screen->closeButton.get()) : nullptr;
    }
    return nullptr;
}

} // namespace content
