/*
 * Shows one species as a tappable entry and passes taps to the callback given to Init. Start
 * compares the entry's species with the saved pet, so Init has to come first for the current pet
 * to be chosen.
 */
#include "collection/AnimalSelectUI.h"

#include "collection/AnimalData.h"

#include "persistence/DataController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

using namespace engine;

void AnimalSelectUI::Init(AnimalData* data, std::function<void(AnimalSelectUI*)> click) {
    onClick = std::move(click);
    if (data) {
        dat = data;
        if (newLabel) newLabel->SetActive(data->IsNew());
        if (engine::SpritePtr s = data->Sprite(); s && image) image->SetSprite(std::move(s));
        else Log::Info("no sprite ui {}", data->prefabs() ? data->prefabs()->name() : data->name);
    } else if (button) {
        button->SetInteractable(false);
    }
    // Init may run again on the same entry; a second listener would run OnClicked twice per tap.
    if (!wired_ && button) {
        wired_ = true;
        button->onClick.AddListener(Delegate<void()>::Bind(this, &AnimalSelectUI::OnClicked));
    }
}

void AnimalSelectUI::Start() {
    if (dat && dat->name == DataController::CurrentPet()) Choose();
}

void AnimalSelectUI::OnClicked() {
    if (dat) dat->SetIsNew(false);
    if (newLabel) newLabel->SetActive(false);
    if (onClick) onClick(this);
    Choose();
}
