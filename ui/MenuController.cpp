#include "ui/MenuController.h"

#include "collection/AnimalsTable.h"
#include "collection/PetScreen.h"
#include "ui/BoosterList.h"

#include "persistence/DataController.h"
#include "progression/OutfitManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "engine/input/Input.h"
#include "engine/tween/Tweening.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <string>
#include <utility>

using namespace engine;
using Nimbrel::Application::Manager::OutfitManager;

namespace {
// How far the top and bottom panels slide off while hiding, reference pixels.
constexpr float kSlide = 700.0f;

void Show(const Ref<GameObject>& go, bool v) {
    if (go) go->SetActive(v);
}
} // namespace

void MenuController::Awake() { Manager = this; }

void MenuController::Start() {
    // Wired here rather than on wake: a menu built in code gets its fields after AddComponent.
    if (!canvasGroup) canvasGroup = GetComponent<CanvasGroup>();
    if (playButton) playButton->onClick.AddListener(Delegate<void()>::Bind(this, &MenuController::HideAllUI));
    if (levelLabel) levelLabel->SetText("Level " + std::to_string(DataController::CurrentLevelDisplay() + 1));
    ShowButton();
    if (std::exchange(startOnLoad, false)) HideAllUI();
}

void MenuController::OnDestroy() {
    if (Manager.get() == this) Manager = nullptr;
}

void MenuController::ShowButton() {
    Show(levelupButton, false);
    Show(petdexButton, false);
    Show(buildButton, false);
    Show(outfitButton, false);
    const int display = DataController::CurrentLevelDisplay();
    if (display > 0) Show(levelupButton, true);
    if (display > 1) Show(petdexButton, true);
    if (GetTotalPetUnlockedQty() > 3) Show(buildButton, true);
    if (OutfitManager::GetUnlockedOutfitQty() > 1) Show(outfitButton, true);
}

int MenuController::GetTotalPetUnlockedQty() const {
    int n = 0;
    for (const AnimalsTable* t : AnimalsTable::All()) n += t->UnlockedCount();
    return n;
}

void MenuController::ShowPet() {
    if (hiding_ || done_) return;
    PetScreen* screen = PetScreen::Current.get();
    if (!screen) {
        const Prefab* p = Prefab::Find(PetScreen::kPrefabPath);
        if (!p) return;
        screen = Object::Instantiate(p)->GetComponent<PetScreen>();
        if (!screen) return;
        screen->onClosed.AddListener(Delegate<void()>::Bind(this, &MenuController::HidePet));
    }
    Show(Ref<GameObject>(topPanel ? topPanel->gameObject() : nullptr), false);
    Show(Ref<GameObject>(bottomPanel ? bottomPanel->gameObject() : nullptr), false);
    screen->Show(PetScreen::Pets);
}

void MenuController::HidePet() {
    Show(Ref<GameObject>(topPanel ? topPanel->gameObject() : nullptr), true);
    Show(Ref<GameObject>(bottomPanel ? bottomPanel->gameObject() : nullptr), true);
    ShowButton();
}

void MenuController::HideAllUI() {
    if (hiding_ || done_) return;
    hiding_ = true;
    if (playButton) playButton->SetInteractable(false);
    // Unscaled: the hand-over must finish even if something left the game frozen.
    engine::Sequence s = Tweens::Sequence();
    s.AppendInterval(kHideSeconds);
    if (canvasGroup) s.Insert(0.0f, DOFade(canvasGroup.get(), 0.0f, kHideSeconds).SetEase(Ease::InQuad));
    if (topPanel)
        s.Insert(0.0f, DOAnchorPosY(topPanel.get(), topPanel->anchoredPosition().y + kSlide, kHideSeconds)
                           .SetEase(Ease::InBack));
    if (bottomPanel)
        s.Insert(0.0f, DOAnchorPosY(bottomPanel.get(), bottomPanel->anchoredPosition().y - kSlide, kHideSeconds)
                           .SetEase(Ease::InBack));
    Ref<MenuController> self = this;
    s.SetUpdate(true).SetLink(this).OnComplete([self] {
        if (self) self->DisableUI();
    });
}

void MenuController::DisableUI() {
    if (done_) return;
    done_ = true;
    hiding_ = false;
    // The first fight starts straight away; later ones after the booster wheel closes.
    if (DataController::CurrentLevelDisplay() > 0 && listBooster) {
        Ref<MenuController> self = this;
        listBooster->Init([self] {
            if (!self) return;
            self->onHideAllDone.Invoke();
            self->gameObject()->SetActive(false);
        });
        return;
    }
    onHideAllDone.Invoke();
    gameObject()->SetActive(false);
}
