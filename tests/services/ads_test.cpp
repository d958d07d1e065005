// Advertisement placements: cooldown, routing, back-off, app-open rules.
#include "services/AdManager.h"
#include "services/AdPresenter.h"
#include "services/GoogleAdsManager.h"
#include "services/GoogleRewardedAd.h"
#include "services/LocalAdMediation.h"
#include "services/LocalAppOpenService.h"
#include "services/Sdk.h"
#include "services/ServiceClock.h"
#include "tests/testkit/TestApp.h"

using namespace engine;
using namespace Nimbrel::Services;
using Nimbrel::Application::Manager::GoogleAdsManager;

namespace {
/// Mediation that fills or fails on demand and records what was asked.
class FakeMediation : public LocalAdMediation {
public:
    // While set, each interstitial request fails within the call itself and rewarded requests get
    // no answer.
    bool failLoads = false;
    // The game time of each interstitial request, failed ones included, so the gaps between
    // entries are the retry delays.
    std::vector<float> loadTimes;
    void LoadInterstitial(const std::string& unit) override {
        loadTimes.push_back(Time::time());
        if (failLoads) onInterstitialLoadFailed.Invoke(unit, "no fill");
        else LocalAdMediation::LoadInterstitial(unit);
    }
    // While interstitials fail, rewarded loads never answer (a success would reset the shared counter).
    void LoadRewardedAd(const std::string& unit) override {
        if (!failLoads) LocalAdMediation::LoadRewardedAd(unit);
    }
};

// Runs AdManager against a fake mediation, an automatic presenter and a clock the test moves by
// hand. All three are reached through static hooks, as are the reward counters, so SetUp sets them
// and TearDown puts the hooks back.
class AdsTest : public testkit::TestApp {
protected:
    void SetUp() override {
        TestApp::SetUp();
        Sdk::Reset();
        auto m = std::make_unique<FakeMediation>();
        // The pointer is taken before ownership moves to Sdk, and it is good only until Sdk is
        // reset.
        mediation = m.get();
        Sdk::SetMediation(std::move(m));
        AdManager::mediationRewardTime = 0;
        AdManager::currentMediationReward = 0;
        // At 0 the presenter watches to the end, at 1 it closes early each time.
        presenter.closeEarlyRate = 0.0f;
        AdPresenter::Set(&presenter);
        // The clock reads a member of this fixture, so TearDown must replace it before the fixture
        // is gone.
        GoogleAdsManager::utcNow = [this] { return now; };
        now = std::chrono::system_clock::time_point(std::chrono::hours(1000));
    }
    void TearDown() override {
        // The presenter is a member too and must not stay registered after the test.
        AdPresenter::Set(nullptr);
        ServiceClock::Get().Clear();
        Sdk::Reset();
        GoogleAdsManager::utcNow = [] { return std::chrono::system_clock::now(); };
        TestApp::TearDown();
    }
    // Returns a manager that has started and has its first advertisements loaded. A test that
    // needs failing loads or no start at all must not go through here.
    AdManager* Front() {
        AdManager* ads = AdManager::Instance();
        ads->InitSDK();
        Step(20); // SDK start-up and first loads
        return ads;
    }
    FakeMediation* mediation = nullptr;
    AutoAdPresenter presenter;
    std::chrono::system_clock::time_point now;
};
} // namespace

TEST_F(AdsTest, SecondInterstitialWithinTheCooldownOnlyRunsItsCloseAction) {
    AdManager* ads = Front();
    int closed = 0;
    ads->ShowInterstitial("no_thanks", [&] { ++closed; });
    EXPECT_EQ(closed, 0) << "the close action waits for the advertisement";
    Step(10);
    EXPECT_EQ(closed, 1);
    // The margin allows for the frames that ran between the close and this check.
    EXPECT_NEAR(ads->cd, 30.0f, 0.5f) << "cooldown starts when it closes";
    EXPECT_TRUE(Logged("cd ads:30"));
    // Ten of the 30 seconds pass, so about 20 are left and the next request is still blocked.
    StepSeconds(10.0f);
    ads->ShowInterstitial("retry", [&] { ++closed; });
    EXPECT_EQ(closed, 2) << "blocked by the cooldown: the close action runs at once";
    EXPECT_FALSE(ads->gaManager->isShowingAd);
}

TEST_F(AdsTest, RewardedClosedEarlyReportsFalseAndStartsTheCooldown) {
    AdManager* ads = Front();
    presenter.closeEarlyRate = 1.0f;
    ASSERT_TRUE(ads->IsRewardedAdReady());
    std::vector<bool> results;
    ads->ShowReward([&](bool ok) { results.push_back(ok); }, "bonus_coin");
    EXPECT_TRUE(ads->gaManager->isShowingAd);
    Step(10);
    EXPECT_EQ(results, std::vector<bool>{false});
    EXPECT_GT(ads->cd, 29.0f);
    presenter.closeEarlyRate = 0.0f;
    Step(10);
    // More than 28 seconds of cooldown remain, yet this video plays: the cooldown does not hold
    // back rewarded ones.
    ads->ShowReward([&](bool ok) { results.push_back(ok); }, "bonus_coin");
    Step(10);
    EXPECT_EQ(results, (std::vector<bool>{false, true}));
}

