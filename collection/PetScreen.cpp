/*
 * Runs the tabbed pet screen. Show activates the object and hands over to ShowTab, which switches
 * pages, tab faces and top cards by one index, so those arrays must follow the order of the Tab
 * enum. The lab stage is a separate object, so Hide switches it off and OnDestroy destroys it
 * explicitly. The companion line is refreshed on PetChanged and whenever the pets tab opens.
 */
#include "collection/PetScreen.h"

#include "collection/AnimalData.h"
#include "collection/AnimalsList.h"
#include "collection/MergeLab.h"
#include "collection/MergeListUI.h"
#include "collection/PetdexManager.h"
#include "collection/SwipeControl.h"

#include "battle/fighters/BattleSettings.h"
#include "foundation/Events.h"

#include "persistence/DataController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <cmath>

using namespace engine;

Ref<PetScreen> PetScreen::Current;

namespace {
constexpr Color kTabOn{0.62f, 0.38f, 0.92f, 1};
constexpr Color kTabOff{0.62f, 0.64f, 0.68f, 1};
} // namespace

void PetScreen::Awake() {
    Current = this;
    Nimbrel::Events::PetChanged.Subscribe(Delegate<void()>::Bind(this, &PetScreen::RefreshCompanion));
}

void PetScreen::OnDestroy() {
    // Must bind the same object and method as in Awake, or the event would keep a delegate to a
    // destroyed screen.
    Nimbrel::Events::PetChanged.Unsubscribe(Delegate<void()>::Bind(this, &PetScreen::RefreshCompanion));
    if (stage) Object::Destroy(stage.get());
    // Cleared only while it still points here, so a newer screen's entry survives.
    if (Current.get() == this) Current = nullptr;
}

void PetScreen::Start() {
    if (wired_) return;
    wired_ = true;
    // Handler i belongs to tab button i, in the order of the Tab enum.
    void (PetScreen::*handlers[3])() = {&PetScreen::OnPets, &PetScreen::OnLab, &PetScreen::OnBook};
    for (size_t i = 0; i < tabs.size(); ++i)
        if (tabs[i]) tabs[i]->onClick.AddListener(Delegate<void()>::Bind(this, handlers[i]));
    if (closeButton) closeButton->onClick.AddListener(Delegate<void()>::Bind(this, &PetScreen::Hide));
}

void PetScreen::Show(int tab) {
    DataController::SetNewPetMerge(false);
    gameObject()->SetActive(true);
    ShowTab(tab);
}

void PetScreen::Hide() {
    // Does nothing if the book was never initialised.
    if (petdex) petdex->RefreshData();
    if (stage) stage->SetActive(false);
    gameObject()->SetActive(false);
    onClosed.Invoke();
}

void PetScreen::ShowTab(int tab) {
    if (tab < Pets || tab > Book) return;
    tab_ = tab;
    for (int i = 0; i < 3; ++i) {
        if (pages[static_cast<size_t>(i)]) pages[static_cast<size_t>(i)]->SetActive(i == tab);
        if (tabFaces[static_cast<size_t>(i)]) tabFaces[static_cast<size_t>(i)]->SetColor(i == tab ? kTabOn : kTabOff);
        if (topCards[static_cast<size_t>(i)]) topCards[static_cast<size_t>(i)]->SetActive(i == tab);
    }
    if (tab == Pets) {
        if (animalsList) animalsList->EnsureBuilt();
        RefreshCompanion();
        // A missing list or swipe control counts as having no pets.
        const bool none = !animalsList || !animalsList->swipeControl || animalsList->swipeControl->lengthPage == 0;
        if (emptyLabel) emptyLabel->SetActive(none);
    }
    if (veil) veil->SetActive(tab != Lab);
    if (tab == Book && petdex) petdex->Show();
    // Built on the first ShowTab, whichever tab that is, then reused; if the prefab is not found,
    // the next call tries again.
    if (!stage)
        if (const Prefab* p = Prefab::Find(kStagePath)) {
            stage = Object::Instantiate(p);
            if (mergeList) mergeList->mergeLab = stage->GetComponent<MergeLab>();
        }
    if (stage) {
        stage->SetActive(tab == Lab);
        // Placed anew at each opening from the camera's pose at that moment; it does not follow
        // the camera afterwards.
        if (tab == Lab) PlaceStage();
    }
}

void PetScreen::RefreshCompanion() {
    if (!companionLabel) return;
    const AnimalData* pet = AnimalData::GetAnimals(DataController::CurrentPet());
    if (!pet || !pet->IsUnlock()) {
        companionLabel->SetText("No companion yet");
        return;
    }
    // Works on a copy, so the species' own name keeps its underscores: "Red_Fox" reads "Red Fox".
    std::string name = pet->name;
    for (char& c : name)
        if (c == '_') c = ' ';
    companionLabel->SetText("Companion: " + name + "   Bite " +
                            std::to_string(BattleSettings::Shown(pet->attack)));
}

void PetScreen::PlaceStage() {
    Camera* cam = Camera::main();
    if (!cam || !stage) return;
    Transform* c = cam->transform();
    // For a level camera at the origin looking along +Z, the stage lands at (0, 4.6, 13).
    const Vec3 at = c->position() + c->forward() * kStageDistance + c->up() * kStageRise;
    // The height part is dropped so that the stage turns towards the camera without tilting. A
    // camera looking straight up or down leaves a zero vector, which has no direction, hence the
    // fallback to -Z.
    const Vec3 back(-c->forward().x, 0.0f, -c->forward().z);
    stage->transform()->SetPositionAndRotation(at, Quaternion::LookRotation(glm::length(back) > 0 ? back : Vec3(0, 0, -1)));
}
