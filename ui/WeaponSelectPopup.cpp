/*
 * Runs the weapon carousel as two parallel rows: the panels in weaponUISelects and those in the
 * scroll view, matched by index. Build fills both once, whichever of Start, Show or AddWeapon gets
 * there first. After that, purchases append at the back and spent weapons are taken out by index.
 * The choice flows the other way: the scroll view reports a centred panel to OnWeaponSelected,
 * which stores its weapon and announces it to the rest of the game.
 */
#include "ui/WeaponSelectPopup.h"

#include "battle/fighters/Character.h"
#include "battle/match/GameConfig.h"
#include "battle/match/MatchScreens.h"
#include "battle/weapons/WeaponsManager.h"
#include "ui/WeaponUISelect.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/kit/ScrollSnap.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "foundation/Events.h"

using namespace engine;
using Nimbrel::Application::Manager::WeaponsManager;

// Current is held as the interface, so this gives null both when no carousel is registered and
// when a different implementation is.
WeaponSelectPopup* WeaponSelectPopup::Get() { return dynamic_cast<WeaponSelectPopup*>(Current.get()); }

void WeaponSelectPopup::Awake() {
    Current = this;
    // The hooks look the popup up on each call instead of capturing this, so they do nothing after
    // OnDestroy has cleared Current.
    MatchScreens::showWeapons = [] {
        if (WeaponSelectPopup* c = Get()) c->Show();
    };
    MatchScreens::hideWeapons = [] {
        if (WeaponSelectPopup* c = Get()) c->Hide();
    };
    Nimbrel::Events::UnlockWeapon.Subscribe(
        Nimbrel::BusEvent<WeaponData*>::Callback::Bind(this, &WeaponSelectPopup::AddWeapon));
}

void WeaponSelectPopup::OnDestroy() {
    Nimbrel::Events::UnlockWeapon.Unsubscribe(
        Nimbrel::BusEvent<WeaponData*>::Callback::Bind(this, &WeaponSelectPopup::AddWeapon));
    // Cleared only while it still points here; another popup that registered itself in the
    // meantime keeps its place.
    if (Current.get() == this) Current = nullptr;
}

void WeaponSelectPopup::Start() {
    if (buttonNext) buttonNext->onClick.AddListener(Delegate<void()>::Bind(this, &WeaponSelectPopup::OnNextWeapon));
    Build();
    // Show may already have run before Start, and hiding without this test would undo it.
    if (!shown_) Hide();
}

void WeaponSelectPopup::Build() {
    if (built_) return;
    // Set before the work, so later calls cannot add the listener or the panels a second time.
    built_ = true;
    if (!weaponCollection) weaponCollection = WeaponsManager::GetWeaponCollection();
    if (scrollSnap)
        scrollSnap->onPanelCentered.AddListener(Event<int, int>::Callback::Bind(this, &WeaponSelectPopup::OnWeaponSelected));
    // The null panel must come first: PanelOf skips index 0, and a size of 1 is read as "no
    // weapons".
    AppendPanel(nullptr);
    if (!weaponCollection) return;
    // Taken by reference because each panel keeps the record's address, which PanelOf later
    // compares.
    for (WeaponData& d : weaponCollection->weaponDatas)
        if (d.CurrentHit() > 0) AppendPanel(&d);
}

void WeaponSelectPopup::AppendPanel(WeaponData* data) {
    if (!scrollSnap || !panelPrefab) {
        Log::Warning("WeaponSelectPopup: no scroll view or panel template");
        return;
    }
    GameObject* copy = scrollSnap->AddToBack(panelPrefab.get());
    if (!copy) return;
    copy->SetActive(true);
    auto* panel = copy->GetComponent<WeaponUISelect>();
    if (!panel) return;
    panel->weaponSelectPopup = this;
    panel->SetData(data);
    weaponUISelects.emplace_back(panel);
}

Character* WeaponSelectPopup::Hero() const {
    if (character) return character.get();
    return GameConfig::Manager ? GameConfig::Manager->player() : nullptr;
}

bool WeaponSelectPopup::HeroCanMove() const {
    const Character* hero = Hero();
    // With no hero the answer is true, so a missing hero blocks neither the next button nor a
    // waiting scroll.
    return !hero || hero->canMove;
}

