/*
 * Shows the foods as pages of cells and keeps each cell's buy button up to date. Build makes the
 * pages, dots and cells from the food list and opens the first page; dots, arrows, keys and pad
 * buttons then all go through ShowPage. Each cell looks after itself: it listens for food events
 * and works out its button again, and Show repeats that for all cells when the shop opens.
 */
#include "island/PetFoodPopup.h"

#include "island/FoodData.h"
#include "island/FoodEntitiesManager.h"
#include "island/FoodHolder.h"

#include "foundation/Events.h"
#include "foundation/PagedView.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/platform/Prefs.h"
#include "engine/tween/Tweening.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

#include <algorithm>

#include <fmt/format.h>

using Callback = Nimbrel::BusEvent<>::Callback;
using FoodCallback = Nimbrel::BusEvent<FoodData*>::Callback;

// The button depends on both the stock and the carried pile, so either event must refresh it.
void ItemFoodUI::Awake() {
    Nimbrel::Events::FoodChanged.Subscribe(Callback::Bind(this, &ItemFoodUI::OnFoodChanged));
    Nimbrel::Events::FoodBought.Subscribe(FoodCallback::Bind(this, &ItemFoodUI::OnFoodBought));
}

void ItemFoodUI::OnDestroy() {
    Nimbrel::Events::FoodChanged.Unsubscribe(Callback::Bind(this, &ItemFoodUI::OnFoodChanged));
    Nimbrel::Events::FoodBought.Unsubscribe(FoodCallback::Bind(this, &ItemFoodUI::OnFoodBought));
}

void ItemFoodUI::SetData(FoodData* food) {
    foodData = food;
    if (!food) return;
    if (swatch) swatch->SetColor(food->color);
    if (qtyText) qtyText->SetText(fmt::format("{} x{}", food->displayName, food->qty));
    if (pointText) pointText->SetText(fmt::format("+{} hunger a bite", food->point));
    if (priceText) priceText->SetText(fmt::format("{} food", food->price));
    // Last, because it works from the foodData stored above.
    CheckCanBuy();
}

void ItemFoodUI::CheckCanBuy() {
    if (!foodData) return;
    // Without a FoodHolder in the scene, the stock comes from the saved value.
    int stock = FoodHolder::instance ? FoodHolder::instance->Food() : engine::Prefs::GetInt(FoodHolder::FoodKey, 0);
    bool carried = FoodEntitiesManager::instance && FoodEntitiesManager::instance->hasFood();
    bool can = !carried && stock >= foodData->price;
    bool video = foodData->foodType == FoodType::Video;
    // The three conditions exclude each other, so one button shows at a time. A stock of 20 buys a
    // food priced 20.
    if (buttonBuy) buttonBuy->gameObject()->SetActive(can && !video);
    if (buttonBuyVideo) buttonBuyVideo->gameObject()->SetActive(can && video);
    if (buttonBuyGray) buttonBuyGray->SetActive(!can);
}

void ItemFoodUI::OnBuyButtonClicked() { FoodEntitiesManager::Buy(foodData); }

void PetFoodPopup::Build(const std::vector<FoodData*>& foods) {
    if (built_) return;
    // Set even for an empty list, so the first call has to bring all the foods.
    built_ = true;
    const int n = static_cast<int>(foods.size());
    pageNum = PageCount(n);
    for (int p = 0; p < pageNum; ++p) {
        if (togglePrefab && toggleGroup)
            if (engine::Toggle* dot = togglePrefab(toggleGroup.get())) {
                dots.emplace_back(dot);
                engine::Ref<PetFoodPopup> self = this;
                dot->onValueChanged.AddListener([self, p](bool on) {
                    // Only the dot being switched on turns the page; one being switched off also
                    // reports a change, and is ignored. The page number p is copied per dot.
                    if (on && self) self->ShowPage(p);
                });
            }
        engine::RectTransform* page = panelPrefab && pagesRoot ? panelPrefab(pagesRoot.get()) : nullptr;
        if (!page) continue;
        pages.emplace_back(page);
        // With 7 foods there are 3 pages; the last has p = 2 and runs from 6 up to min(7, 9) = 7,
        // so it holds one cell, in slot 6 - 6 = 0.
        for (int i = p * kPerPage; i < std::min(n, (p + 1) * kPerPage); ++i) {
            ItemFoodUI* cell = itemFoodUITemplate ? itemFoodUITemplate(page, i - p * kPerPage) : nullptr;
            if (!cell) continue;
            cell->SetData(foods[static_cast<size_t>(i)]);
            itemFoodUIs.emplace_back(cell);
        }
    }
    engine::Ref<PetFoodPopup> self = this;
    if (buttonPrevious) buttonPrevious->onClick.AddListener([self] {
        if (self) self->PreviousPage();
    });
    if (buttonNext) buttonNext->onClick.AddListener([self] {
        if (self) self->NextPage();
    });
    ShowPage(0);
}

void PetFoodPopup::ShowPage(int page) {
    if (pages.empty()) return;
    // The page asked for may be -1 or one past the end, since NextPage and PreviousPage do not
    // check. The index returned by Show is what counts from here on.
    page_ = Nimbrel::PagedView::Show(pages, dots, page);
    // The arrows and dots only where there is somewhere to go.
    const bool several = pages.size() > 1;
    if (toggleGroup) toggleGroup->gameObject()->SetActive(several);
    // With three pages, page 0 turns the previous arrow off and page 2 the next one, as 2 + 1 is
    // not below 3.
    if (buttonPrevious) buttonPrevious->SetInteractable(page_ > 0);
    if (buttonNext) buttonNext->SetInteractable(page_ + 1 < static_cast<int>(pages.size()));
    if (buttonPrevious) buttonPrevious->gameObject()->SetActive(several);
    if (buttonNext) buttonNext->gameObject()->SetActive(several);
}

void PetFoodPopup::Update() {
    using engine::Input;
    if (Input::GetKeyDown(engine::KeyCode::LeftArrow) || Input::GetGamepadButtonDown(SDL_CONTROLLER_BUTTON_LEFTSHOULDER) ||
        Input::GetGamepadButtonDown(SDL_CONTROLLER_BUTTON_DPAD_LEFT))
        PreviousPage();
    else if (Input::GetKeyDown(engine::KeyCode::RightArrow) ||
             Input::GetGamepadButtonDown(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER) ||
             Input::GetGamepadButtonDown(SDL_CONTROLLER_BUTTON_DPAD_RIGHT))
        NextPage();
}

void PetFoodPopup::Show() {
    gameObject()->SetActive(true);
    for (auto& i : itemFoodUIs)
        if (i) i->CheckCanBuy();
    if (!panel) return;
    // Running tweens go first; otherwise one could go on writing the scale that is reset below.
    engine::Tweens::Kill("hide_panel_petfood");
    engine::Tweens::Kill("show_panel_petfood");
    panel->SetLocalScale(engine::Vec3(0.3f));
    engine::DOScale(panel.get(), engine::Vec3(1.0f), 0.3f).SetEase(engine::Ease::OutBack).SetId("show_panel_petfood").SetUpdate(true);
}

void PetFoodPopup::Hide() {
    // Stops an opening animation that is still running when the shop closes.
    engine::Tweens::Kill("show_panel_petfood");
    gameObject()->SetActive(false);
}
