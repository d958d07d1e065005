// The pet and merge tutorials on the real "Gameplay" scene, pressed through the overlay as a
// player does: what each step frames, what its press does on the real screens, the saved flags
// across a reload, and a closed hint ending the sequence for good.
#include "collection/AnimalData.h"
#include "collection/AnimalSelectUI.h"
#include "collection/AnimalsList.h"
#include "collection/ItemMergeUI.h"
#include "collection/MergeListUI.h"
#include "collection/PetScreen.h"
#include "persistence/DataController.h"
#include "progression/CoinHolder.h"
#include "ui/MenuController.h"
#include "ui/NotificationPanel.h"
#include "ui/TutorialsButton.h"
#include "tests/content/game/GameTest.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

#include <string>

using namespace engine;

namespace {

using gametest::Shown;

class MenuTutorialsTest : public gametest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        ASSERT_TRUE(StepUntil(MenuUp, 15.0f)) << "the main menu never came up";
        Prefs::SetInt("is_show_tutorials", 1);
    }
    /// The menu at `display` levels passed, after its fade-in.
    MenuController* Load(int display) {
        DataController::SetCurrentLevel(display);
        DataController::SetCurrentLevelDisplay(display);
        SceneManager::LoadSceneImmediate("Gameplay");
        StepSeconds(1.5f);
        return MenuController::Manager.get();
    }
    static TutorialsButton* Overlay() {
        TutorialsButton* t = TutorialsButton::Existing();
        return t && t->gameObject()->activeInHierarchy() ? t : nullptr;
    }
    static std::string Hint() {
        TutorialsButton* t = Overlay();
        if (!t || !Shown(t->notificationPanel.get())) return "";
        return t->notificationPanel->text->text();
    }
    /// Where the frame (or the copy) stands, screen pixels.
    static Vec2 Framed() {
        TutorialsButton* t = Overlay();
        if (!t) return Vec2(-1.0f);
        const GameObject* at = t->currentClone ? t->currentClone.get() : t->rectTransform->gameObject();
        return at->GetComponent<RectTransform>()->ScreenCentre();
    }
    static Vec2 CentreOf(const Component* c) { return c->gameObject()->GetComponent<RectTransform>()->ScreenCentre(); }
    /// Presses what the overlay frames (the copy or the frame), then waits out the step's delay.
    void PressFramed(float wait = 0.7f) {
        TutorialsButton* t = Overlay();
        ASSERT_NE(t, nullptr) << "no step on screen";
        if (t->currentClone) t->currentClone->GetComponent<Button>()->onClick.Invoke();
        else t->button->onClick.Invoke();
        StepSeconds(wait);
    }
    static AnimalData* A(const char* name) { return AnimalData::GetAnimals(name); }
};

TEST_F(MenuTutorialsTest, ThePetTutorialWalksToTheCompanionOnceAndKeepsItsFlag) {
    A("tiger")->Unlock();
    DataController::SetCurrentPet("");
    DataController::SetIsShowTutorialsPet(false);
    MenuController* menu = Load(1);
    ASSERT_TRUE(menu->isShowTutorials) << "the pet tutorial starts at the second menu";
    EXPECT_TRUE(DataController::IsShowTutorialsPet());
    // The pets entry is not on the menu yet at this level: a copy of it is framed.
    ASSERT_TRUE(Overlay() && Overlay()->currentClone);
    EXPECT_NE(Hint().find("PETS"), std::string::npos) << Hint();
    PressFramed();
    PetScreen* screen = PetScreen::Current.get();
    ASSERT_TRUE(screen && Shown(screen)) << "the copy keeps the entry's own press";

    AnimalSelectUI* tiger = screen->animalsList->FindEntry("tiger");
    ASSERT_NE(tiger, nullptr);
    EXPECT_NEAR(Framed().y, CentreOf(tiger).y, 2.0f) << "the second step frames the freed animal";
    PressFramed();
    EXPECT_EQ(DataController::CurrentPet(), "tiger") << "pressing the frame chose it";

    EXPECT_NEAR(Framed().x, CentreOf(screen->tabs[PetScreen::Book].get()).x, 2.0f);
    PressFramed();
    EXPECT_EQ(screen->currentTab(), PetScreen::Book);
    PressFramed(0.5f); // close
    EXPECT_FALSE(Shown(screen));
    EXPECT_FALSE(menu->isShowTutorials);
    EXPECT_EQ(Overlay(), nullptr);
    EXPECT_TRUE(Shown(menu->playButton.get())) << "the menu comes back";

    menu = Load(1); // a restart: the saved flag alone
    EXPECT_FALSE(menu->isShowTutorials) << "never twice";
}