int WeaponSelectPopup::PanelOf(const WeaponData* data) const {
    for (size_t i = 1; i < weaponUISelects.size(); ++i)
        if (weaponUISelects[i] && weaponUISelects[i]->data == data) return static_cast<int>(i);
    return -1;
}

void WeaponSelectPopup::Show() {
    Build();
    // With bare hands alone it returns before shown_ is set, leaving the canvas as it was.
    if (weaponUISelects.size() <= 1) return;
    shown_ = true;
    if (CanvasGroup* g = canvasWeapons.get()) {
        g->SetAlpha(1.0f);
        g->SetInteractable(true);
        g->SetBlocksRaycasts(true);
    }
}

void WeaponSelectPopup::Hide() {
    shown_ = false;
    if (CanvasGroup* g = canvasWeapons.get()) {
        g->SetAlpha(0.0f);
        g->SetInteractable(false);
        g->SetBlocksRaycasts(false);
    }
}

void WeaponSelectPopup::AddWeapon(WeaponData* data) {
    if (!data) return;
    // Must come before the search: the first build may itself add this weapon, and searching
    // earlier would miss that panel and append a second one.
    Build();
    // A weapon already on the carousel is only refilled; the view neither opens nor scrolls.
    if (const int i = PanelOf(data); i > 0) {
        data->SetCurrentHit(data->hitQty);
        weaponUISelects[static_cast<size_t>(i)]->UpdatePercent();
        return;
    }
    // Refilled before the panel is made, so the bar drawn by SetData starts from the full count.
    data->SetCurrentHit(data->hitQty);
    AppendPanel(data);
    if (GameConfig::Manager && GameConfig::Manager->isSuperMan) return;
    Show();
    // Bought under the chest's pause: the view moves once the game runs again.
    if (!HeroCanMove()) scrollPending_ = true;
    else if (scrollSnap) scrollSnap->GoToPanel(scrollSnap->panelCount() - 1);
}

void WeaponSelectPopup::Update() {
    if (!scrollPending_ || !HeroCanMove()) return;
    scrollPending_ = false;
    // The target is worked out now, so several purchases under one pause end in a single move to
    // the last panel.
    if (scrollSnap) scrollSnap->GoToPanel(scrollSnap->panelCount() - 1);
}

void WeaponSelectPopup::RemoveWeapon(WeaponData* data) {
    const int i = PanelOf(data);
    if (i < 0) return;
    // Unhooked only if the record still calls this panel; a callback installed by someone else is
    // left alone.
    if (data->CurrentHitChanged == Delegate<void()>::Bind(weaponUISelects[static_cast<size_t>(i)].get(), &WeaponUISelect::UpdatePercent))
        data->CurrentHitChanged = {};
    // Erased here first, so a centring reported during the scroll view's removal is looked up in
    // the shortened list. With three panels and i = 2, two remain and min(2, 1) centres panel 1.
    weaponUISelects.erase(weaponUISelects.begin() + i);
    if (scrollSnap) scrollSnap->Remove(i);
    if (weaponUISelects.size() <= 1) {
        selected_ = nullptr;
        // Announced directly, so listeners learn that no weapon is chosen even without a scroll
        // view.
        Nimbrel::Events::OnWeaponSelected(nullptr);
        if (scrollSnap) scrollSnap->GoToPanel(0);
        Hide();
        return;
    }
    // The panel that took the spent one's place (or the last, when it was the last).
    if (scrollSnap) scrollSnap->GoToPanel(std::min(i, scrollSnap->panelCount() - 1));
}

void WeaponSelectPopup::OnWeaponSelected(int center, int) {
    if (center < 0 || center >= static_cast<int>(weaponUISelects.size())) return;
    const WeaponUISelect* panel = weaponUISelects[static_cast<size_t>(center)].get();
    // Stored before the event, so a listener that asks selectedWeapon() gets the new choice.
    selected_ = panel ? panel->data : nullptr;
    Nimbrel::Events::OnWeaponSelected(selected_);
}

void WeaponSelectPopup::OnNextWeapon() {
    if (!HeroCanMove() || !scrollSnap || scrollSnap->panelCount() < 2) return;
    const int next = scrollSnap->centeredPanel() + 1;
    scrollSnap->GoToPanel(next >= scrollSnap->panelCount() ? 0 : next);
}
