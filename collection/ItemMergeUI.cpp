/*
 * Shows a species as a merge choice in one of three states: owned, missing (obtainable by watching
 * a video) or locked until a level. InitLock sets labels and colour for the state, and SetInteract
 * limits the toggle to the first two. Toggling an owned species reports to the callback at once; a
 * missing one first goes through the reward video, then is unlocked, redrawn and reported.
 */
#include "collection/ItemMergeUI.h"

#include "collection/AnimalData.h"
#include "collection/AnimalsList.h"
#include "collection/NotificationPet.h"

#include "services/AdManager.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

using namespace engine;

namespace {
bool Owned(const AnimalData* d) { return d && d->IsUnlock(); }
// Unlock leaves the missing mark in place, so the unlock mark has to be tested as well.
bool Missing(const AnimalData* d) { return d && !d->IsUnlock() && d->IsMissing(); }
void SetActive(const Ref<GameObject>& go, bool v) {
    if (go) go->SetActive(v);
}
} // namespace

void ItemMergeUI::Init(AnimalData* animal, OnChoose choose) {
    data = animal;
    onChoose_ = std::move(choose);
    SetInteract(Owned(data) || Missing(data));
    if (parent && data)
        if (SpritePtr s = data->Sprite()) parent->SetSprite(std::move(s));
    InitLock();
    if (!wired_ && toggle) {
        wired_ = true;
        toggle->onValueChanged.AddListener(Delegate<void(bool)>::Bind(this, &ItemMergeUI::OnToggle));
    }
}

void ItemMergeUI::InitLock() {
    if (Owned(data)) {
        SetActive(videoLabel, false);
        if (lockLabel) lockLabel->gameObject()->SetActive(false);
        // An animal gained through the video takes its own colours back.
        if (parent && !mats.empty()) parent->SetColor(mats.front());
        mats.clear();
        // Feeds the toggle's present state back in, because SetInteract also updates cantLabel for
        // an owned species.
        SetInteract(Interact());
    } else if (!Missing(data)) {
        SetActive(videoLabel, false);
        SetActive(cantLabel, false);
        if (lockLabel && data) {
            lockLabel->gameObject()->SetActive(true);
            // The stored level counts from 0: a levelRequire of 4 reads "Unlock At Lv 5".
            lockLabel->SetText("Unlock At Lv " + std::to_string(data->levelRequire + 1));
        }
        InitRender();
    } else {
        SetActive(cantLabel, false);
        SetActive(videoLabel, true);
        if (lockLabel) lockLabel->gameObject()->SetActive(false);
    }
}

void ItemMergeUI::InitRender() {
    // A stored colour means the picture is already dark; storing again would save blackMat as the
    // colour to restore.
    if (!parent || !mats.empty()) return;
    mats.push_back(parent->color());
    parent->SetColor(blackMat);
}

bool ItemMergeUI::Interact() const { return toggle && toggle->interactable(); }

void ItemMergeUI::SetInteract(bool v) {
    const bool usable = v && (Owned(data) || Missing(data));
    if (toggle) toggle->SetInteractable(usable);
    if (Owned(data)) SetActive(cantLabel, !usable);
}

bool ItemMergeUI::IsOn() const { return toggle && toggle->isOn(); }
void ItemMergeUI::SetIsOn(bool v) {
    if (toggle) toggle->SetIsOn(v);
}
void ItemMergeUI::SetIsOnWithoutNotify(bool v) {
    if (toggle) toggle->SetIsOnWithoutNotify(v);
}

void ItemMergeUI::OnToggle(bool on) {
    if (Missing(data)) {
        AdManager* ads = AdManager::Instance();
        if (!ads) return;
        Ref<ItemMergeUI> self = this;
        ads->ShowReward(
            [self, on](bool watched) {
                // The item may be destroyed while the video plays, hence the Ref; a video not
                // watched changes nothing.
                if (!self || !watched || !self->data) return;
                // Must precede InitLock, which picks the owned branch from the saved mark.
                self->data->Unlock();
                AnimalsList::Refresh = true;
                NotificationPet::SetNewPet(true);
                self->InitLock();
                if (self->onChoose_) self->onChoose_(self->data, self.get(), on);
            },
            kMissingPlacement);
        return;
    }
    if (Owned(data) && onChoose_) onChoose_(data, this, on);
}
