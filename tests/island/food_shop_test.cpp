// The food shop's pages: three foods to a page in load order, turned by dots, arrows, keys and pad.
#include "island/FoodData.h"
#include "island/PetFoodPopup.h"
#include "tests/testkit/TestApp.h"

#include "foundation/Events.h"

#include "engine/core/GameObject.h"
#include "engine/input/InputInjector.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/UiBuilder.h"
#include "engine/ui/UiSystem.h"

#include <SDL.h>

#include <memory>

using namespace engine;
using B = UiBuilder;

namespace {
// Puts a food popup together from plain UI parts and checks how it splits foods into pages and
// moves between them. MakeShop fills in the roots, factories and arrows, and Build then makes the
// pages, cells and dots from them. The tests turn pages through button events, toggles and
// injected input, and compare currentPage with what is shown and enabled.
class FoodShopTest : public testkit::TestApp {
protected:
    // The cells point to these foods, so the fixture owns them for the whole test. Each has its
    // own allocation, which keeps its address when the vector grows.
    std::vector<std::unique_ptr<FoodData>> foods;
    PetFoodPopup* shop = nullptr;

    void SetUp() override {
        TestApp::SetUp();
        Nimbrel::Events::ClearAll();
        // A fatal failure here keeps the test body from running without a UI system.
        ASSERT_TRUE(UiSystem::Install());
    }
    /// A shop of `n` foods with the scene's kinds of page, cell and dot.
    void MakeShop(int n) {
        std::vector<FoodData*> list;
        for (int i = 0; i < n; ++i) {
            foods.push_back(std::make_unique<FoodData>());
            foods.back()->name = "food" + std::to_string(i);
            foods.back()->price = 1000; // never affordable: the grey button
            list.push_back(foods.back().get());
        }
        RectTransform* root = Canvas::Create("Shop", 0)->rectTransform();
        shop = root->gameObject()->AddComponent<PetFoodPopup>();
        shop->pagesRoot = B::AddRect(root, "Pages", {900, 560});
        shop->toggleGroup = B::AddRect(root, "Dots", {440, 90});
        auto* group = shop->toggleGroup->gameObject()->AddComponent<ToggleGroup>();
        shop->panelPrefab = [](RectTransform* parent) { return B::AddFill(parent, "Page"); };
        shop->itemFoodUITemplate = [](RectTransform* page, int slot) {
            return B::AddRect(page, "Cell " + std::to_string(slot), {800, 150})->gameObject()->AddComponent<ItemFoodUI>();
        };
        // The group pointer is captured by value because the function stays in the shop after
        // MakeShop returns. The shared group is what turns the old dot off when another goes on.
        shop->togglePrefab = [group](RectTransform* parent) {
            Toggle* t = B::AddToggle(parent, "Dot", "", B::kOrange, {90, 80});
            t->SetGroup(group);
            return t;
        };
        shop->buttonPrevious = B::AddButton(root, "Previous", "<", B::kOrange, {120, 110}, {-360, 0});
        shop->buttonNext = B::AddButton(root, "Next", ">", B::kOrange, {120, 110}, {360, 0});
        // Comes last, since it needs the roots, factories and arrows assigned above.
        shop->Build(list);
    }
    int CellsOn(int page) const {
        // The true argument includes inactive objects; without it the cells of the hidden pages
        // would be missed.
        return static_cast<int>(shop->pages[static_cast<size_t>(page)]->gameObject()->GetComponentsInChildren<ItemFoodUI>(true).size());
    }
    int ShownPages() const {
        int n = 0;
        for (const auto& p : shop->pages) n += p->gameObject()->activeSelf();
        return n;
    }
};
} // namespace

TEST_F(FoodShopTest, PagesHoldThreeFoodsEach) {
    struct Case {
        int foods, pages;
    };
    // The count rounds up: 4 foods need a second page for the one left over, and 0 foods give no
    // page at all.
    for (Case c : {Case{0, 0}, Case{1, 1}, Case{3, 1}, Case{4, 2}, Case{7, 3}}) {
        SCOPED_TRACE(c.foods);
        EXPECT_EQ(PetFoodPopup::PageCount(c.foods), c.pages);
    }
    MakeShop(7);
    ASSERT_EQ(shop->pages.size(), 3u);
    EXPECT_EQ(shop->dots.size(), 3u);
    EXPECT_EQ(CellsOn(0), 3);
    EXPECT_EQ(CellsOn(1), 3);
    EXPECT_EQ(CellsOn(2), 1);
    ASSERT_EQ(shop->itemFoodUIs.size(), 7u);
    EXPECT_EQ(shop->itemFoodUIs[4]->foodData->name, "food4") << "load order, page by page";
    EXPECT_EQ(shop->currentPage(), 0);
    EXPECT_EQ(ShownPages(), 1);
}

TEST_F(FoodShopTest, DotsArrowsKeysAndPadTurnPagesWithinTheEnds) {
    MakeShop(7);
    EXPECT_FALSE(shop->buttonPrevious->interactable()) << "nothing before the first page";
    shop->buttonNext->onClick.Invoke();
    EXPECT_EQ(shop->currentPage(), 1);
    // Setting a dot jumps straight to its page. Index 2 is the last of three pages, so Next must
    // go grey as well.
    shop->dots[2]->SetIsOn(true);
    EXPECT_EQ(shop->currentPage(), 2);
    EXPECT_TRUE(shop->dots[2]->isOn());
    EXPECT_FALSE(shop->dots[0]->isOn());
    EXPECT_FALSE(shop->buttonNext->interactable());
    // Called directly because the greyed button alone would not prove that the page index stops at
    // the end.
    shop->NextPage();
    EXPECT_EQ(shop->currentPage(), 2) << "the last page stays";
    EXPECT_EQ(ShownPages(), 1);

    InputInjector::KeyPress(KeyCode::LeftArrow);
    Step(2);
    EXPECT_EQ(shop->currentPage(), 1);
    // Press and release are injected separately with a frame after each, so the button is up again
    // before the next input.
    InputInjector::GamepadButton(SDL_CONTROLLER_BUTTON_LEFTSHOULDER, true);
    Step(1);
    InputInjector::GamepadButton(SDL_CONTROLLER_BUTTON_LEFTSHOULDER, false);
    Step(1);
    EXPECT_EQ(shop->currentPage(), 0);
    // From page 0 this must neither reach -1 nor wrap round to page 2.
    InputInjector::KeyPress(KeyCode::LeftArrow);
    Step(2);
    EXPECT_EQ(shop->currentPage(), 0) << "the first page stays";
    InputInjector::GamepadButton(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
    Step(1);
    InputInjector::GamepadButton(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, false);
    Step(1);
    EXPECT_EQ(shop->currentPage(), 1);
}

TEST_F(FoodShopTest, OnePageShowsNoArrowsOrDots) {
    // Three foods are the most that fit one page. The arrows are then hidden altogether, not just
    // disabled as at the ends of a longer shop.
    MakeShop(3);
    EXPECT_FALSE(shop->buttonPrevious->gameObject()->activeSelf());
    EXPECT_FALSE(shop->buttonNext->gameObject()->activeSelf());
    EXPECT_FALSE(shop->toggleGroup->gameObject()->activeSelf());
}
