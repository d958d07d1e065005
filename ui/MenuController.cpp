/*
 * Runs the menu from scene start to the start of the fight. Start wires the play button, records
 * where the panels rest and picks tutorials, badges, entry buttons and offers from saved progress.
 * Popups and the pet screen hide the panels and slide them back on closing. Pressing play leads
 * through HideAllUI to DisableUI when the animation ends, then to the booster wheel if a level has
 * been passed, then to onHideAllDone; hiding_ and done_ keep that path from running twice.
 * Tutorials play as one coroutine that shares its step list and flags with the menu.
 */
#include "ui/MenuController.h"

#include "collection/AnimalsTable.h"
#include "collection/PetScreen.h"
#include "ui/BoosterList.h"

#include "ui/TutorialsButton.h"
#include "ui/progression/OutfitPopup.h"
#include "ui/progression/PlayerStatsPopup.h"

#include "battle/fighters/Character.h"
#include "battle/match/GameConfig.h"
#include "foundation/Events.h"
#include "island/SpecialOfferPanel.h"
#include "progression/CoinHolder.h"
#include "foundation/Transition.h"
#include "persistence/DataController.h"
#include "progression/OutfitManager.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/Prefs.h"
#include "engine/tween/Tweening.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <string>
#include <utility>

using namespace engine;
using Nimbrel::Application::Manager::OutfitManager;

namespace {
// How far the top and bottom panels slide off while hiding, reference pixels.
constexpr float kSlide = 700.0f;
constexpr const char* kNewAnimalKey = "nimbrel_new_animal_unlock";
constexpr const char* kPlayAgainKey = "is_play_again";
// Tested for presence alone; its stored value does not matter.
constexpr const char* kMergeHybridKey = "animals_unlock_tiger_x_peacock";

void Show(const Ref<GameObject>& go, bool v) {
    if (go) go->SetActive(v);
}

/// Fade to white, run `change`, fade back (the fade is kept across the scene load).
void FadeThrough(std::function<void()> change) {
    // The callback runs after this function has returned, so the closure must own `change`.
    // Starting the fade back inside it keeps the order: cover, change, uncover.
    Transition::DoFade(1.0f, MenuController::kFadeSeconds, [change = std::move(change)] {
        if (change) change();
        Transition::DoFade(0.0f, MenuController::kFadeSeconds, nullptr);
    });
}
} // namespace

void MenuController::Awake() { Manager = this; }

void MenuController::Start() {
    // Wired here rather than on wake: a menu built in code gets its fields after AddComponent.
    if (!canvasGroup) canvasGroup = GetComponent<CanvasGroup>();
    if (playButton) playButton->onClick.AddListener(Delegate<void()>::Bind(this, &MenuController::HideAllUI));
    if (levelLabel) levelLabel->SetText("Level " + std::to_string(DataController::CurrentLevelDisplay() + 1));
    // Recorded before anything moves the panels. RestPanels and AnimatePanelsIn return to these
    // positions, so running either before this point would send the panels to zero.
    if (topPanel) topRest_ = topPanel->anchoredPosition();
    if (bottomPanel) bottomRest_ = bottomPanel->anchoredPosition();

    const int display = DataController::CurrentLevelDisplay();
    // Straight into the fight (the pause's restart): no tutorial and no popup in between; they
    // wait for the next menu.
    const bool straightIn = std::exchange(startOnLoad, false);
    // A sequence without steps (its screens are not in the game yet) starts nothing and keeps its
    // flag clear, so it still plays once the steps exist.
    if (!straightIn && display == 1 && !DataController::IsShowTutorialsPet() && StartTutorials(tutorialsPet))
        DataController::SetIsShowTutorialsPet(true);
    if (!straightIn && display == 3 && !DataController::IsShowTutorialsStats() && StartTutorials(tutorialsPowerup))
        DataController::SetIsShowTutorialsStats(true);
    // Keeps no shown flag, unlike the two above: it is offered at this level until the key exists.
    // It is hosted on the match manager, or on this menu when there is none.
    if (!straightIn && display == 2 && !Prefs::HasKey(kMergeHybridKey))
        StartTutorials(tutorialsMerge, GameConfig::Manager.get());

    Show(noti, true);
    // The stored flag carries an unlock over to the next menu and is used up here; unlocks during
    // this menu's life arrive through the event below.
    if (Prefs::GetInt(kNewAnimalKey, 0) == 1) {
        Show(notiPetdex, true);
        Prefs::SetInt(kNewAnimalKey, 0);
    }
    Nimbrel::Events::NewAnimalUnlocked.Subscribe(
        Nimbrel::BusEvent<>::Callback::Bind(this, &MenuController::OnNewAnimalUnlocked));

    // The flag stays at 1 until a menu meets all three conditions. Invoking the click runs
    // whatever is wired to that button, just as a press would.
    if (!straightIn && Prefs::GetInt(kPlayAgainKey, 0) == 1 && display >= 4) {
        if (buttonLevelup) buttonLevelup->onClick.Invoke();
        Prefs::SetInt(kPlayAgainKey, 0);
    }
    ShowButton();
    // The same level lost twice: once a run, the gifts (not on the way straight into a fight; the
    // next menu shows them).
    if (!straightIn && !DataController::IsShowSpecialOfferPlayAgain && DataController::ShowSpecialOfferNextLevel) {
        // ShowSpecialOfferNextLevel stays raised here; this second flag is what prevents a repeat.
        DataController::IsShowSpecialOfferPlayAgain = true;
        SpecialOfferPanel::ShowIn(specialOfferPanel);
    }
    // Comes last because HideAllUI slides the panels from the rest positions recorded above.
    if (straightIn) HideAllUI();
}