TEST_F(MenuTutorialsTest, TheMergeTutorialMakesTheFirstHybridAndComesBackUntilItIsOwned) {
    A("tiger")->Unlock();
    A("peacock")->Unlock();
    CoinHolder::SetCoin(0);
    // Closed at its first step: the sequence ends there, and the next menu at that level offers it again.
    MenuController* menu = Load(2);
    ASSERT_TRUE(menu->isShowTutorials);
    ASSERT_NE(Overlay(), nullptr);
    Overlay()->notificationPanel->close->onClick.Invoke();
    StepSeconds(1.0f);
    EXPECT_FALSE(menu->isShowTutorials);
    EXPECT_EQ(Overlay(), nullptr) << "closed for this menu";
    EXPECT_EQ(PetScreen::Current.get(), nullptr) << "closing pressed nothing";

    menu = Load(2);
    ASSERT_TRUE(menu->isShowTutorials) << "offered again until the hybrid is owned";
    EXPECT_NEAR(Framed().x, CentreOf(menu->petdexButton->GetComponent<Button>()).x, 2.0f);
    PressFramed(); // PETS
    PetScreen* screen = PetScreen::Current.get();
    ASSERT_TRUE(screen && Shown(screen));
    PressFramed(); // LAB
    EXPECT_EQ(screen->currentTab(), PetScreen::Lab);
    MergeListUI* lab = screen->mergeList.get();
    struct Pick {
        const char* animal;
        const char* picked; // partOne after the press
    };
    for (const Pick p : {Pick{"tiger", "tiger"}, Pick{"peacock", "tiger"}}) {
        SCOPED_TRACE(p.animal);
        EXPECT_NEAR(Framed().y, CentreOf(lab->FindCell(p.animal)->toggle.get()).y, 2.0f);
        PressFramed(0.5f);
        ASSERT_NE(lab->partOne, nullptr);
        EXPECT_EQ(lab->partOne->name, p.picked);
    }
    EXPECT_NE(Hint().find("free"), std::string::npos) << "the merge step says it costs nothing: " << Hint();
    PressFramed(0.3f); // MERGE
    EXPECT_TRUE(A("tiger_x_peacock")->IsUnlock()) << "made with no coins: the first merge is free";
    const Button* claim = lab->buttonClaim->GetComponent<Button>();
    ASSERT_TRUE(StepUntil([claim] { return Overlay() && Shown(claim); }, 4.0f)) << "the claim step waits for its button";
    EXPECT_NEAR(Framed().y, CentreOf(claim).y, 2.0f);
    PressFramed();
    EXPECT_FALSE(lab->isMerged()) << "claimed";
    PressFramed(0.5f); // close
    EXPECT_FALSE(Shown(screen));
    EXPECT_FALSE(menu->isShowTutorials);

    menu = Load(2);
    EXPECT_FALSE(menu->isShowTutorials) << "the hybrid is owned: never again";
}

TEST_F(MenuTutorialsTest, PressingPlayMidwayEndsTheSequenceOnTheMatch) {
    A("tiger")->Unlock();
    A("peacock")->Unlock();
    MenuController* menu = Load(2);
    ASSERT_TRUE(menu->isShowTutorials);
    PressFramed(); // PETS: the screen opens over the menu
    PetScreen::Current->Hide();
    Step(2);
    menu->HideAllUI(); // PLAY, as its press would while a later step waits
    StepSeconds(1.0f);
    EXPECT_FALSE(menu->isShowTutorials);
    EXPECT_EQ(Overlay(), nullptr) << "the sequence stopped where it ran and its overlay went";
}

} // namespace
