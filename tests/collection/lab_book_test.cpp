// The merge lab (price, partners, merge, claim, missing animals, the stage show) and the pet book.
#include "collection/ItemMergeUI.h"
#include "collection/MergeLab.h"
#include "collection/MergeListUI.h"
#include "collection/NotificationPet.h"
#include "collection/PetDexCellView.h"
#include "collection/PetDexItemView.h"
#include "collection/PetdexManager.h"
#include "collection/AnimalsTable.h"
#include "collection/MergeRecipe.h"
#include "progression/CoinHolder.h"
#include "persistence/DataController.h"
#include "tests/collection/CollectionFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/kit/RecyclingListView.h"
#include "engine/platform/Prefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiMaterial.h"

using namespace engine;

namespace {
// OpenLab must run first, since the other helpers read the screen it stores.
class LabTest : public collectiontest::CollectionTest {
protected:
    MergeListUI* OpenLab() {
        screen = OpenScreen(PetScreen::Lab);
        return screen->mergeList.get();
    }
    ItemMergeUI* Cell(const char* name) { return screen->mergeList->FindCell(name); }
    // Checks that the cell may be picked and then sets its toggle, so the pick goes through the
    // cell's own handling; the step lets the result settle. A failed ASSERT leaves only this
    // helper, not the calling test.
    void Pick(const char* name, bool on = true) {
        ItemMergeUI* c = Cell(name);
        ASSERT_NE(c, nullptr) << name;
        ASSERT_TRUE(c->Interact()) << name << " cannot be picked";
        c->SetIsOn(on);
        Step();
    }
    // Compares with the shared greyscale material by identity; another material that merely looks
    // grey would not count.
    bool Grey() const { return screen->mergeList->imageButtonMerge->material() == UiMaterial::Grayscale(); }
    std::string Label() const { return screen->mergeList->priceMergeText->text(); }
    PetScreen* screen = nullptr;
};
} // namespace

// The rows sit on the edges: no coins is enough for the first merge, 249 is one short, 250 is just
// enough, and after seven merges the price is still the same.
TEST_F(LabTest, TheFirstMergeIsFreeThenEachCosts250AndTheButtonGreysWhenShort) {
    struct Case {
        int merges;
        int coins;
        const char* label;
        bool grey;
    } cases[] = {{0, 0, "MERGE", false},
                 {1, 249, "<size=70>MERGE\n<sprite=0>250", true},
                 {1, 250, "<size=70>MERGE\n<sprite=0>250", false},
                 {7, 1000, "<size=70>MERGE\n<sprite=0>250", false}};
    MergeListUI* lab = OpenLab();
    for (const Case& c : cases) {
        DataController::SetCountOfAnimalMerge(c.merges);
        CoinHolder::SetCoin(c.coins);
        // The count and the coins are written behind the lab's back, so it is told to refresh
        // before the label is read.
        lab->UpdatePrice();
        EXPECT_EQ(Label(), c.label) << c.merges;
        EXPECT_EQ(Grey(), c.grey) << c.coins;
    }
}

