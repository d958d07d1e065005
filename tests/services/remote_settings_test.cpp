// Start-up of the services and remote settings.
#include "services/AdManager.h"
#include "services/Init.h"
#include "services/LocalRemoteSettings.h"
#include "services/Sdk.h"
#include "services/ServiceClock.h"
#include "tests/testkit/TestApp.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <thread>

using namespace engine;
using namespace Nimbrel::Services;

namespace {
/// Remote settings whose fetch ends as the test says.
class ScriptedRemote : public LocalRemoteSettings {
public:
    ScriptedRemote() : LocalRemoteSettings("Settings/None") {}
    // The defaults describe a start-up that succeeds: 12.5 for the timer and 3 for the reward. A
    // test changes the fields it needs between Install and Boot, because Boot runs the whole
    // start-up.
    DependencyStatus deps = DependencyStatus::Available;
    LastFetchStatus status = LastFetchStatus::Success;
    FetchFailureReason reason = FetchFailureReason::Unknown;
    double timer = 12.5;
    long long rewarded = 3;
    bool activated = false;
    // The overrides call their callback before they return, so no frame has to pass between the
    // steps. LocalRemoteSettings answers in later frames instead, which the last two tests cover.
    void CheckAndFixDependencies(std::function<void(DependencyStatus)> done) override { done(deps); }
    void SetDefaults(const std::map<std::string, double>&, std::function<void()> done) override { done(); }
    void Fetch(std::chrono::seconds, std::function<void(const FetchTask&)> done) override {
        FetchTask t;
        // A Pending status also gives completed = false and faulted = true. The caller can tell it
        // from a Failure only through Info, which returns the status itself.
        t.completed = status == LastFetchStatus::Success;
        t.faulted = !t.completed;
        done(t);
    }
    void Activate(std::function<void(bool)> done) override {
        activated = true;
        done(true);
    }
    ConfigInfo Info() const override {
        ConfigInfo i;
        i.lastFetchStatus = status;
        i.lastFetchFailureReason = reason;
        return i;
    }
    // The key is ignored: whatever number is asked for reads as `timer`, and whatever integer as
    // `rewarded`.
    double GetNumber(const std::string&) const override { return timer; }
    long long GetInteger(const std::string&) const override { return rewarded; }
};

class ServicesStartTest : public testkit::TestApp {
protected:
    void SetUp() override {
        TestApp::SetUp();
        Sdk::Reset();
        // These two are static, so a value left by an earlier test would still be there. They are
        // set after the base SetUp has started the engine.
        AdManager::mediationRewardTime = 0;
        AdManager::isEditor = false;
        // The scene holds one named object, so a test can look for it to learn that Gameplay was
        // loaded.
        SceneManager::RegisterScene("Gameplay", [](Scene&) { GameObject::Create("gameplay-root"); });
    }
    void TearDown() override {
        // The clock and the services are emptied while the engine still runs; the base TearDown
        // shuts the engine down last.
        ServiceClock::Get().Clear();
        Sdk::Reset();
        AdManager::isEditor = false;
        TestApp::TearDown();
    }
    // Ownership moves to Sdk. The returned pointer is for scripting and checking, and is good only
    // while Sdk keeps this object, so don't use it after the next Install or a Reset.
    ScriptedRemote* Install() {
        auto r = std::make_unique<ScriptedRemote>();
        ScriptedRemote* raw = r.get();
        Sdk::SetRemoteSettings(std::move(r));
        return raw;
    }
    // Install the provider and set AdManager::isEditor before this call, since start-up happens
    // within these ten frames.
    void Boot() {
        GameObject::Create("Init")->AddComponent<Init>();
        Step(10);
    }
};
} // namespace

TEST_F(ServicesStartTest, SuccessfulFetchAppliesBothValuesThenGameplayLoads) {
    ScriptedRemote* r = Install();
    Boot();
    EXPECT_TRUE(r->activated);
    // 12.5 has an exact float form, so the change from double to float loses nothing.
    EXPECT_FLOAT_EQ(AdManager::Instance()->cdBetween, 12.5f);
    EXPECT_EQ(AdManager::mediationRewardTime, 3);
    for (const char* line : {"RemoteConfig configured and ready!", "Fetching Data...", "Fetch completed successfully!",
                             "Remote data loaded and ready", "mediation_rewarded_time: 3", "cd between ads:12.5"})
        EXPECT_TRUE(Logged(line)) << line;
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Gameplay");
    EXPECT_NE(GameObject::Find("AdManager (Singleton)"), nullptr) << "the front survives the scene change";
}

TEST_F(ServicesStartTest, FailuresKeepTheValuesInForce) {
    // Each row stops start-up at a different point, and `line` is the log text that tells which
    // branch was taken.
    struct Case {
        DependencyStatus deps;
        LastFetchStatus status;
        FetchFailureReason reason;
        const char* line;
        float cdBetween;
    } cases[] = {
        {DependencyStatus::UnavailableMissing, LastFetchStatus::Success, FetchFailureReason::Unknown, "UnavailableMissing", 30},
        {DependencyStatus::Available, LastFetchStatus::Failure, FetchFailureReason::Throttled, "Fetch throttled until", 30},
        {DependencyStatus::Available, LastFetchStatus::Failure, FetchFailureReason::Error, "Fetch failed for unknown reason", 30},
        {DependencyStatus::Available, LastFetchStatus::Pending, FetchFailureReason::Unknown, "Latest Fetch call still pending.", 30},
    };
    // Log lines pile up across the rows of one test, so each row needs a fragment that no earlier
    // row has logged.
    for (const Case& c : cases) {
        ScriptedRemote* r = Install();
        r->deps = c.deps;
        r->status = c.status;
        r->reason = c.reason;
        Boot();
        EXPECT_FALSE(r->activated) << c.line;
        EXPECT_TRUE(Logged(c.line)) << c.line;
        EXPECT_FLOAT_EQ(AdManager::Instance()->cdBetween, c.cdBetween) << c.line;
        // Still the 0 from SetUp, because no row gets as far as applying a remote value.
        EXPECT_EQ(AdManager::mediationRewardTime, 0) << c.line;
        SceneManager::LoadSceneImmediate("Gameplay");
    }
}

