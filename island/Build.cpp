/*
 * Runs the build popup: opening and closing it, switching tabs and keeping the cells current.
 * Opening and tab clicks go through UpdateTabs, which derives what is visible from currentState
 * and then refreshes the cells. Countdown events and the cell view's change hook lead to
 * RefreshCells as well, the former only while the popup is shown.
 */
#include "island/Build.h"

#include "island/MapObjectCellView.h"

#include "foundation/Events.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweening.h"

using Callback = Nimbrel::BusEvent<MapObjectData*>::Callback;

void Build::Awake() {
    instance = this;
    Nimbrel::Events::CountdownChangeValue.Subscribe(Callback::Bind(this, &Build::OnCountdown));
    Nimbrel::Events::CountdownComplete.Subscribe(Callback::Bind(this, &Build::OnCountdown));
    // The hook is static and not tied to one screen, so it looks up `instance` on each call
    // instead of capturing this.
    MapObjectCellView::onChanged = [] {
        if (instance) instance->RefreshCells();
    };
}

void Build::OnDestroy() {
    Nimbrel::Events::CountdownChangeValue.Unsubscribe(Callback::Bind(this, &Build::OnCountdown));
    Nimbrel::Events::CountdownComplete.Unsubscribe(Callback::Bind(this, &Build::OnCountdown));
    // A newer screen may have registered itself already; its instance and hook must survive this
    // one's end.
    if (instance.get() == this) {
        instance = nullptr;
        MapObjectCellView::onChanged = nullptr;
    }
}

void Build::Init() {
    if (popupParent) popupParent->SetActive(false);
    if (closeUnder) closeUnder->SetActive(false);
}

bool Build::isShown() const { return popupParent && popupParent->activeSelf(); }

void Build::Show() {
    if (popupParent) popupParent->SetActive(true);
    if (closeUnder) closeUnder->SetActive(true);
    if (panel) {
        engine::Tweens::Kill("hide_build");
        // Starts at 30% of full size on each opening, so a scale left by an interrupted tween does
        // not matter. OutBack overshoots 1 briefly before settling.
        panel->SetLocalScale(engine::Vec3(0.3f));
        engine::DOScale(panel.get(), engine::Vec3(1.0f), 0.3f).SetEase(engine::Ease::OutBack).SetId("show_build").SetUpdate(true);
    }
    // currentState is not reset, so the screen reopens on the tab last used.
    UpdateTabs();
}

void Build::Hide() {
    if (closeUnder) closeUnder->SetActive(false);
    engine::Tweens::Kill("show_build");
    if (popupParent) popupParent->SetActive(false);
}

void Build::OnBuildingButtonClicked() {
    currentState = State::Building;
    UpdateTabs();
}

void Build::OnDecorButtonClicked() {
    currentState = State::Decor;
    UpdateTabs();
}

void Build::UpdateTabs() {
    bool b = currentState == State::Building;
    if (buildingOn) buildingOn->SetActive(b);
    if (buildingOff) buildingOff->SetActive(!b);
    if (decorOn) decorOn->SetActive(!b);
    if (decorOff) decorOff->SetActive(b);
    if (buildingList) buildingList->SetActive(b);
    if (decorList) decorList->SetActive(!b);
    RefreshCells();
}

void Build::RefreshCells() {
    for (auto* list : {&buildingCells, &decorCells})
        for (auto& c : *list)
            if (c) c->RefreshCellView();
}

void Build::OnCountdown(MapObjectData*) {
    // A hidden screen can skip this, since Show refreshes the cells through UpdateTabs.
    if (isShown()) RefreshCells();
}