TEST_F(LabTest, MergingTigerAndPeacockForFreeThenClaiming) {
    // The chicken is owned too, so when it is refused later the reason is the missing recipe and
    // not a locked animal.
    Own({"tiger", "peacock", "chicken"});
    CoinHolder::SetCoin(0);
    MergeListUI* lab = OpenLab();
    ASSERT_NE(lab->mergeLab.get(), nullptr) << "the stage stands while the lab is open";
    EXPECT_EQ(lab->itemMergeUis[0]->GetData()->name, "tiger") << "cells 0 and 1 are the merge tutorial's";
    EXPECT_EQ(lab->itemMergeUis[1]->GetData()->name, "peacock");
    // The pick order does not matter: the recipe is (peacock, tiger).
    Pick("tiger");
    EXPECT_FALSE(Cell("chicken")->Interact()) << "chicken completes no hybrid with the tiger";
    EXPECT_TRUE(Cell("chicken")->cantLabel->activeSelf());
    Pick("peacock");
    // The parts follow the order of picking, not the order in the recipe: tiger was picked first
    // and is partOne.
    EXPECT_EQ(lab->partOne, A("tiger"));
    EXPECT_EQ(lab->partTwo, A("peacock"));
    EXPECT_EQ(lab->mergeLab->Slot(0)->childCount(), 1);
    EXPECT_EQ(lab->mergeLab->Slot(1)->childCount(), 1);
    lab->Merge();
    EXPECT_TRUE(A("tiger_x_peacock")->IsUnlock());
    EXPECT_EQ(DataController::CountOfAnimalMerge(), 1);
    EXPECT_EQ(CoinHolder::Coin(), 0) << "the first merge is free, also with no coins";
    EXPECT_TRUE(NotificationPet::NewPet());
    EXPECT_EQ(Label(), "MERGE") << "the text waits for the claim";
    EXPECT_FALSE(lab->buttonClaim->activeSelf());
    for (auto& c : lab->itemMergeUis) EXPECT_FALSE(c->Interact()) << "the picks are frozen during the show";
    // The claim button is hidden right after the merge and has to be there by 2.1 s. The next wait
    // brings the total to 4.1 s, when the show must be over.
    StepSeconds(2.1f);
    EXPECT_TRUE(lab->buttonClaim->activeSelf());
    StepSeconds(2.0f);
    EXPECT_FALSE(lab->mergeLab->isShowing());
    // Slots 0 and 1 hold the parents in the order picked, and slot 2 the result.
    Transform* result = lab->mergeLab->Slot(2);
    EXPECT_TRUE(result->gameObject()->activeSelf()) << "the hybrid stands in the centre";
    EXPECT_FALSE(lab->mergeLab->Slot(0)->gameObject()->activeSelf()) << "the parents vanished";
    EXPECT_NEAR(lab->mergeLab->center->localScale().x, 1.0f, 1e-3f);
    lab->Claim();
    Step();
    EXPECT_EQ(lab->partOne, nullptr);
    EXPECT_EQ(lab->partTwo, nullptr);
    EXPECT_FALSE(Cell("tiger")->IsOn());
    EXPECT_FALSE(result->gameObject()->activeSelf());
    EXPECT_TRUE(lab->mergeLab->Slot(0)->gameObject()->activeSelf());
    // One merge is on the books now, so the price appears, and with 0 coins the button is grey.
    EXPECT_EQ(Label(), "<size=70>MERGE\n<sprite=0>250");
    EXPECT_TRUE(Grey());
    // The hybrid is owned now: the tiger completes nothing any more.
    Pick("tiger");
    EXPECT_FALSE(Cell("peacock")->Interact());
}

// Each row has a single reason to be refused: the owned hybrid and the missing recipe come with
// 1000 coins, and the short purse with a valid pair whose hybrid is still locked.
TEST_F(LabTest, AMergeRefusedForAnOwnedHybridOrShortCoinsTakesNothing) {
    Own({"tiger", "peacock", "tiger_x_peacock", "rabbit", "chicken"});
    // With one merge already counted the free first merge is gone, so 249 coins can really be too
    // few.
    DataController::SetCountOfAnimalMerge(1);
    struct Case {
        const char* a;
        const char* b;
        int coins;
        const char* log;
    } cases[] = {{"tiger", "peacock", 1000, "this animal was unlocked"},
                 {"rabbit", "chicken", 249, "not enough coin"},
                 {"tiger", "rabbit", 1000, "don't have this recipe"}};
    MergeListUI* lab = OpenLab();
    for (const Case& c : cases) {
        CoinHolder::SetCoin(c.coins);
        // The parts are set directly, because the cells would not let an unusable pair be picked.
        lab->partOne = A(c.a);
        lab->partTwo = A(c.b);
        lab->Merge();
        EXPECT_TRUE(Logged(c.log)) << c.a << "+" << c.b;
        EXPECT_EQ(CoinHolder::Coin(), c.coins);
        EXPECT_EQ(DataController::CountOfAnimalMerge(), 1);
        EXPECT_FALSE(lab->isMerged());
    }
    // The same lab, after three refusals, still merges for exactly 250, so a refusal leaves
    // nothing behind that blocks the next try.
    CoinHolder::SetCoin(250);
    lab->partOne = A("rabbit");
    lab->partTwo = A("chicken");
    lab->Merge();
    EXPECT_TRUE(A("rabbit_x_chicken")->IsUnlock());
    EXPECT_EQ(CoinHolder::Coin(), 0);
}

