// The pet list (paged swipe strip, page grid, dots) on the real pet screen.
#include "collection/AnimalSelectUI.h"
#include "collection/AnimalsList.h"
#include "collection/AnimalsTable.h"
#include "collection/DotPage.h"
#include "collection/Page.h"
#include "collection/SwipeControl.h"
#include "persistence/DataController.h"
#include "tests/collection/CollectionFixture.h"

#include "engine/core/GameObject.h"
#include "engine/input/InputInjector.h"
#include "engine/platform/Prefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

using namespace engine;
using collectiontest::CollectionTest;

namespace {
// Names of the first n rows of the plain animals table, in table order, so an index in the cases
// below is also a place in the list. Callers here ask for 20 at most, and 0 gives an empty list.
std::vector<std::string> Plain(int n) {
    std::vector<std::string> out;
    for (int i = 0; i < n; ++i) out.push_back((*engine::Resources::Load<AnimalsTable>(AnimalsTable::kPlainPath))[i]->name);
    return out;
}
} // namespace

class PageTest : public testkit::TestApp {};

// With three in a row, child i is wanted at ((i % 3) * 5, (i / 3 + 1) * 10): child 4 stands at (5,
// 20).
TEST_F(PageTest, RowsOfAnyCountIncludingNoneAndNegative) {
    struct Case {
        int row;
        int children;
        std::vector<Vec2> want;
    } cases[] = {
        {3, 6, {{0, 10}, {5, 10}, {10, 10}, {0, 20}, {5, 20}, {10, 20}}}, // first row at start.y + space.y
        {1, 2, {{0, 10}, {0, 20}}},
        {0, 3, {{0, 10}, {5, 10}, {10, 10}}}, // one unbounded row, no division
        {-1, 2, {{0, 10}, {0, 20}}},          // one per row
        {3, 0, {}},
    };
    for (const Case& c : cases) {
        RectTransform* root = RectTransform::Create("Page");
        auto* page = root->gameObject()->AddComponent<Page>();
        // The two spacings differ so that swapped axes would show in the wanted positions.
        page->space = {5, 10};
        page->row = c.row;
        // An inactive template first: it takes no place.
        RectTransform::Create("Template", root)->gameObject()->SetActive(false);
        std::vector<RectTransform*> kids;
        for (int i = 0; i < c.children; ++i) kids.push_back(RectTransform::Create("Child", root));
        // With no children the loop below checks nothing, so that case only asks that sorting a
        // page with just the inactive template returns.
        page->SortChild();
        for (int i = 0; i < c.children; ++i)
            EXPECT_EQ(kids[static_cast<size_t>(i)]->anchoredPosition(), c.want[static_cast<size_t>(i)])
                << "row " << c.row << " child " << i;
    }
}

// Nine entries fill a page, so the page count is rounded up: 19 owned give 3 pages. The open page
// is the pet's index divided by nine: index 8 would still be on page 0, index 9 is on page 1,
// index 18 on page 2. With no pet the list opens on page 0.
TEST_F(CollectionTest, PagesHoldNineAndTheListOpensOnTheCurrentPet) {
    struct Case {
        int owned;
        int pages;
        int petIndex; // -1: no pet
        int openPage;
    } cases[] = {{0, 0, -1, 0}, {9, 1, 4, 0}, {10, 2, 9, 1}, {10, 2, -1, 0}, {19, 3, 18, 2}};
    for (const Case& c : cases) {
        // An empty save for every case, so the list shows only what this case unlocks and chooses.
        Prefs::DeleteAll();
        const std::vector<std::string> names = Plain(c.owned);
        for (const auto& n : names) A(n.c_str())->Unlock();
        DataController::SetCurrentPet(c.petIndex >= 0 ? names[static_cast<size_t>(c.petIndex)] : "");
        // Opened after the unlocks and the pet are saved, because the page count and the open page
        // are read right afterwards from what the screen found.
        PetScreen* screen = OpenScreen(PetScreen::Pets);
        auto* swipe = screen->animalsList->swipeControl.get();
        EXPECT_EQ(swipe->lengthPage, c.pages) << c.owned;
        EXPECT_EQ(swipe->currentPageIndex(), c.openPage) << c.owned;
        EXPECT_EQ(screen->emptyLabel->activeSelf(), c.owned == 0);
        // With nothing owned there are no pages, and indexing the dots would read past an empty
        // vector.
        if (c.pages > 0) {
            int entries = 0;
            // Summed over the pages so that an animal lost or doubled at a page border shows: 10
            // owned must come out as 9 and 1.
            for (auto& p : swipe->pages) entries += static_cast<int>(p->gameObject()->GetComponentsInChildren<AnimalSelectUI>().size());
            EXPECT_EQ(entries, c.owned);
            EXPECT_EQ(static_cast<int>(swipe->dotPage->dots.size()), c.pages);
            // The open page's dot is the highlighted one.
            EXPECT_EQ(swipe->dotPage->dots[static_cast<size_t>(c.openPage)]->color(), swipe->dotPage->choose);
        }
        // The old screen goes, with a step in between, before the next case opens its own.
        Object::Destroy(screen->gameObject());
        Step();
    }
}