void MenuController::OnDestroy() {
    // Must bind the same object and method as in Start. The event outlives the menu, so a binding
    // left behind would point at a destroyed object.
    Nimbrel::Events::NewAnimalUnlocked.Unsubscribe(
        Nimbrel::BusEvent<>::Callback::Bind(this, &MenuController::OnNewAnimalUnlocked));
    StopTutorials();
    // A newer menu may already have put itself here in Awake, so this one clears the reference
    // only if it is still its own.
    if (Manager.get() == this) Manager = nullptr;
}

void MenuController::OnNewAnimalUnlocked() { Show(notiPetdex, true); }

void MenuController::ShowButton() {
    // All four go off first, so a button whose condition no longer holds does not linger. With
    // display 2, 3 animals and 1 outfit, level-up and petdex show; build needs 4 animals and
    // outfit needs 2.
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
        // Added only to a screen made here, so opening the same one again does not make a single
        // close call HidePet twice.
        screen->onClosed.AddListener(Delegate<void()>::Bind(this, &MenuController::HidePet));
    }
    ShowMainPanels(false);
    screen->Show(PetScreen::Pets);
    // Short of coins with a few animals to feed and merge: once a run, the gifts over the screen.
    if (CoinHolder::Coin() < kPetOfferCoins && GetTotalPetUnlockedQty() > kPetOfferAnimals &&
        !DataController::IsShowSpecialOfferPet) {
        DataController::IsShowSpecialOfferPet = true;
        SpecialOfferPanel::ShowIn(specialOfferPanel);
    }
}

void MenuController::HidePet() {
    AnimatePanelsIn();
    ShowButton();
}

void MenuController::SetTrigger(const char* name) {
    if (animator) animator->SetTrigger(name);
}

void MenuController::RestPanels() {
    // The slide has to stop first, or it would overwrite the rest positions on its next step.
    panelsIn_.Kill();
    if (topPanel) topPanel->SetAnchoredPosition(topRest_);
    if (bottomPanel) bottomPanel->SetAnchoredPosition(bottomRest_);
}

void MenuController::ShowMainPanels(bool show) {
    // Also needed when hiding: a panel switched off in mid-slide would otherwise keep its offset.
    RestPanels();
    if (topPanel) topPanel->gameObject()->SetActive(show);
    if (bottomPanel) bottomPanel->gameObject()->SetActive(show);
}

void MenuController::AnimatePanelsIn() {
    ShowMainPanels(true);
    if (!topPanel && !bottomPanel) return;
    // Active (and pressable) at once, so a press never waits for the show; the bot waits for it.
    panelsIn_ = Tweens::Sequence();
    if (topPanel) {
        // Jumps off the edge before the tween starts: a rest y of -50 begins at 650 and returns to
        // -50.
        topPanel->SetAnchoredPosition({topRest_.x, topRest_.y + kSlide});
        panelsIn_.Insert(0.0f, DOAnchorPosY(topPanel.get(), topRest_.y, kPanelsInSeconds).SetEase(Ease::OutBack));
    }
    if (bottomPanel) {
        bottomPanel->SetAnchoredPosition({bottomRest_.x, bottomRest_.y - kSlide});
        panelsIn_.Insert(0.0f, DOAnchorPosY(bottomPanel.get(), bottomRest_.y, kPanelsInSeconds).SetEase(Ease::OutBack));
    }
    // Unscaled time lets the slide finish while the game is frozen; the link ties it to this
    // menu's life.
    panelsIn_.SetUpdate(true).SetLink(this);
}