TEST_F(LabTest, AMissingAnimalIsGainedByAVideoAndClaimNeverStartsOne) {
    Own({"tiger", "peacock"});
    // Missing is a state between locked and owned: the chicken offers a video, while the duck,
    // which is only locked, shows its level and cannot be picked.
    A("chicken")->SetMissing();
    MergeListUI* lab = OpenLab();
    ItemMergeUI* chicken = Cell("chicken");
    EXPECT_TRUE(chicken->videoLabel->activeSelf());
    EXPECT_TRUE(Cell("duck")->lockLabel->gameObject()->activeSelf());
    EXPECT_EQ(Cell("duck")->lockLabel->text(), "Unlock At Lv 6");
    EXPECT_FALSE(Cell("duck")->Interact());
    // Declined: the toggle keeps the player's state, the animal stays missing.
    presenter.closeEarlyRate = 1.0f;
    Pick("chicken");
    StepSeconds(1.0f);
    EXPECT_EQ(presenter.shown, 1);
    EXPECT_FALSE(A("chicken")->IsUnlock());
    EXPECT_TRUE(chicken->IsOn());
    // A merge and its claim reset the cells without their handlers: no second video.
    Pick("tiger");
    Pick("peacock");
    lab->Merge();
    // Longer than the 2.1 s by which the claim button is up in the merge test.
    StepSeconds(2.5f);
    lab->Claim();
    StepSeconds(1.0f);
    EXPECT_EQ(presenter.shown, 1) << "the claim started a video nobody asked for";
    EXPECT_FALSE(chicken->IsOn());
    // Watched: owned, new, and placed as a pick.
    presenter.closeEarlyRate = 0.0f;
    Pick("chicken");
    StepSeconds(1.0f);
    EXPECT_EQ(presenter.shown, 2);
    EXPECT_TRUE(A("chicken")->IsUnlock());
    EXPECT_TRUE(A("chicken")->IsNew());
    EXPECT_FALSE(chicken->videoLabel->activeSelf());
    // The claim emptied both parts, so the chicken gained by the video lands in the first one.
    EXPECT_EQ(lab->partOne, A("chicken"));
}

namespace {
// OpenBook must run first; the helpers go through the screen it stores. Rows and entries are
// counted from 0, three entries to a row.
class BookTest : public collectiontest::CollectionTest {
protected:
    PetdexManager* OpenBook() {
        screen = OpenScreen(PetScreen::Book);
        return screen->petdex.get();
    }
    // Gives the cell that now shows this data row. The list recycles its cells, so a row far out
    // of view may have none; Click checks for that before using it.
    PetDexCellView* Row(int i) const {
        return static_cast<PetDexCellView*>(screen->petdex->scroller->GetCellViewAtDataIndex(i));
    }
    float Height(int i) const { return Row(i)->GetComponent<RectTransform>()->sizeDelta().y; }
    void Click(int row, int entry) {
        ASSERT_NE(Row(row), nullptr) << "row " << row << " is built";
        Row(row)->itemViews[static_cast<size_t>(entry)]->OnItemClicked();
    }
    PetScreen* screen = nullptr;
};
} // namespace

TEST_F(BookTest, ThirtySpeciesInTenRowsHybridsShowTheirParents) {
    Own({"tiger", "tiger_x_peacock"});
    // Set to 1 so that clearing it can be seen. The default of -1 in the read below tells a
    // cleared marker from a deleted one.
    Prefs::SetInt(AnimalData::kNewAnimalUnlockKey, 1);
    PetdexManager* book = OpenBook();
    EXPECT_EQ(book->rows.size(), 10u);
    EXPECT_EQ(Prefs::GetInt(AnimalData::kNewAnimalUnlockKey, -1), 0) << "opening the book clears the marker";
    EXPECT_EQ(book->qtyText->text(), "Collected 2/30");
    const PetDexItemViewData& hybrid = book->rows[6].itemViewDatas[2]; // species 20: the first hybrid
    EXPECT_EQ(hybrid.name, "tiger_x_peacock");
    EXPECT_TRUE(hybrid.isMergePet && hybrid.isUnlocked);
    // The parents appear in the recipe's order, peacock then tiger, which is the reverse of the
    // hybrid's name.
    EXPECT_EQ(hybrid.mergePet1, A("peacock")->Sprite());
    EXPECT_EQ(hybrid.mergePet2, A("tiger")->Sprite());
    EXPECT_FALSE(book->rows[0].itemViewDatas[0].isMergePet);
    // The book counts levels from 1: the peacock's cage is in row 1 of the level table, so it
    // shows 2.
    EXPECT_EQ(book->rows[0].itemViewDatas[1].levelRequire, 2) << "the peacock is freed at level 2";
}

