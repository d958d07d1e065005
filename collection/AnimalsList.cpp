/*
 * Collects the unlocked species from the tables, splits them into pages on the swipe control and
 * opens the page holding the current pet. The first build comes from Start or EnsureBuilt,
 * whichever runs first, or from OnEnable when Refresh is set. A tap returns through OnSelect,
 * which raises ChangePet and then saves the choice if it is not saved yet.
 */
#include "collection/AnimalsList.h"

#include "collection/AnimalData.h"
#include "collection/AnimalSelectUI.h"
#include "collection/AnimalsPage.h"
#include "collection/AnimalsTable.h"
#include "collection/Pet.h"
#include "collection/SwipeControl.h"

#include "persistence/DataController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

using namespace engine;

void AnimalsList::Start() { EnsureBuilt(); }

void AnimalsList::EnsureBuilt() {
    if (isInit) return;
    if (swipeControl) swipeControl->Initialize();
    Init();
}

void AnimalsList::OnEnable() {
    onEnable.Invoke();
    if (!Refresh) return;
    // The flag is static, so the first list enabled uses it up for all lists.
    Refresh = false;
    if (swipeControl) {
        swipeControl->Clean();
        swipeControl->Initialize();
    }
    Init();
}

void AnimalsList::Init() {
    isInit = true;
    if (!swipeControl) {
        Log::Error("AnimalsList {}: no swipe control", gameObject()->name());
        return;
    }
    const std::string current = DataController::CurrentPet();
    petPage_ = 0;
    group_.clear();
    std::vector<AnimalData*> owned;
    for (const AnimalsTable* t : animalsTable)
        if (t)
            for (AnimalData* d : t->animals)
                if (d && d->IsUnlock()) owned.push_back(d);
    // The callback holds a Ref and tests it, so a tap arriving after the list is gone does
    // nothing.
    auto selectCb = [self = Ref<AnimalsList>(this)](AnimalSelectUI* item) {
        if (self) self->OnSelect(item);
    };
    for (size_t i = 0; i < owned.size(); ++i) {
        group_.push_back(owned[i]);
        // Read before this group's page is added: a pet at index 12 comes after nine entries
        // already sent out as page 0, so its page is 1.
        if (owned[i]->name == current) petPage_ = swipeControl->lengthPage;
        // Sends out a full group or the last partial one: 20 animals give 9, 9 and 2, while 18
        // give no empty third page.
        if (group_.size() == kPerPage || i + 1 == owned.size()) {
            if (auto* page = dynamic_cast<AnimalsPage*>(swipeControl->AddNewPage())) page->Init(group_, selectCb);
            group_.clear();
        }
    }
    // The menu's pet tutorial finds the first entry of page 0 itself when its step comes up.
    swipeControl->GotoPage(petPage_);
}

void AnimalsList::OnSelect(AnimalSelectUI* item) {
    if (!item || !item->GetData()) return;
    Log::Info("Select: {}", item->GetData()->name);
    Pet::ChangePet.Invoke(item->GetData());
    // Without a pet in the scene (the pet screen alone) the choice is still saved.
    if (DataController::CurrentPet() != item->GetData()->name) item->GetData()->SetMainPet();
}

AnimalSelectUI* AnimalsList::FindEntry(const std::string& name) const {
    if (!swipeControl) return nullptr;
    for (const auto& p : swipeControl->pages) {
        if (!p) continue;
        std::vector<AnimalSelectUI*> entries;
        p->gameObject()->GetComponentsInChildren<AnimalSelectUI>(entries);
        for (AnimalSelectUI* e : entries)
            if (e->GetData() && e->GetData()->name == name) return e;
    }
    return nullptr;
}