TEST_F(ServicesStartTest, RemoteValuesOutOfRangeKeepTheValuesInForce) {
    // Each row pairs one bad value with one good one, to show that they are judged apart: NaN
    // leaves the timer at 30 while the reward becomes 3, and -1 leaves the reward at 0 while the
    // timer becomes 12.5. The last row's 5,000,000,000 does not fit a 32-bit int.
    struct Case {
        double timer;
        long long rewarded;
        float cdBetween;
        int mediationRewardTime;
        const char* line;
    } cases[] = {
        {std::nan(""), 3, 30, 3, "\"interstitialTimer\" = nan"},
        {-5.0, 3, 30, 3, "\"interstitialTimer\" = -5"},
        {1e9, 3, 30, 3, "\"interstitialTimer\" = 1000000000"},
        {12.5, -1, 12.5f, 0, "\"mediation_rewarded_time\" = -1"},
        {12.5, 5'000'000'000LL, 12.5f, 0, "\"mediation_rewarded_time\" = 5000000000"},
    };
    // AdManager outlives a scene change, so cdBetween can carry over from row to row. Keep the
    // rows that expect 30 ahead of those that store 12.5.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        AdManager::mediationRewardTime = 0;
        ScriptedRemote* r = Install();
        r->timer = c.timer;
        r->rewarded = c.rewarded;
        Boot();
        EXPECT_TRUE(Logged(c.line));
        EXPECT_FLOAT_EQ(AdManager::Instance()->cdBetween, c.cdBetween);
        EXPECT_EQ(AdManager::mediationRewardTime, c.mediationRewardTime);
        SceneManager::LoadSceneImmediate("Gameplay");
    }
}

TEST_F(ServicesStartTest, EditorRequestsNoRemoteSettings) {
    ScriptedRemote* r = Install();
    AdManager::isEditor = true;
    Boot();
    EXPECT_FALSE(r->activated);
    EXPECT_FALSE(Logged("Fetching Data..."));
    EXPECT_TRUE(AdManager::Instance()->IsRewardedAdReady());
}

TEST_F(ServicesStartTest, LocalProviderReadsOffTheMainThreadAndAnswersOnIt) {
    std::string dir = tempDir() + "/assets/Settings";
    std::filesystem::create_directories(dir);
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before anything reads it.
    std::ofstream(dir + "/Remote.json") << R"({"interstitialTimer": 45, "mediation_rewarded_time": -2})";
    Resources::SetRoot(tempDir() + "/assets");
    LocalRemoteSettings remote("Settings/Remote");
    std::thread::id answeredOn;
    bool done = false;
    // The file offers 45 and -2 against the defaults 30 and 5. The 45 replaces its default, while
    // -2 is refused and the 5 stays.
    remote.SetDefaults({{"interstitialTimer", 30.0}, {"mediation_rewarded_time", 5.0}}, [] {});
    remote.Fetch(std::chrono::seconds(0), [&](const FetchTask& t) {
        answeredOn = std::this_thread::get_id();
        done = t.completed;
    });
    EXPECT_FALSE(done) << "the answer never arrives within the request";
    Step(ServiceClock::Get().headlessDelayFrames() + 1);
    ASSERT_TRUE(done);
    // Step runs the frames on the test's own thread, so equal ids show that the answer was
    // delivered there.
    EXPECT_EQ(answeredOn, std::this_thread::get_id());
    // No callback is needed: the activated values are read right after this call, with no frame in
    // between.
    remote.Activate(nullptr);
    EXPECT_EQ(remote.GetNumber("interstitialTimer"), 45.0);
    EXPECT_EQ(remote.GetInteger("mediation_rewarded_time"), 5) << "an out-of-range value is not taken";
    EXPECT_TRUE(Logged("\"mediation_rewarded_time\" must be a non-negative number"));
    Resources::SetRoot("");
}

TEST_F(ServicesStartTest, RemoteSettingsThatAnswerAfterGameplayLoadedAreStillApplied) {
    std::string dir = tempDir() + "/assets/Settings";
    std::filesystem::create_directories(dir);
    std::ofstream(dir + "/Remote.json") << R"({"interstitialTimer": 45, "mediation_rewarded_time": 7})";
    Resources::SetRoot(tempDir() + "/assets");
    Sdk::SetRemoteSettings(std::make_unique<LocalRemoteSettings>("Settings/Remote"));
    Boot();
    // Each of the four steps waits the headless delay, and two frames are added as margin. With a
    // delay of 5 that makes 22 frames, on top of the ten in Boot.
    Step(4 * ServiceClock::Get().headlessDelayFrames() + 2); // dependencies, defaults, fetch, activate
    EXPECT_NE(GameObject::Find("gameplay-root"), nullptr);
    EXPECT_TRUE(Logged("RemoteConfig configured and ready!"));
    EXPECT_EQ(AdManager::mediationRewardTime, 7);
    EXPECT_TRUE(Logged("cd between ads:45"));
    Resources::SetRoot("");
}