void MenuController::ShowPopupLevelUp() {
    // Once the hand-over has begun no popup may open, since it would switch cameras and panels
    // under the fight.
    if (hiding_ || done_) return;
    Show(mainCam, false);
    Show(levelUpCam, true);
    SetTrigger("OpenLevelUp");
    Show(noti, false); // seen
    ShowMainPanels(false);
    Show(levelUpPopup, true);
    // The group is optional; without one the popup simply appears at full strength. The fade is
    // linked to the popup, the object it changes.
    if (auto* group = levelUpPopup ? levelUpPopup->GetComponent<CanvasGroup>() : nullptr) {
        group->SetAlpha(0.0f);
        DOFade(group, 1.0f, kPopupInSeconds).SetUpdate(true).SetLink(levelUpPopup.get());
    }
    if (playerStatsPopup) playerStatsPopup->ShowStats();
}

void MenuController::HidePopupLevelUp() {
    Show(mainCam, true);
    Show(levelUpCam, false);
    SetTrigger("CloseLevelUp");
    if (playerStatsPopup) playerStatsPopup->HideAll();
    Show(levelUpPopup, false);
    AnimatePanelsIn();
    ShowButton();
}

void MenuController::ShowPopupOutfit() {
    if (hiding_ || done_) return;
    Show(mainCam, false);
    Show(outfitCam, true);
    SetTrigger("OpenOutfit");
    ShowMainPanels(false);
    if (outfitPopup) outfitPopup->ShowPopup();
}

void MenuController::HidePopupOutfit() {
    Show(mainCam, true);
    Show(outfitCam, false);
    SetTrigger("CloseOutfit");
    if (outfitPopup) outfitPopup->HidePopup();
    AnimatePanelsIn();
}

void MenuController::Play() {
    FadeThrough([] { SceneManager::LoadScene("Gameplay"); });
}

void MenuController::OnBuildButtonClicked() {
    FadeThrough([] { SceneManager::LoadScene("Idle"); });
}

void MenuController::HideAllUI() {
    // The first call wins: hiding_ covers the animation and done_ the time after it.
    if (hiding_ || done_) return;
    hiding_ = true;
    StopTutorials();
    RestPanels(); // slide off from where they rest, even mid-slide
    SetTrigger("HideAll");
    if (playButton) playButton->SetInteractable(false);
    // Unscaled: the hand-over must finish even if something left the game frozen.
    engine::Sequence s = Tweens::Sequence();
    // Gives the sequence its full length even when group and panels are all unset, so the
    // completion still comes after 0.35 s. The inserts at 0 play alongside it.
    s.AppendInterval(kHideSeconds);
    if (canvasGroup) s.Insert(0.0f, DOFade(canvasGroup.get(), 0.0f, kHideSeconds).SetEase(Ease::InQuad));
    if (topPanel)
        s.Insert(0.0f, DOAnchorPosY(topPanel.get(), topPanel->anchoredPosition().y + kSlide, kHideSeconds)
                           .SetEase(Ease::InBack));
    if (bottomPanel)
        s.Insert(0.0f, DOAnchorPosY(bottomPanel.get(), bottomPanel->anchoredPosition().y - kSlide, kHideSeconds)
                           .SetEase(Ease::InBack));
    // A Ref rather than a bare `this`, so the callback can tell whether the menu still exists.
    Ref<MenuController> self = this;
    s.SetUpdate(true).SetLink(this).OnComplete([self] {
        if (self) self->DisableUI();
    });
}

