// The new player's road through the collection on the real "Gameplay" scene, by taps: the pets
// button, choosing the tiger, merging it with the peacock for free, the hybrid in the book, and
// after a restart the three animals and the chosen pet, which follows the hero into the fight.
#include "collection/AnimalData.h"
#include "collection/AnimalSelectUI.h"
#include "collection/AnimalsList.h"
#include "collection/ItemMergeUI.h"
#include "collection/MergeListUI.h"
#include "collection/Pet.h"
#include "collection/PetScreen.h"
#include "collection/PetdexManager.h"
#include "battle/match/GameConfig.h"
#include "persistence/DataController.h"
#include "progression/CoinHolder.h"
#include "ui/BoosterList.h"
#include "ui/MenuController.h"
#include "ui/NotificationPanel.h"
#include "ui/TutorialsButton.h"
#include "ui/UIManager.h"
#include "tests/content/game/GameTest.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/input/InputInjector.h"
#include "engine/input/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/Toggle.h"

using namespace engine;

namespace {

using gametest::Shown;

class MenuFlowTest : public gametest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // The start-up scene hands over to "Gameplay" once; the tests reload it from there.
        ASSERT_TRUE(StepUntil(MenuUp, 15.0f)) << "the main menu never came up";
        Prefs::SetInt("is_show_tutorials", 1);
    }
    void Load() {
        SceneManager::LoadSceneImmediate("Gameplay");
        StepSeconds(1.5f); // the fade-in
    }
    void Tap(const Component* c) {
        ASSERT_TRUE(Shown(c)) << c->gameObject()->name() << " is not on screen";
        InputInjector::Tap(c->gameObject()->GetComponent<RectTransform>()->ScreenCentre());
        Step(3);
    }
    static AnimalData* A(const char* name) { return AnimalData::GetAnimals(name); }
    static std::string Overflowing() { return gametest::OverflowingTexts(); }
};

TEST_F(MenuFlowTest, EveryTextOfThePetScreenAndTheRescueOfferFitsAtEveryWindowShape) {
    // The longest texts: a hybrid companion, a two-digit level, every species owned or locked.
    for (const char* n : {"bear_x_elephant", "tiger", "peacock", "chicken"}) A(n)->Unlock();
    DataController::SetCurrentPet("bear_x_elephant");
    DataController::SetCountOfAnimalMerge(3);
    DataController::SetCurrentLevelDisplay(12);
    struct Size {
        int w, h;
    } sizes[] = {{360, 640}, {540, 960}, {900, 600}, {700, 700}};
    for (const Size& s : sizes) {
        SCOPED_TRACE(testing::Message() << s.w << "x" << s.h);
        Screen::SetHeadlessSize(s.w, s.h);
        Load();
        MenuController::Manager->ShowPet();
        PetScreen* screen = PetScreen::Current.get();
        ASSERT_NE(screen, nullptr);
        for (int tab : {PetScreen::Pets, PetScreen::Lab, PetScreen::Book}) {
            screen->ShowTab(tab);
            Step(3);
            EXPECT_EQ(Overflowing(), "") << "tab " << tab;
        }
        screen->petdex->rows[0].itemViewDatas[0].isSelected = true;
        screen->petdex->InitializeTween(0);
        Step(30);
        EXPECT_EQ(Overflowing(), "") << "an open book row";
        screen->Hide();
        UIManager::Manager->ShowRescuePet([](bool) {}, A("bear_x_elephant"));
        Step(40);
        EXPECT_EQ(Overflowing(), "") << "rescue offer";
    }
}

TEST_F(MenuFlowTest, ChooseMergeFindAndKeepAfterARestart) {
    DataController::SetCurrentLevel(2);
    DataController::SetCurrentLevelDisplay(2);
    A("tiger")->Unlock();
    A("peacock")->Unlock();
    CoinHolder::SetCoin(0);
    Load();
    MenuController* menu = MenuController::Manager.get();
    ASSERT_NE(menu, nullptr);
    // The lab's tutorial comes at this level; this road is the player's own (menu_tutorials_test
    // walks the tutorial's), so its hint is closed first.
    ASSERT_TRUE(menu->isShowTutorials);
    Tap(TutorialsButton::Existing()->notificationPanel->close.get());
    EXPECT_FALSE(menu->isShowTutorials);
    EXPECT_EQ(menu->GetTotalPetUnlockedQty(), 2);
    ASSERT_TRUE(Shown(menu->petdexButton->GetComponent<Button>()));
    Tap(menu->petdexButton->GetComponent<Button>());
    PetScreen* screen = PetScreen::Current.get();
    ASSERT_TRUE(screen && Shown(screen)) << "the pets button opens the pet screen";
    EXPECT_FALSE(Shown(menu->playButton.get())) << "the menu steps aside";

    Tap(screen->animalsList->FindEntry("tiger"));
    EXPECT_EQ(DataController::CurrentPet(), "tiger");

    Tap(screen->tabs[PetScreen::Lab].get());
    MergeListUI* lab = screen->mergeList.get();
    Tap(lab->FindCell("tiger")->toggle.get());
    Tap(lab->FindCell("peacock")->toggle.get());
    EXPECT_EQ(lab->partOne, A("tiger"));
    EXPECT_EQ(lab->partTwo, A("peacock"));
    InputInjector::Tap(lab->imageButtonMerge->rectTransform()->ScreenCentre());
    Step(3);
    EXPECT_TRUE(A("tiger_x_peacock")->IsUnlock()) << "the first merge is free";
    StepSeconds(2.5f);
    Tap(lab->buttonClaim->GetComponent<Button>());
    EXPECT_FALSE(lab->isMerged());

    Tap(screen->tabs[PetScreen::Book].get());
    PetdexManager* book = screen->petdex.get();
    bool listed = false;
    for (const auto& row : book->rows)
        for (const auto& e : row.itemViewDatas)
            if (e.name == "tiger_x_peacock") listed = e.isUnlocked && e.mergePet1 == A("peacock")->Sprite();
    EXPECT_TRUE(listed) << "the book shows the hybrid owned, with its parents";
    EXPECT_EQ(book->qtyText->text(), "Collected 3/30");

    Tap(screen->closeButton.get());
    EXPECT_FALSE(Shown(screen));
    EXPECT_TRUE(Shown(menu->playButton.get())) << "the menu comes back";

    // A restart: the saved state alone.
    Load();
    EXPECT_EQ(MenuController::Manager->GetTotalPetUnlockedQty(), 3);
    Pet* pet = Object::FindObjectOfType<Pet>();
    ASSERT_NE(pet, nullptr);
    ASSERT_TRUE(pet->animalData);
    EXPECT_EQ(pet->animalData->name, "tiger");
    Tap(MenuController::Manager->playButton.get());
    StepSeconds(0.6f);
    // From the second fight on the booster wheel comes first: decline it.
    if (const BoosterList* wheel = MenuController::Manager->listBooster.get(); wheel && Shown(wheel))
        Tap(wheel->buttonLose.get());
    StepSeconds(2.0f);
    ASSERT_TRUE(GameConfig::Manager->isPlaying);
    EXPECT_TRUE(pet->isInit) << "the pet takes part in the match";
    EXPECT_EQ(pet->target.get(), GameConfig::Manager->player()->transform());
    EXPECT_LT(glm::length(pet->transform()->position() - GameConfig::Manager->player()->transform()->position()), 4.0f);
}

} // namespace