TEST_F(AdsTest, NoVideoReadyMeansNoCallback) {
    AdManager* ads = AdManager::Instance(); // not started: nothing is loaded
    bool called = false;
    EXPECT_FALSE(ads->IsRewardedAdReady());
    ads->ShowReward([&](bool) { called = true; }, "upgrade_stats");
    Step(10);
    EXPECT_FALSE(called);
}

TEST_F(AdsTest, RoutingMovesToTheSecondSourceAfterTheThreshold) {
    // With a threshold of 5, the sixth video goes to the second source and the mediation count
    // stays at 5. A threshold of 0 turns the switch off, so the sixth is counted as well.
    struct Case {
        int threshold;
        bool expectSecond;
    } cases[] = {{5, true}, {0, false}};
    for (const Case& c : cases) {
        AdManager* ads = Front();
        AdManager::mediationRewardTime = c.threshold;
        AdManager::currentMediationReward = 0;
        for (int i = 0; i < 5; ++i) {
            ads->ShowReward([](bool) {}, "bonus_coin");
            Step(10);
        }
        EXPECT_EQ(AdManager::currentMediationReward, 5);
        // The second source must be ready, or a sixth video staying with mediation would say
        // nothing about the threshold.
        ASSERT_TRUE(ads->googleRewardedAd->CanShowAd());
        ads->ShowReward([](bool) {}, "bonus_coin");
        EXPECT_EQ(AdManager::currentMediationReward, c.expectSecond ? 5 : 6) << "threshold " << c.threshold;
        // Lets the last video finish before its manager is destroyed, so the next row can start
        // with a new one.
        StepSeconds(2.0f);
        Object::DestroyImmediate(ads->gameObject());
    }
}

TEST_F(AdsTest, LoadFailuresBackOffTwoFourUpToSixtyFourSeconds) {
    // The delay is two to the power of the attempt, 2 for the first and 64 for the sixth. The
    // ninth would be 512 and stays at 64.
    EXPECT_EQ(AdManager::RetryDelay(1), 2.0f);
    EXPECT_EQ(AdManager::RetryDelay(6), 64.0f);
    EXPECT_EQ(AdManager::RetryDelay(9), 64.0f);
    // Set before start-up, so the very first load already fails and the delays begin at 2.
    mediation->failLoads = true;
    AdManager::Instance()->InitSDK();
    // The seven delays add up to 190 seconds, and one more covers start-up. That gives the first
    // load and seven retries, eight entries in all.
    StepSeconds(2.0f + 4 + 8 + 16 + 32 + 64 + 64 + 1);
    ASSERT_GE(mediation->loadTimes.size(), 8u);
    std::vector<float> gaps;
    for (size_t i = 1; i < 8; ++i) gaps.push_back(mediation->loadTimes[i] - mediation->loadTimes[i - 1]);
    const float expected[] = {2, 4, 8, 16, 32, 64, 64};
    for (size_t i = 0; i < gaps.size(); ++i) EXPECT_NEAR(gaps[i], expected[i], 0.05f) << "retry " << i + 1;
}

TEST_F(AdsTest, AppOpenRules) {
    // First launch: never.
    AdManager* ads = Front();
    GoogleAdsManager* ga = ads->gaManager.get();
    EXPECT_EQ(GoogleAdsManager::PlayTime(), 1);
    // An advertisement is loaded, so the refusal on the next line comes from the launch count
    // alone.
    EXPECT_TRUE(ga->IsAdAvailable());
    EXPECT_FALSE(ga->CanShowAd());
    ga->OnApplicationPause(true);
    ga->OnApplicationPause(false);
    EXPECT_FALSE(ga->isShowingAd);

    // Second launch: allowed, except right after another advertisement paused the app.
    GoogleAdsManager::SetPlayTime(2);
    EXPECT_TRUE(ga->CanShowAd());
    ga->isShowingAd = true; // an interstitial is on screen
    // The pause records that an advertisement caused it. The screen flag is cleared before the
    // resume, as when an interstitial closes, so the resume has to rely on that record, and it
    // clears it afterwards.
    ga->OnApplicationPause(true);
    ga->isShowingAd = false;
    ga->OnApplicationPause(false);
    EXPECT_FALSE(ga->isPauseByAds);
    EXPECT_TRUE(ga->hasAd) << "nothing was shown on that resume";

    // Stale: loaded more than 4 hours ago.
    now += std::chrono::hours(4) + std::chrono::minutes(1);
    EXPECT_FALSE(ga->CanShowAd());
    // Back to three hours and one minute after loading, inside the limit, so the same
    // advertisement can be shown.
    now -= std::chrono::hours(1);
    ads->ShowAppOpenAd();
    EXPECT_TRUE(Logged("SHOW_OPEN_APP_ADS"));
    EXPECT_TRUE(Logged("Displayed app open ad"));
}