TEST_F(BookTest, OneRowOpensAtATimeAndAnotherEntryOnlySwapsTheDetail) {
    PetdexManager* book = OpenBook();
    Click(0, 0);
    EXPECT_TRUE(book->rows[0].isExpanded);
    // Opening is animated, so the full height of 760, twice the closed 380, is read only after the
    // wait.
    StepSeconds(0.4f);
    EXPECT_FLOAT_EQ(Height(0), 760.0f);
    EXPECT_TRUE(Row(0)->expandRoot->activeSelf());
    EXPECT_EQ(Row(0)->infoText->text(), "Rescue it at Lv 1");
    // Another entry of the open row: the detail changes, the row stays open.
    Click(0, 1);
    EXPECT_TRUE(book->rows[0].isExpanded);
    EXPECT_EQ(book->rows[0].Selected(), 1);
    EXPECT_EQ(Row(0)->infoText->text(), "Rescue it at Lv 2");
    // An entry of another row: that one opens, the first closes at once.
    Click(1, 0);
    EXPECT_FALSE(book->rows[0].isExpanded);
    EXPECT_EQ(book->rows[0].Selected(), -1);
    // Read without a step in between: a row that gives way to another shuts at once, while a row
    // closed by its own entry is given time below.
    EXPECT_FLOAT_EQ(Height(0), 380.0f);
    StepSeconds(0.4f);
    EXPECT_FLOAT_EQ(Height(1), 760.0f);
    // The same entry again closes its row.
    Click(1, 0);
    StepSeconds(0.4f);
    EXPECT_FALSE(book->rows[1].isExpanded);
    EXPECT_FLOAT_EQ(Height(1), 380.0f);
    // A hybrid's detail shows its parents, not a level.
    book->scroller->JumpToDataIndex(6);
    Step();
    Click(6, 2);
    StepSeconds(0.4f);
    EXPECT_TRUE(Row(6)->merge->activeSelf());
    EXPECT_FALSE(Row(6)->infoText->gameObject()->activeSelf());
}

// Four plain species and one hybrid make five entries. Row 0 takes three; row 1 holds the cow,
// then cat_x_owl, and its third place stays empty.
TEST_F(BookTest, ALastRowThatIsNotFullHidesItsEmptyPlaces) {
    PetdexManager* book = OpenBook();
    AnimalsTable four;
    four.animals = {A("cat"), A("dog"), A("pig"), A("cow")};
    AnimalsTable one;
    one.animals = {A("cat_x_owl")};
    // The book now points at tables on this test's stack, so they must be taken out again before
    // the test returns.
    book->normalAnimals = &four;
    book->mergeAnimals = &one;
    book->LoadData();
    Step();
    ASSERT_EQ(book->rows.size(), 2u);
    EXPECT_TRUE(book->rows[1].itemViewDatas[1].present);
    EXPECT_FALSE(book->rows[1].itemViewDatas[2].present);
    EXPECT_TRUE(book->rows[1].itemViewDatas[1].isMergePet);
    EXPECT_FALSE(Row(1)->itemViews[2]->gameObject()->activeSelf());
    EXPECT_TRUE(Row(1)->itemViews[1]->gameObject()->activeSelf());
    book->normalAnimals = book->mergeAnimals = nullptr; // the tables go with this test
    // Rebuilds the rows while the local tables are still alive, so the book is not left showing
    // entries made from them.
    book->LoadData();
}
