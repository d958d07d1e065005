#include "island/PetFoodPopup.h"

#include "island/FoodData.h"
#include "island/FoodEntitiesManager.h"
#include "island/FoodHolder.h"

#include "foundation/Events.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Prefs.h"
#include "engine/tween/Tweening.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <fmt/format.h>

using Callback = Nimbrel::BusEvent<>::Callback;
using FoodCallback = Nimbrel::BusEvent<FoodData*>::Callback;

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
    if (qtyText) qtyText->SetText(fmt::format("{} x{}", food->displayName, food->qty));
    if (pointText) pointText->SetText(fmt::format("+{} hunger a bite", food->point));
    if (priceText) priceText->SetText(fmt::format("{} food", food->price));
    CheckCanBuy();
}

void ItemFoodUI::CheckCanBuy() {
    if (!foodData) return;
    int stock = FoodHolder::instance ? FoodHolder::instance->Food() : engine::Prefs::GetInt(FoodHolder::FoodKey, 0);
    bool carried = FoodEntitiesManager::instance && FoodEntitiesManager::instance->hasFood();
    bool can = !carried && stock >= foodData->price;
    bool video = foodData->foodType == FoodType::Video;
    if (buttonBuy) buttonBuy->gameObject()->SetActive(can && !video);
    if (buttonBuyVideo) buttonBuyVideo->gameObject()->SetActive(can && video);
    if (buttonBuyGray) buttonBuyGray->SetActive(!can);
}

void ItemFoodUI::OnBuyButtonClicked() { FoodEntitiesManager::Buy(foodData); }

void PetFoodPopup::Show() {
    gameObject()->SetActive(true);
    for (auto& i : itemFoodUIs)
        if (i) i->CheckCanBuy();
    if (!panel) return;
    engine::Tweens::Kill("hide_panel_petfood");
    engine::Tweens::Kill("show_panel_petfood");
    panel->SetLocalScale(engine::Vec3(0.3f));
    engine::DOScale(panel.get(), engine::Vec3(1.0f), 0.3f).SetEase(engine::Ease::OutBack).SetId("show_panel_petfood").SetUpdate(true);
}

void PetFoodPopup::Hide() {
    engine::Tweens::Kill("show_panel_petfood");
    gameObject()->SetActive(false);
}
