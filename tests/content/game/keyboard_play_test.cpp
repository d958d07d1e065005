// A new player plays the real game with the keyboard alone: Enter presses play, the arrow keys
// walk and charge (the first of them also closes the tutorial), letting go dashes, Enter presses next.
#include "tests/content/game/GameTest.h"
#include "ui/BoosterList.h"
#include "ui/TutorialsButton.h"
#include "ui/WinPanel.h"
#include "persistence/DataController.h"

#include "engine/platform/Prefs.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

using KeyboardPlayTest = gametest::GameTest;
using gametest::Shown;

TEST_F(KeyboardPlayTest, ANewPlayerWinsLevelOneAndStartsLevelTwoWithKeysOnly) {
    ASSERT_TRUE(StepUntil(MenuUp, 15.0f)) << "the main menu never came up";
    Press(KeyCode::Return);
    ASSERT_TRUE(StepUntil([] { return GameConfig::Manager && GameConfig::Manager->isPlaying; }, 5.0f))
        << "Enter did not start the match";
    ASSERT_TRUE(FightWithKeys(90.0f)) << "level 1 not decided in 90 s";
    ReleaseAll();
    GameConfig* match = GameConfig::Manager.get();
    ASSERT_EQ(match->TotalEnemy(), 0) << "the hero lost level 1";
    EXPECT_EQ(Prefs::GetInt("animals_unlock_tiger", 0), 1) << "the first fight's cage freed the tiger";
    EXPECT_FALSE(match->player()->IsDead());
    EXPECT_GE(tutorialTaps, 1) << "a new player sees the tutorial, and the move keys close it";
    EXPECT_GE(dashes, 1);

    WinPanel* win = UIManager::Manager->winPanel.get();
    ASSERT_TRUE(StepUntil([win] { return Shown(win) && win->nextButton->interactable(); }, 5.0f));
    StepSeconds(0.5f); // the panel's fade-in
    Press(KeyCode::Return);
    ASSERT_TRUE(StepUntil([] { return DataController::CurrentLevelDisplay() == 1 && MenuUp(); }, 10.0f))
        << "next did not lead to level 2's menu";
    Step(); // the new scene's objects start on the frame after its load
    EXPECT_EQ(MenuController::Manager->levelLabel->text(), "Level 2");
    StepSeconds(1.0f); // the fade-in covers the menu and takes keys as it takes touches

    // The second menu walks a new player to the pet screen; Escape closes the hint.
    auto hintUp = [] {
        const TutorialsButton* t = TutorialsButton::Existing();
        return t && t->gameObject()->activeInHierarchy();
    };
    ASSERT_TRUE(StepUntil(hintUp, 3.0f)) << "the second menu shows the pet tutorial";
    Press(KeyCode::Escape);
    Step(5);
    EXPECT_FALSE(hintUp()) << "Escape closes the tutorial";

    Press(KeyCode::Return);
    // From the second fight on the booster wheel comes first: Escape declines it.
    ASSERT_TRUE(StepUntil([] {
        const BoosterList* wheel = MenuController::Manager ? MenuController::Manager->listBooster.get() : nullptr;
        return wheel && wheel->gameObject()->activeInHierarchy();
    }, 2.0f)) << "level 2 offers no booster";
    StepSeconds(0.3f);
    Press(KeyCode::Escape);
    ASSERT_TRUE(StepUntil([] { return GameConfig::Manager && GameConfig::Manager->isPlaying; }, 5.0f));
    EXPECT_GT(GameConfig::Manager->TotalEnemy(), 0) << "level 2 has its enemies";
}

} // namespace
