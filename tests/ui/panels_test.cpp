// Result panels: rewards, advertisement placements, level hand-off, the needle and the world strip.
#include "ui/BonusButton.h"
#include "progression/CoinHolder.h"
#include "battle/levels/LevelData.h"
#include "battle/levels/LevelManager.h"
#include "ui/LevelStepUI.h"
#include "ui/LosePanel.h"
#include "ui/ProgressLevel.h"
#include "ui/WinPanel.h"
#include "content/game/ResultPanelPrefabs.h"
#include "foundation/Text.h"
#include "persistence/DataController.h"
#include "progression/OutfitManager.h"
#include "services/AdManager.h"
#include "services/AdPresenter.h"
#include "services/LocalAdMediation.h"
#include "services/LocalAnalytics.h"
#include "services/Sdk.h"
#include "services/ServiceClock.h"
#include "tests/testkit/TestApp.h"

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSprites.h"

using namespace engine;
using namespace Nimbrel::Services;
using Nimbrel::Application::Manager::OutfitManager;

namespace {

// Fixture for the result panels. SetUp builds a Gameplay scene holding a LevelManager and starts
// the local analytics and ad services. Tests then open a panel from its prefab, show it with a
// reward and press its buttons. Results are read back from three places: the coin balance, the
// level counters and the analytics lines gathered in `events`. These services and flags are
// static, so TearDown has to undo them for the next test.
class PanelsTest : public testkit::TestApp {
protected:
    void SetUp() override {
        TestApp::SetUp();
        Sdk::Reset();
        auto a = std::make_unique<LocalAnalytics>(tempDir() + "/analytics.jsonl");
        // The observer captures the fixture, so the analytics object must not report after the
        // fixture is gone. TearDown resets Sdk while `events` still exists.
        a->observer = [this](const std::string& line) { events.push_back(line); };
        a->Initialize();
        Sdk::SetAnalytics(std::move(a));
        Sdk::SetMediation(std::make_unique<LocalAdMediation>());
        presenter.closeEarlyRate = 0.0f;
        // A plain pointer to a fixture member is handed over here. TearDown takes it back with
        // nullptr before the member is destroyed.
        AdPresenter::Set(&presenter);
        DataController::ResetLaunchFlags();
        content::RegisterResultPanelPrefabs();
        // The callback runs on each load of the scene, so a reload brings a new LevelManager. The
        // retry test relies on this to see that the old one went away.
        SceneManager::RegisterScene("Gameplay", [](Scene&) {
            GameObject::Create("LevelManager")->AddComponent<LevelManager>();
        });
        SceneManager::LoadSceneImmediate("Gameplay");
        AdManager* ads = AdManager::Instance();
        ads->InitSDK();
        Step(20); // SDK start-up and first loads
        ads->SetCdAds(0.0f);
        // Drops what start-up reported, so that Count sees just the events caused by the test
        // body. This has to come after the 20 steps in which the SDK starts.
        events.clear();
    }
    void TearDown() override {
        AdPresenter::Set(nullptr);
        ServiceClock::Get().Clear();
        Sdk::Reset();
        DataController::ResetLaunchFlags(); // a loss set here must not open the gifts elsewhere
        TestApp::TearDown();
    }
    // Makes a new panel at each call from the prefab named by T::kPrefabPath. The lookup is not
    // checked, so the prefab must already be registered, as SetUp does. The panel still needs its
    // Show call before its texts and buttons mean anything.
    template <typename T> T* Open() {
        GameObject* go = Object::Instantiate(Prefab::Find(T::kPrefabPath));
        return go->GetComponent<T>();
    }
    // Counts analytics lines that contain the needle, not occurrences: a line holding it twice
    // adds 1. The match is on plain text, so a needle must follow the written JSON exactly,
    // including the absence of spaces after colons.
    int Count(const std::string& needle) const {
        int n = 0;
        for (const auto& e : events) n += e.find(needle) != std::string::npos;
        return n;
    }
    // Presses as a player could, on an enabled button. A failed ASSERT_TRUE leaves just this
    // helper: the press is dropped, but the calling test runs on. Tests that need to press a
    // locked button call onClick.Invoke() directly.
    static void Click(Button* b) {
        ASSERT_TRUE(b->interactable());
        b->onClick.Invoke();
    }
    // Sets both counters to the same value, since the tests check one or the other. They count
    // from zero while the panels show one more: AtLevel(4) gives the title "Level 5".
    void AtLevel(int level) {
        DataController::SetCurrentLevel(level);
        DataController::SetCurrentLevelDisplay(level);
    }

