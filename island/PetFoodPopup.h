#pragma once
#include "foundation/Node.h"

#include <vector>

namespace engine {
class Button;
class Text;
} // namespace engine
class FoodData;

/// One food of the shop: its pile and points, and the one buy button that applies now.
class ItemFoodUI : public Nimbrel::Node {
public:
    engine::Ref<engine::Text> qtyText, pointText, priceText;
    engine::Ref<engine::Button> buttonBuy, buttonBuyVideo;
    engine::Ref<engine::GameObject> buttonBuyGray;
    FoodData* foodData = nullptr;

    void SetData(FoodData* food);
    /// Grey while a pile is carried or the stock is short; else the food's own button.
    void CheckCanBuy();
    void OnBuyButtonClicked();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnFoodChanged() { CheckCanBuy(); }
    void OnFoodBought(FoodData*) { CheckCanBuy(); }
};

/// The food shop of the island: every food of "IdleMap/Feed".
class PetFoodPopup : public Nimbrel::Node {
public:
    engine::Ref<engine::Transform> panel;
    std::vector<engine::Ref<ItemFoodUI>> itemFoodUIs;

    void Show();
    void Hide();
};