void MenuController::DisableUI() {
    if (done_) return;
    // Set before any listener runs, so a listener that calls back into HideAllUI or DisableUI is
    // ignored.
    done_ = true;
    hiding_ = false;
    // The first fight starts straight away; later ones after the booster wheel closes.
    if (DataController::CurrentLevelDisplay() > 0 && listBooster) {
        // The menu's object stays active while the wheel is open; closing the wheel does what the
        // two last lines do for the first fight.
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

// ---- tutorials ----

void MenuController::AddTutorials(Button* button, float delay) {
    Tutorials t;
    t.button = button;
    t.delay = delay;
    tutorials.push_back(std::move(t));
}

void MenuController::AddTutorialsAt(Button* button, float delay, int index) {
    Tutorials t;
    t.button = button;
    t.delay = delay;
    AddTutorialsAt(t, index);
}

void MenuController::AddTutorialsAt(const Tutorials& tutorial, int index) {
    // Out-of-range indices are pulled in: with 3 steps, -1 inserts at the front and 9 appends.
    const int at = std::clamp(index, 0, static_cast<int>(tutorials.size()));
    tutorials.insert(tutorials.begin() + at, tutorial);
}

bool MenuController::StartTutorials(const std::vector<Tutorials>& sequence, Behaviour* host) {
    // Checked before StopTutorials, so a refused call leaves a running sequence untouched.
    if (sequence.empty() || !TutorialsButton::Instance()) return false; // the overlay logged why
    StopTutorials();
    // Plays a copy, so steps inserted while it runs do not alter the caller's sequence.
    tutorials = sequence;
    Behaviour* on = host ? host : this;
    tutorialHost_ = on;
    tutorialRoutine_ = on->StartCoroutine(ShowTutorials(this));
    return true;
}

void MenuController::StopTutorials() {
    // The coroutine has to be stopped on the behaviour that started it, which need not be this
    // menu.
    if (tutorialHost_ && tutorialRoutine_) tutorialHost_->StopCoroutine(tutorialRoutine_);
    tutorialHost_ = nullptr;
    tutorialRoutine_ = {};
    if (isShowTutorials)
        if (TutorialsButton* overlay = TutorialsButton::Existing()) overlay->Close();
    isShowTutorials = false;
}

// Static and given a Ref because the host can outlive the menu: after a wait `self` may be empty
// and has to be tested before use.
Routine MenuController::ShowTutorials(Ref<MenuController> self) {
    if (!self) co_return;
    self->isShowTutorials = true;
    if (TutorialsButton* overlay = TutorialsButton::Existing())
        overlay->onClose = [self] {
            if (self) self->StopTutorials();
        };
    // Suspending here also keeps the routine from finishing, and clearing its handle, before
    // StartTutorials has stored that handle.
    co_await EndOfFrame();
    // The list is read again at every step, so steps inserted meanwhile (AddTutorialsAt) are played.
    for (size_t i = 0; self && i < self->tutorials.size(); ++i) {
        // A copy, because an insertion during a wait can move the vector's storage. The control
        // found below stays in the copy, so a replay searches afresh.
        Tutorials step = self->tutorials[i];
        if (step.find && !step.button && !step.toggle) {
            // A control of a screen made meanwhile: found now, and given a moment to show.
            float waited = 0.0f;
            Component* c = step.find();
            // Asks again each frame, so a control that is replaced while waiting is picked up. A
            // null result ends the wait at once; a hidden one gets up to 4 s.
            while (self && c && !c->gameObject()->activeInHierarchy() && waited < kFindWaitSeconds) {
                co_await NextFrame();
                waited += Time::unscaledDeltaTime();
                c = step.find();
            }
            if (!self) break;
            // If it is still hidden, or is neither Button nor Toggle, both references stay empty
            // and the step is skipped below.
            if (c && c->gameObject()->activeInHierarchy()) {
                step.button = dynamic_cast<Button*>(c);
                step.toggle = dynamic_cast<Toggle*>(c);
            }
        }
        TutorialsButton* overlay = TutorialsButton::Existing();
        if (!overlay) break;
        if (!step.button && !step.toggle) {
            Log::Warning("tutorial step {}: its control is gone; skipped", i);
            continue;
        }
        overlay->SetCanvas(step.camera.get());
        // Reset before the overlay receives the callback; a true left from the previous step would
        // end the wait below immediately.
        self->isCompleteTutorials = false;
        auto done = [self] {
            if (self) self->isCompleteTutorials = true;
        };
        // Copies are made of buttons only; a toggle is shown directly even when isClone is set.
        if (step.isClone && step.button) overlay->CloneButton(step.button.get(), done, step.text);
        else if (step.button) overlay->ShowButton(step.button.get(), done, step.text);
        else overlay->ShowToggle(step.toggle.get(), done, step.text);
        // Also wakes when the menu is gone. The delay after it reads the local copy, and the loop
        // condition then tests `self`.
        co_await WaitUntil([self] { return !self || self->isCompleteTutorials; });
        co_await WaitForSeconds(step.delay);
    }
    if (self) {
        // Reached at the natural end: forgetting host and handle keeps a later StopTutorials from
        // stopping a finished routine.
        self->isShowTutorials = false;
        self->tutorialHost_ = nullptr;
        self->tutorialRoutine_ = {};
    }
}