    // Analytics lines in the order they were reported, one entry per line.
    std::vector<std::string> events;
    AutoAdPresenter presenter;
};

TEST(BonusNeedle, MultiplierBoundaries) {
    struct Case {
        float a; // degrees relative to the rest angle (z − 360)
        int x;
    };
    // Each change of multiplier is bracketed by two close angles. For the first, 360 − 55.19 =
    // 304.81 still gives 2 while 360 − 55.194 = 304.806 gives 3, so the edge lies between them.
    // Moving an edge by even a hundredth of a degree fails a pair.
    const Case cases[] = {{-0.5f, 2},      {-55.19f, 2},     {-55.194f, 3},  {-107.23f, 3},
                          {-107.237f, 4},  {-149.04f, 4},    {-149.042f, 5}, {-179.0f, 5}};
    for (const Case& c : cases) EXPECT_EQ(BonusButton::MultiplierFor(360.0f + c.a), c.x) << "a = " << c.a;
}

TEST_F(PanelsTest, NeedleSwingsThroughEveryMultiplierAndFreezesOnPress) {
    AtLevel(3);
    WinPanel* win = Open<WinPanel>();
    win->Show(100);
    BonusButton* bonus = win->button.get();
    // Six slots let the multiplier serve directly as the index. Slots 0 and 1 are not checked, as
    // the multipliers run from 2 to 5.
    std::vector<int> seen(6, 0);
    for (int i = 0; i < 84; ++i) { // two full swings at 60 Hz
        Step();
        ++seen[static_cast<size_t>(bonus->GetX())];
        // The label has to follow the needle in the same frame: with a reward of 100 and the
        // needle on 3 it reads "<sprite=0> 300".
        EXPECT_EQ(bonus->coinText->text(), "<sprite=0> " + std::to_string(100 * bonus->GetX()));
    }
    for (int x = 2; x <= 5; ++x) EXPECT_GT(seen[static_cast<size_t>(x)], 0) << "x" << x;
    bonus->button->onClick.Invoke();
    const int frozen = bonus->GetX();
    // Half a second is most of a swing, which takes 42 frames here, so a needle that still ran
    // would have moved far from where it was pressed.
    Step(30);
    EXPECT_EQ(bonus->GetX(), frozen);
    // After the press the button refuses further use. The skipped-video test shows the other side,
    // where Interact() turns true again.
    EXPECT_FALSE(bonus->Interact());
}

TEST_F(PanelsTest, FirstWinOffersOnlyNextAndPaysThePlainRewardWithoutAds) {
    AtLevel(0);
    // Rewards are checked as a difference from this balance, so the test does not depend on how
    // many coins the player starts with.
    const int before = CoinHolder::Coin();
    WinPanel* win = Open<WinPanel>();
    win->Show(40);
    EXPECT_EQ(win->level->text(), "Level 1");
    EXPECT_EQ(win->coinText->text(), "<sprite=0> 40");
    // On level 0 the win panel swaps its buttons: Next is shown and both No Thanks and the bonus
    // are hidden. From the later level used in the next test, Next is the hidden one.
    EXPECT_FALSE(win->noThanks->gameObject()->activeSelf());
    EXPECT_FALSE(win->button->gameObject()->activeSelf());
    ASSERT_TRUE(win->nextButton->gameObject()->activeSelf());
    Click(win->nextButton.get());
    // The press locks its own button, which keeps a second tap from paying again.
    EXPECT_FALSE(win->nextButton->interactable());
    EXPECT_EQ(CoinHolder::Coin(), before + 40);
    EXPECT_EQ(DataController::CurrentLevelDisplay(), 1);
    // Coins and level change inside the press itself, but an advertisement could still come later.
    // The wait gives it time to appear before the count of ad events is expected to be 0.
    StepSeconds(3.0f);
    EXPECT_EQ(Count(R"("event":"ad")"), 0);
}

TEST_F(PanelsTest, NoThanksPaysThePlainRewardAfterAnInterstitial) {
    AtLevel(4);
    const int before = CoinHolder::Coin();
    WinPanel* win = Open<WinPanel>();
    win->Show(120);
    EXPECT_EQ(win->level->text(), "Level 5");
    EXPECT_FALSE(win->nextButton->gameObject()->activeSelf());
    Click(win->noThanks.get());
    // No frame is stepped between the press and these checks, so the interstitial report, the
    // payment and the level change all have to happen within the click.
    EXPECT_EQ(Count(R"("type":"interstitial")"), 1);
    EXPECT_EQ(Count(R"("placement":"no_thanks")"), 1);
    EXPECT_EQ(CoinHolder::Coin(), before + 120);
    EXPECT_EQ(DataController::CurrentLevelDisplay(), 5);
    EXPECT_FALSE(win->noThanks->interactable());
    // Leaving by one button must lock the other as well, or the bonus could pay on top of the 120
    // coins.
    EXPECT_FALSE(win->button->Interact());
}

TEST_F(PanelsTest, BonusVideoPaysTheMultipliedRewardInsteadOfThePlainOne) {
    AtLevel(2);
    const int before = CoinHolder::Coin();
    WinPanel* win = Open<WinPanel>();
    win->Show(100);
    // Lets the needle move off its starting position before the multiplier is read.
    Step(5);
    // Read right before the press with no step between, so it is the value the press freezes.
    // Reading it after a further frame could give another multiplier.
    const int x = win->button->GetX();
    win->button->button->onClick.Invoke();
    EXPECT_EQ(Count(R"("placement":"bonus_coin")"), 0) << "reported only once the reward is earned";
    EXPECT_EQ(CoinHolder::Coin(), before) << "nothing before the video ends";
    StepSeconds(1.0f); // the headless overlay closes by itself, watched to the end
    EXPECT_EQ(Count(R"("placement":"bonus_coin")"), 1);
    EXPECT_EQ(CoinHolder::Coin(), before + 100 * x);
    EXPECT_FALSE(win->noThanks->interactable());
    // The reward is paid when the video ends, but the level counter moves later. One second after
    // the press it is still 2, and two seconds further on it is 3.
    EXPECT_EQ(DataController::CurrentLevelDisplay(), 2) << "the next level waits 2 s";
    StepSeconds(2.0f);
    EXPECT_EQ(DataController::CurrentLevelDisplay(), 3);
    // With a multiplier of 2 the gain stays 200, not 300: the bonus replaces the plain 100.
    EXPECT_EQ(CoinHolder::Coin(), before + 100 * x) << "the plain reward is not added on top";
}

TEST_F(PanelsTest, SkippedBonusVideoPaysNothingAndLeavesNoThanks) {
    // At 1 the presenter closes every video before its reward, at 0 it plays them to the end.
    // SetUp starts with 0.
    presenter.closeEarlyRate = 1.0f;
    AtLevel(2);
    const int before = CoinHolder::Coin();
    WinPanel* win = Open<WinPanel>();
    win->Show(100);
    ASSERT_NE(win->bonusNotice.get(), nullptr);
    EXPECT_FALSE(win->bonusNotice->gameObject()->activeSelf());
    win->button->button->onClick.Invoke();
    StepSeconds(3.0f);
    EXPECT_EQ(CoinHolder::Coin(), before);
    EXPECT_EQ(DataController::CurrentLevelDisplay(), 2);
    EXPECT_TRUE(win->noThanks->interactable());
    // The player is told, and the needle swings again for another try.
    EXPECT_TRUE(win->bonusNotice->gameObject()->activeInHierarchy());
    EXPECT_TRUE(win->button->Interact());
    // The angle is compared rather than the multiplier, because five frames may leave the needle
    // within the same multiplier zone.
    const float angle = win->button->control->transform()->localEulerAngles().z;
    Step(5);
    EXPECT_NE(win->button->control->transform()->localEulerAngles().z, angle) << "the needle moves";
    presenter.closeEarlyRate = 0.0f;
    StepSeconds(5.0f); // the next video loads
    // The needle has run on since the first try, so the multiplier must be read again for the
    // second.
    const int x = win->button->GetX();
    win->button->button->onClick.Invoke();
    StepSeconds(1.0f);
    EXPECT_EQ(CoinHolder::Coin(), before + 100 * x) << "a video watched to the end on the second try pays";
    // The notice about the skipped video has to go once a later video pays.
    EXPECT_FALSE(win->bonusNotice->gameObject()->activeSelf());
}

// Show alone records a loss, so no button is pressed here. Each loss opens a new panel, which
// means the memory of the last lost level lives in DataController. For {3, 4} the second loss
// finds 3, differs from 4, leaves the offer unset and stores 4.
TEST_F(PanelsTest, LosingTheSameLevelTwiceSetsTheSpecialOffer) {
    struct Case {
        const char* name;
        std::vector<int> losses; // CurrentLevelDisplay at each loss, in order
        bool flag;
    };
    const Case cases[] = {
        {"first loss of the first level", {0}, false},
        {"first level twice", {0, 0}, true},
        {"first loss of a later level", {3}, false},
        {"same level twice", {3, 3}, true},
        {"N then N + 1", {3, 4}, false},
    };
    for (const Case& c : cases) {
        // Both values are static and would carry over from the previous case. kNoLoss must differ
        // from level 0, or a first loss on the first level would already count as a repeat.
        DataController::LoseLevel = DataController::kNoLoss;
        DataController::ShowSpecialOfferNextLevel = false;
        for (int level : c.losses) {
            AtLevel(level);
            Open<LosePanel>()->Show(10);
        }
        EXPECT_EQ(DataController::ShowSpecialOfferNextLevel, c.flag) << c.name;
        EXPECT_EQ(DataController::LoseLevel, c.losses.back()) << c.name;
    }
}

TEST_F(PanelsTest, RetryKeepsTheCountersPaysAndReportsTheFailure) {
    AtLevel(6);
    const int before = CoinHolder::Coin();
    LosePanel* lose = Open<LosePanel>();
    lose->Show(30);
    EXPECT_EQ(lose->level->text(), "Level 7");
    EXPECT_EQ(lose->coinText->text(), "<sprite=0> 30");
    // A Ref reads as empty once its object is destroyed, so this handle on the present manager
    // shows later whether the scene was replaced.
    Ref<LevelManager> manager = LevelManager::Manager;
    Click(lose->retry.get());
    EXPECT_EQ(Count(R"("placement":"retry")"), 1);
    // Levels are reported by their shown number: counter 6 goes out as "7", the same as the title.
    EXPECT_EQ(Count(R"("status":"fail","name":"7")"), 1);
    EXPECT_EQ(CoinHolder::Coin(), before + 30);
    // The payment and the reports come with the press, the scene reload a moment later. Both
    // counters must still be 6 afterwards, since a retry plays the same level.
    StepSeconds(1.5f);
    EXPECT_FALSE(manager) << "the scene reloads";
    EXPECT_EQ(DataController::CurrentLevel(), 6);
    EXPECT_EQ(DataController::CurrentLevelDisplay(), 6);
}

TEST_F(PanelsTest, RetryOnTheFirstLevelShowsNoInterstitial) {
    AtLevel(0);
    const int before = CoinHolder::Coin();
    LosePanel* lose = Open<LosePanel>();
    lose->Show(30);
    Click(lose->retry.get());
    // The first level leaves out the advertisement but nothing else: the failure is still reported
    // and the 30 coins are still paid.
    EXPECT_EQ(Count(R"("event":"ad")"), 0);
    EXPECT_EQ(Count(R"("status":"fail","name":"1")"), 1);
    EXPECT_EQ(CoinHolder::Coin(), before + 30);
}

TEST_F(PanelsTest, EachPanelPaysAndLeavesOnceWhateverIsPressedAfter) {
    // Presses come straight from onClick, as a key and a tap landing in the same frame would.
    struct Case {
        const char* name;
        std::function<void()> press;
        // Coins gained over the whole case, after all presses and delays. The second case expects
        // 100, not a multiple, since No Thanks has settled the panel before the video ends.
        int paid;
        // How far the level counter moves: 1 for leaving a win or skipping, 0 for a retry.
        int levelsOn;
    } cases[] = {
        {"no thanks twice",
         [this] {
             WinPanel* w = Open<WinPanel>();
             w->Show(100);
             w->noThanks->onClick.Invoke();
             w->noThanks->onClick.Invoke();
         },
         100, 1},
        {"no thanks, then the bonus video ends",
         [this] {
             WinPanel* w = Open<WinPanel>();
             w->Show(100);
             // The video is still running when No Thanks is pressed on the next line. Its reward
             // arrives on a panel that has already paid and must add nothing.
             w->button->button->onClick.Invoke();
             w->noThanks->onClick.Invoke();
         },
         100, 1},
        {"retry twice",
         [this] {
             LosePanel* l = Open<LosePanel>();
             l->Show(30);
             l->retry->onClick.Invoke();
             l->retry->onClick.Invoke();
         },
         30, 0},
        {"skip, then retry",
         [this] {
             LosePanel* l = Open<LosePanel>();
             l->Show(30);
             l->skip->onClick.Invoke();
             // Skip has already left the panel without paying, so this press must neither add the
             // 30 coins nor cancel the step to the next level.
             l->retry->onClick.Invoke();
         },
         0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts in a newly loaded scene, so a leave begun by the previous case cannot
        // decide this one.
        SceneManager::LoadSceneImmediate("Gameplay");
        AtLevel(4);
        const int before = CoinHolder::Coin();
        c.press();
        StepSeconds(4.0f); // videos close, fades and delayed leaves run
        EXPECT_EQ(CoinHolder::Coin(), before + c.paid);
        EXPECT_EQ(DataController::CurrentLevelDisplay(), 4 + c.levelsOn);
    }
}

TEST_F(PanelsTest, SkipPaysNothingAndAdvances) {
    AtLevel(6);
    const int before = CoinHolder::Coin();
    LosePanel* lose = Open<LosePanel>();
    lose->Show(30);
    Click(lose->skip.get());
    EXPECT_EQ(CoinHolder::Coin(), before);
    // Skipping moves on just as a win does, from 6 to 7, but without coins and without an ad
    // event.
    EXPECT_EQ(DataController::CurrentLevelDisplay(), 7);
    EXPECT_EQ(Count(R"("event":"ad")"), 0);
}

TEST_F(PanelsTest, OutfitBarRunsUpAndAFullBarResetsAndOpensTheOffer) {
    struct Case {
        float progress; // after the match manager's raise, capped at 100
        bool win;
        bool outfitLeft;
        // Percentage shown before the bar runs. It is the raised progress less a fixed step, 25
        // for a win (50 to 25) and 15 for a loss (40 to 25). With the cap at 100 it starts at 75,
        // even though the progress before the win was 90.
        int shownFirst;
        // Progress left in OutfitManager after the run. A full bar goes back to 0, a partly filled
        // one keeps its value.
        float endProgress;
        int offers;
    };
    const Case cases[] = {
        {50.0f, true, true, 25, 50.0f, 0},
        {40.0f, false, true, 25, 40.0f, 0},
        {100.0f, true, true, 75, 0.0f, 1},  // 90 before the win
        {100.0f, true, false, 75, 0.0f, 1}, // the offer hook decides there is nothing left
    };
    AtLevel(3);
    for (const Case& c : cases) {
        OutfitManager::SetCurrentProgress(c.progress);
        // The two branches yield different pointer types. Casting one to the shared base lets the
        // conditional convert the other.
        ResultPanel* panel = c.win ? static_cast<ResultPanel*>(Open<WinPanel>()) : Open<LosePanel>();
        int offers = 0;
        // Stands in for the code that opens the outfit offer and counts its calls. It holds
        // references to locals of this round, so it must not be called once the round is over.
        panel->openNewOutfit = [&] {
            ++offers;
            return c.outfitLeft;
        };
        if (c.win) static_cast<WinPanel*>(panel)->Show(10);
        else static_cast<LosePanel*>(panel)->Show(10);
        EXPECT_EQ(panel->outfitProgressText->GetValue(), std::to_string(c.shownFirst) + "%");
        EXPECT_FLOAT_EQ(panel->outfitProgressImage->fillAmount(), static_cast<float>(c.shownFirst) / 100.0f);
        // The run is caught once on its way and once at its end. It must still be moving after 0.3
        // s and be finished by 0.7 s, so a change to its duration has to stay within those limits.
        StepSeconds(0.3f);
        const int mid = std::stoi(panel->outfitProgressText->GetValue());
        EXPECT_GT(mid, c.shownFirst) << "the number counts up";
        EXPECT_LT(mid, static_cast<int>(c.progress));
        StepSeconds(0.4f);
        EXPECT_EQ(panel->outfitProgressText->GetValue(), std::to_string(static_cast<int>(c.progress)) + "%");
        EXPECT_FLOAT_EQ(panel->outfitProgressImage->fillAmount(), c.progress / 100.0f);
        // The panel and the store part ways here: a full bar still reads 100% on screen while the
        // saved progress is already 0.
        EXPECT_FLOAT_EQ(OutfitManager::currentProgress(), c.endProgress);
        EXPECT_EQ(offers, c.offers);
        panel->gameObject()->SetActive(false);
    }
}

// ---- world strip ----

class StripTest : public testkit::TestApp {
protected:
    void SetUp() override {
        TestApp::SetUp();
        // Fifteen rows make three worlds of five levels, indexed from zero. Bosses sit on 4 and 9,
        // and a cage on 3. Row 6 holds the word "None", which is not an empty text yet must count
        // as no pet. The last world has no boss, so its final step stays plain.
        table.data.resize(15);
        table.data[4].Boss = 1;
        table.data[3].animalJail = "Cat";
        table.data[9].Boss = 1;
        table.data[6].animalJail = "None";
        // Paint tells icons apart by comparing sprite pointers, so the four have to be separate
        // objects.
        for (auto& s : sprites) s = Sprite::Create(0, {1, 1});
    }
    /// A fresh strip of five unpainted steps.
    void Build() {
        strip = GameObject::Create("Strip")->AddComponent<ProgressLevel>();
        strip->levelData = &table;
        strip->world = strip->gameObject()->AddComponent<Text>();
        for (int i = 0; i < ProgressLevel::kSteps; ++i) {
            RectTransform* rt = RectTransform::Create("Step", static_cast<Transform*>(nullptr));
            // Build does not fill levelStepUis, the list Paint walks. The steps therefore have to
            // hang under the strip before InitUI runs at the end.
            rt->transform()->SetParent(strip->transform());
            auto* step = rt->gameObject()->AddComponent<LevelStepUI>();
            step->mainImage = rt->gameObject()->AddComponent<Image>();
            RectTransform* icon = RectTransform::Create("Icon", rt);
            step->image = icon->gameObject()->AddComponent<Image>();
            // The icon and the tick start hidden, so whatever Paint finds switched on was switched
            // on by Init. The marker for the current level is left on, so Init must also turn it
            // off for the other four steps.
            step->image->gameObject()->SetActive(false);
            step->check = RectTransform::Create("Check", rt)->gameObject();
            step->check->SetActive(false);
            step->current = RectTransform::Create("Current", rt)->gameObject();
            step->boss = sprites[0];
            step->pet = sprites[1];
            step->chest = sprites[2];
            step->main = sprites[3];
        }
        strip->InitUI();
    }
    /// One letter per step: B boss, P pet, C chest, - plain; lower case when done (disc is "main");
    /// '*' before the level about to be played.
    std::string Paint() const {
        std::string s;
        for (const auto& step : strip->levelStepUis) {
            const bool done = step->mainImage->sprite() == step->main;
            char c = '-';
            if (step->image->gameObject()->activeSelf()) {
                const SpritePtr& icon = step->image->sprite();
                // A question mark stands for an icon that is shown but is none of the three known
                // sprites, which makes a wrong sprite fail the comparison visibly.
                c = icon == step->boss ? 'B' : icon == step->pet ? 'P' : icon == step->chest ? 'C' : '?';
            }
            // A finished step loses its icon letter: v means ticked, d means done without a tick.
            if (done) c = step->check->activeSelf() ? 'v' : 'd';
            if (step->current->activeSelf()) s += '*';
            s += c;
        }
        return s;
    }
    LevelData table;
    SpritePtr sprites[4];
    ProgressLevel* strip = nullptr;
};

TEST_F(StripTest, ShowsTheFiveLevelsOfTheCurrentWorld) {
    struct Case {
        int level;
        const char* world;
        const char* paint;
    };
    // The world is the level divided by five, and the strip starts at that world's first level.
    // Level 7 gives 7 / 5 = 1, so "World 2" with steps for 5 to 9: two done, the marker on the
    // third, and the boss of level 9 last.
    const Case cases[] = {
        {0, "World 1", "*--CPB"}, // chest on the third step of the first world
        {2, "World 1", "dd*CPB"},
        {7, "World 2", "dv*--B"}, // 5 and 6 done (6 has no pet: "None"), the chest's step ticked
        {14, "World 3", "dvdd*-"},
    };
    for (const Case& c : cases) {
        // A new strip for each case, so that nothing painted for an earlier level can show
        // through.
        Build();
        DataController::SetCurrentLevel(c.level);
        strip->Init();
        EXPECT_EQ(strip->world->text(), c.world) << c.level;
        EXPECT_EQ(Paint(), c.paint) << c.level;
    }
}

} // namespace

namespace {

TEST_F(StripTest, TemplateFillsItselfFromTheLevelTableWhenItStarts) {
    UiSprites::Build(); // the template's disc sprites differ only once the atlas exists
    content::RegisterResultPanelPrefabs();
    DataController::SetCurrentLevel(7);
    auto* placed = Object::Instantiate(Prefab::Find(ProgressLevel::kPrefabPath))->GetComponent<ProgressLevel>();
    // The table is not assigned here, unlike in Build. The component has to fetch it and paint
    // itself during this first frame.
    Step();
    ASSERT_NE(placed->levelData, nullptr) << "\"Level Data\" is loaded when none is set";
    ASSERT_EQ(placed->levelStepUis.size(), static_cast<size_t>(ProgressLevel::kSteps));
    EXPECT_EQ(placed->world->text(), "World 2");
    // Level 7 is the third of levels 5 to 9, so steps 0 and 1 are finished. Both are ticked with
    // the loaded table, while the fixture's own table has no icon on level 5 and leaves that step
    // unticked.
    for (int i = 0; i < ProgressLevel::kSteps; ++i) {
        const LevelStepUI* step = placed->levelStepUis[static_cast<size_t>(i)].get();
        EXPECT_EQ(step->mainImage->sprite() == step->main, i < 2) << "step " << i;
        EXPECT_EQ(step->check->activeSelf(), i < 2) << "the finished steps with an icon (the duck's cage, the chest) are ticked";
    }
}

} // namespace