TEST_F(CollectionTest, TappingAnEntryChoosesThePetAndClearsItsNewMarkForGood) {
    Own({"tiger", "peacock"});
    PetScreen* screen = OpenScreen(PetScreen::Pets);
    AnimalSelectUI* peacock = screen->animalsList->FindEntry("peacock");
    ASSERT_NE(peacock, nullptr);
    EXPECT_TRUE(peacock->newLabel->activeSelf());
    // A tap at the entry's place on screen, so the choice goes through the input path and not a
    // direct call.
    Tap(Center(peacock));
    EXPECT_EQ(DataController::CurrentPet(), "peacock");
    EXPECT_FALSE(peacock->newLabel->activeSelf());
    EXPECT_FALSE(A("peacock")->IsNew());
    EXPECT_EQ(AnimalSelectUI::current.get(), peacock) << "the chosen look follows the tap";
    EXPECT_TRUE(screen->companionLabel->text().find("peacock") != std::string::npos);
    // A rebuild (an animal gained meanwhile) keeps the mark off and the choice.
    A("chicken")->Unlock();
    // Asks the list to rebuild when it is next shown. The entry is looked up again afterwards,
    // since the old pointer may not survive the rebuild.
    AnimalsList::Refresh = true;
    screen->Hide();
    screen->Show(PetScreen::Pets);
    Step(3);
    AnimalSelectUI* again = screen->animalsList->FindEntry("peacock");
    ASSERT_NE(again, nullptr);
    EXPECT_FALSE(again->newLabel->activeSelf());
    // The mark belongs to the animal: the chicken, never tapped, still has its own.
    EXPECT_TRUE(screen->animalsList->FindEntry("chicken")->newLabel->activeSelf());
    EXPECT_EQ(AnimalSelectUI::current.get(), again);
}

// Twenty animals make three pages, so there is a first, a middle and a last page to swipe on.
TEST_F(CollectionTest, AQuickFlickTurnsOnePageAndASlowDragSnapsBack) {
    for (const auto& n : Plain(20)) A(n.c_str())->Unlock();
    PetScreen* screen = OpenScreen(PetScreen::Pets);
    auto* swipe = screen->animalsList->swipeControl.get();
    ASSERT_EQ(swipe->lengthPage, 3);
    const Vec2 mid = Center(swipe->parent.get());
    // Spreads dx evenly over the frames, one move a frame, so the frame count sets the speed: 300
    // over 4 frames is 75 a frame, 560 over 40 only 14. The last second lets the strip settle
    // before it is measured.
    auto drag = [&](float dx, int frames) {
        InputInjector::PointerDown(mid);
        Step();
        for (int i = 1; i <= frames; ++i) {
            InputInjector::PointerMove(mid + Vec2(dx * static_cast<float>(i) / static_cast<float>(frames), 0));
            Step();
        }
        // The release repeats the last move's point, so letting go adds no travel of its own.
        InputInjector::PointerUp(mid + Vec2(dx, 0));
        Step();
        StepSeconds(1.0f);
    };
    // The order matters: each drag starts on the page the one before it left, which runs 0, 0, 1,
    // 1, 2, 2, 1.
    struct Case {
        const char* what;
        float dx;
        int frames;
        int page;
    } cases[] = {{"flick right on the first page stays", 300, 4, 0},
                 {"flick left turns to the next page", -300, 4, 1},
                 {"slow drag over half a page snaps back", -560, 40, 1},
                 {"flick left again", -300, 4, 2},
                 {"flick left on the last page stays", -300, 4, 2},
                 {"flick right goes back", 300, 4, 1}};
    for (const Case& c : cases) {
        drag(c.dx, c.frames);
        EXPECT_EQ(swipe->currentPageIndex(), c.page) << c.what;
        // The strip itself must rest on the page, not only the index: a strip left between two
        // pages would fail here.
        EXPECT_NEAR(swipe->rectTransform->anchoredPosition().x, swipe->PagePosition(c.page).x, 0.01f) << c.what;
        EXPECT_EQ(swipe->dotPage->dots[static_cast<size_t>(c.page)]->color(), swipe->dotPage->choose) << c.what;
    }
}
