#pragma once
#include "foundation/Node.h"

#include <functional>
#include <vector>

namespace engine {
class Button;
class Image;
class RectTransform;
class Text;
class Toggle;
} // namespace engine
class FoodData;

/// One food of the shop: its pile and points, and the one buy button that applies now.
class ItemFoodUI : public Nimbrel::Node {
public:
    engine::Ref<engine::Text> qtyText, pointText, priceText;
    /// Tinted with the food's colour.
    engine::Ref<engine::Image> swatch;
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

/// The food shop of the island: every food of "IdleMap/Feed", three to a page in load order, one
/// dot per page. The dots and the arrows turn pages, and so do the left and right arrow keys and a
/// pad's shoulders or d-pad.
class PetFoodPopup : public Nimbrel::Node {
public:
    static constexpr int kPerPage = 3;

    engine::Ref<engine::Transform> panel;
    /// Parent of the pages (one shows at a time) and of the page dots.
    engine::Ref<engine::RectTransform> pagesRoot;
    engine::Ref<engine::RectTransform> toggleGroup;
    engine::Ref<engine::Button> buttonPrevious, buttonNext;
    /// An empty page under `parent`; one food's cell at `slot` of a page; a dot (scene data).
    std::function<engine::RectTransform*(engine::RectTransform* parent)> panelPrefab;
    std::function<ItemFoodUI*(engine::RectTransform* page, int slot)> itemFoodUITemplate;
    std::function<engine::Toggle*(engine::RectTransform* parent)> togglePrefab;

    int pageNum = 0;
    std::vector<engine::Ref<ItemFoodUI>> itemFoodUIs;
    std::vector<engine::Ref<engine::RectTransform>> pages;
    std::vector<engine::Ref<engine::Toggle>> dots;

    /// Pages for `foods` foods (0 for none).
    static int PageCount(int foods) { return foods <= 0 ? 0 : (foods + kPerPage - 1) / kPerPage; }
    /// Makes the pages, dots and cells for `foods` (once; later calls change nothing).
    void Build(const std::vector<FoodData*>& foods);
    void ShowPage(int page);
    int currentPage() const { return page_; }
    void NextPage() { ShowPage(page_ + 1); }
    void PreviousPage() { ShowPage(page_ - 1); }
    void Show();
    void Hide();

protected:
    void Update() override;

private:
    bool built_ = false;
    int page_ = 0;
};
