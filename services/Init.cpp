/*
 * Starts the outside services in Awake, then requests the next scene in Start without waiting for
 * their answers. The remote settings, skipped when AdManager::isEditor is set, run as a chain of
 * continuations from InitializeRemoteSettings through FetchData and OnFetched to OnActivated,
 * which hands the accepted numbers to AdManager. Each link holds a Ref to this object and stops if
 * the object is gone.
 */
#include "services/Init.h"

#include "services/AdManager.h"
#include "services/Sdk.h"
#include "services/ServiceSettings.h"

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

#include <cmath>
#include <ctime>

using namespace engine;
using namespace Nimbrel::Services;

namespace {
// Inclusive upper bounds for the remote values: a timer of 3600 is accepted, 3601 is refused.
constexpr double kMaxInterstitialTimer = 3600.0; // s
constexpr long long kMaxMediationRewardTime = 1000;

// The attribution SDK's component lives on an object of its own.
class AttributionHost : public Behaviour {};

std::string FormatTime(std::chrono::system_clock::time_point t) {
    std::time_t tt = std::chrono::system_clock::to_time_t(t);
    char buf[64];
    // The time is UTC. With a four-digit year the text has 19 characters, well inside the buffer.
    std::strftime(buf, sizeof(buf), "%m/%d/%Y %H:%M:%S", std::gmtime(&tt));
    return buf;
}
} // namespace

void Init::Awake() {
    // The remote settings answer after "Gameplay" has replaced this scene: their continuations
    // need this object alive.
    Object::DontDestroyOnLoad(gameObject());
    Sdk::Analytics().Initialize();

    ISocial& social = Sdk::Social();
    if (social.isInitialized()) {
        social.ActivateApp();
    } else {
        // While the SDK's interface covers the game, the second callback sets the time scale to 0,
        // and it returns to 1 afterwards.
        social.Init(
            [] {
                // The callback alone does not prove success, so the state is asked again before
                // activating.
                if (Sdk::Social().isInitialized()) Sdk::Social().ActivateApp();
                else Log::Info("Failed to Initialize the social SDK");
            },
            [](bool isGameShown) { Time::SetTimeScale(isGameShown ? 1.0f : 0.0f); });
    }

    GameObject* host = GameObject::Create("Attribution");
    host->AddComponent<AttributionHost>();
#ifdef NDEBUG
    constexpr auto env = IAttribution::Environment::Production;
#else
    constexpr auto env = IAttribution::Environment::Sandbox;
#endif
    Sdk::Attribution().Start(ServiceSettings::Get().attributionToken, env, "info", true);

    if (AdManager* ads = AdManager::Instance()) ads->InitSDK();

    if (!AdManager::isEditor) InitializeRemoteSettings();
}

void Init::Start() { SceneManager::LoadScene(nextScene); }

void Init::InitializeRemoteSettings() {
    Ref<Init> self = this;
    Sdk::RemoteSettings().CheckAndFixDependencies([self](DependencyStatus status) {
        if (!self) return;
        self->dependencyStatus = status;
        if (status != DependencyStatus::Available) {
            Log::Error("Could not resolve all remote settings dependencies: {}", ToString(status));
            return;
        }
        std::map<std::string, double> defaults{{"interstitialTimer", 30.0}, {"mediation_rewarded_time", 5.0}};
        // Applied at once, so the 30 s cooldown holds even if the fetch fails. The other default,
        // 5, reaches AdManager only through OnActivated.
        if (AdManager* ads = AdManager::Instance()) ads->SetCdBetween(30.0f);
        Sdk::RemoteSettings().SetDefaults(defaults, [self] {
            if (!self) return;
            Log::Info("RemoteConfig configured and ready!");
            self->isRemoteSettingsReady = true;
            self->FetchData();
        });
    });
}

void Init::FetchData() {
    Log::Info("Fetching Data...");
    Ref<Init> self = this;
    // An expiration of zero seconds asks for fresh values instead of cached ones.
    Sdk::RemoteSettings().Fetch(std::chrono::seconds(0), [self](const FetchTask& task) {
        if (self) self->OnFetched(task);
    });
}

void Init::OnFetched(const FetchTask& task) {
    if (task.cancelled) Log::Info("Fetch canceled.");
    else if (task.faulted) Log::Info("Fetch encountered an error.");
    else if (task.completed) Log::Info("Fetch completed successfully!");

    // The task's flags are only logged; the status reported here decides whether the values are
    // activated.
    ConfigInfo info = Sdk::RemoteSettings().Info();
    switch (info.lastFetchStatus) {
    case LastFetchStatus::Success: {
        Ref<Init> self = this;
        // The result flag is ignored: OnActivated runs either way and reads the values then in
        // force.
        Sdk::RemoteSettings().Activate([self](bool) {
            if (self) self->OnActivated();
        });
        break;
    }
    case LastFetchStatus::Failure:
        if (info.lastFetchFailureReason == FetchFailureReason::Throttled)
            Log::Info("Fetch throttled until {}", FormatTime(info.throttledEndTime));
        else if (info.lastFetchFailureReason == FetchFailureReason::Error)
            Log::Info("Fetch failed for unknown reason");
        break;
    case LastFetchStatus::Pending: Log::Info("Latest Fetch call still pending."); break;
    }
}

void Init::OnActivated() {
    ConfigInfo info = Sdk::RemoteSettings().Info();
    Log::Info("Remote data loaded and ready (last fetch time {}).", FormatTime(info.fetchTime));
    // Listeners run before the checks below, so one that reads AdManager here still sees the
    // earlier cooldown and reward count.
    onFetchCompleted.Invoke();
    IRemoteSettings& rs = Sdk::RemoteSettings();
    // Remote values are outside input: a value past these bounds (or not a number) keeps the
    // value in force rather than switching the cooldown off or the routing on at once.
    const double timer = rs.GetNumber("interstitialTimer");
    // The finite test is needed because NaN compares false with both bounds and would otherwise
    // pass.
    if (!std::isfinite(timer) || timer < 0.0 || timer > kMaxInterstitialTimer)
        Log::Error("remote \"interstitialTimer\" = {} is outside 0..{} s; the cooldown stays", timer, kMaxInterstitialTimer);
    else if (AdManager* ads = AdManager::Instance())
        ads->SetCdBetween(static_cast<float>(timer));
    const long long rewarded = rs.GetInteger("mediation_rewarded_time");
    // Checked while still a long long, so a huge value is refused instead of being changed by the
    // cast to int; 1000 passes, 1001 does not.
    if (rewarded < 0 || rewarded > kMaxMediationRewardTime)
        Log::Error("remote \"mediation_rewarded_time\" = {} is outside 0..{}; it stays {}", rewarded,
                   kMaxMediationRewardTime, AdManager::mediationRewardTime);
    else
        AdManager::mediationRewardTime = static_cast<int>(rewarded);
    Log::Info("mediation_rewarded_time: {}", AdManager::mediationRewardTime);
}
