// The loading overlay and the rating panel.
#include "ui/Loading.h"
#include "ui/RatingPanel.h"
#include "ui/UIManager.h"
#include "content/game/ArenaUiPrefabs.h"
#include "persistence/DataController.h"
#include "progression/OutfitManager.h"
#include "tests/engine/ui/UiFixture.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Transform.h"
#include "engine/platform/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <string>

using namespace engine;
using Nimbrel::Application::Manager::OutfitManager;
using Nimbrel::Application::Screens::Loading;

namespace {

// Checks how long the loading overlay lives under different frame lengths, and when the rating
// panel appears, saves its answer and closes. The panels are built from registered prefabs, so
// setup registers those after resetting the outfits. Tests set the saved values or public fields
// first, then step frames so that the components start and react. Results are read from the live
// objects and from the saved preferences.
class SidePanelsTest : public uitest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        OutfitManager::Reset();
        content::RegisterArenaUiPrefabs();
    }
};

TEST_F(SidePanelsTest, LoadingLastsItsFramesWhenDeterministicAndItsTimeInAWindow) {
    struct Case {
        bool window;   // a player's window (real time) rather than a headless run
        float dt;      // seconds a frame
        // Twelve units last 120 headless frames, which makes ten frames a unit; the later overlays
        // last 100 frames, so ten units.
        bool first;    // the run's first overlay (12 units, with the app-open advertisement)
        // In a window this is the total ticks over the ticks a frame, rounded up. At 0.125 s a
        // frame counts 7.5 ticks, and 100 / 7.5 = 13.3 gives 14 frames. At 3 s the cap leaves 15
        // ticks, and 100 / 15 = 6.7 gives 7.
        int lives;     // frames it is shown
    };
    // Headless frames count whatever their length; a window counts 1/60 s ticks, with a stalled
    // frame counting at most a quarter second.
    for (const Case c : {Case{false, 1.0f / 60.0f, true, 120}, Case{false, 1.0f / 60.0f, false, 100},
                         Case{false, 0.25f, false, 100}, Case{true, 0.25f, true, 8}, Case{true, 0.125f, false, 14},
                         Case{true, 0.0625f, true, 32}, Case{true, 3.0f, false, 7}}) {
        SCOPED_TRACE(testing::Message() << "window " << c.window << " dt " << c.dt << " first " << c.first);
        engine::ApplicationDef def;
        def.headless = !c.window;
        engine::Application::Init(def);
        GameObject* go = Object::Instantiate(Prefab::Find(Loading::kPrefabPath));
        auto* loading = go->GetComponent<Loading>();
        // Set before the first step, so the overlay already knows its length when its frames begin
        // to count.
        loading->isFirstLoading = c.first;
        // The reference turns false when the object is destroyed, while the raw pointer would
        // dangle; that is why it is asserted before loading is read below.
        Ref<GameObject> alive = go;
        for (int f = 0; f < c.lives - 1 && alive; ++f) Step(1, c.dt);
        ASSERT_TRUE(alive) << "still loading one frame before its end";
        EXPECT_EQ(loading->isShowFirst, c.first) << "the first overlay asked for the app-open advertisement";
        Step(2, c.dt);
        EXPECT_FALSE(alive);
    }
    // The time is cut down to a whole number of dots and wraps at 3: 2.9 still shows three dots
    // and 3.0 is back to one.
    EXPECT_STREQ(Loading::TextAt(0.0f), "LOADING .");
    EXPECT_STREQ(Loading::TextAt(1.0f), "LOADING ..");
    EXPECT_STREQ(Loading::TextAt(2.9f), "LOADING ...");
    EXPECT_STREQ(Loading::TextAt(3.0f), "LOADING .");
}

TEST_F(SidePanelsTest, RatingOpensTheStoreOnlyForFiveStars) {
    GameObject* hud = Object::Instantiate(Prefab::Find("UI/HUD"));
    Step();
    auto* ui = hud->GetComponent<UIManager>();
    ui->ratePanel->SetActive(true);
    Step();
    auto* panel = ui->ratePanel->GetComponent<RatingPanel>();
    EXPECT_EQ(panel->currentStar, 5);
    panel->Choose(4);
    int filled = 0;
    // Each star holds its filled picture as its first child, so counting the active ones gives the
    // stars shown.
    for (int i = 0; i < panel->starHolder->childCount(); ++i)
        filled += panel->starHolder->GetChild(i)->GetChild(0)->gameObject()->activeSelf() ? 1 : 0;
    EXPECT_EQ(filled, 4);
    panel->Rate();
    EXPECT_FALSE(Prefs::HasKey("Rate")) << "four stars do nothing";
    EXPECT_TRUE(ui->ratePanel->activeSelf());
    panel->Choose(5);
    // Five stars save the answer and close the panel, where four left both as they were.
    panel->Rate();
    EXPECT_EQ(Prefs::GetInt("Rate"), 1);
    EXPECT_FALSE(ui->ratePanel->activeSelf());
}

TEST_F(SidePanelsTest, TheRatingPanelComesAtEveryFifthLevelFromTenOnceEach) {
    struct Case {
        int display;
        bool rated;
        bool shows;
    };
    // The rows share one store and depend on their order: the second 10 is refused because the
    // first was shown. Level 5 is a multiple of five but comes before ten, and 20 would be due if
    // the player had not rated.
    const Case cases[] = {{3, false, false},  {5, false, false}, {7, false, false}, {10, false, true},
                          {10, false, false}, // again at the same level: once only
                          {15, false, true},  {20, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.display);
        DataController::SetCurrentLevelDisplay(c.display);
        // Nothing removes this key again within the loop, so a rated row has to come after the
        // unrated ones.
        if (c.rated) Prefs::SetInt("Rate", 1);
        // The level and the answer are saved before the HUD is built, because it decides about the
        // panel as it starts.
        GameObject* hud = Object::Instantiate(Prefab::Find("UI/HUD"));
        Step();
        EXPECT_EQ(hud->GetComponent<UIManager>()->ratePanel->activeSelf(), c.shows);
        Object::Destroy(hud);
        Step();
    }
}

} // namespace
