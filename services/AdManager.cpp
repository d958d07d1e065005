/*
 * Loads and shows banner, interstitial and rewarded advertisements through the mediation SDK and
 * answers the caller when a full-screen one ends. Awake copies the unit ids and adds the Google
 * components, then InitSDK starts the SDK, whose initialized notification subscribes the handlers
 * and starts the loads. A mediation show stores the caller's callback, marks an advertisement as
 * showing and pauses the food countdown; the hidden or display-failed handler undoes this, runs
 * the callback and loads the next one. The cooldown in cd holds back interstitials only, though a
 * closed rewarded video starts it too.
 */
#include "services/AdManager.h"

#include "services/GoogleAdsManager.h"
#include "services/GoogleRewardedAd.h"
#include "services/Sdk.h"
#include "services/ServiceSettings.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>

using namespace engine;
using namespace Nimbrel::Services;
using Nimbrel::Application::Manager::GoogleAdsManager;
using Nimbrel::Application::Manager::GoogleRewardedAd;

Event<bool>& AdManager::onFoodCountdownPause() {
    // Built on first use, so a listener may subscribe before any AdManager exists.
    static Event<bool> e;
    return e;
}

// Doubles with each failure and levels off at the sixth: attempt 1 waits 2 s, attempt 3 waits 8 s,
// attempt 6 and beyond 64 s.
float AdManager::RetryDelay(int attempt) { return std::pow(2.0f, static_cast<float>(std::min(6, attempt))); }

void AdManager::Awake() {
    // One front for the run: a later copy (a reloaded start-up scene) removes itself.
    if (Instance() != this) {
        Object::Destroy(gameObject());
        return;
    }
    Object::DontDestroyOnLoad(gameObject());
    const ServiceSettings& s = ServiceSettings::Get();
    bannerAdUnitId = s.bannerAdUnitId;
    adInterstitialUnitId = s.interstitialAdUnitId;
    adRewardUnitId = s.rewardedAdUnitId;
    sdkKey = s.sdkKey;
    isTestUnit = s.isTestUnit;
    // The app-open component and the second rewarded source ride on the front's object.
    if (!gaManager) gaManager = gameObject()->AddComponent<GoogleAdsManager>();
    if (!googleRewardedAd) {
        googleRewardedAd = gameObject()->AddComponent<GoogleRewardedAd>();
        googleRewardedAd->gaManager = gaManager;
    }
}

void AdManager::Update() {
    if (cd > 0.0f) cd -= Time::deltaTime();
    else cd = 0.0f;
}

void AdManager::InitSDK() {
    if (gaManager) gaManager->Init();
    // The test ids replace those Awake copied. This has to happen before Initialize takes the key
    // and OnInitialized passes the ids on to the loads.
    if (isTestUnit) {
        const ServiceSettings& s = ServiceSettings::Get();
        bannerAdUnitId = s.testBannerAdUnitId;
        adInterstitialUnitId = s.testInterstitialAdUnitId;
        adRewardUnitId = s.testRewardedAdUnitId;
        sdkKey = s.testSdkKey;
    }
    IAdMediation& m = Sdk::Mediation();
    // Subscribed before Initialize, so a notification raised during that call is not lost. The
    // Setup methods keep the same order, handlers first and load last.
    m.onInitialized += Delegate<void()>::Bind(this, &AdManager::OnInitialized);
    m.Initialize(sdkKey);
    if (isTestUnit) m.ShowMediationDebugger();
}

void AdManager::OnInitialized() {
    SetupInterstitial();
    SetupBanner();
    SetupRewarded();
}

void AdManager::SetupInterstitial() {
    IAdMediation& m = Sdk::Mediation();
    using S = Delegate<void(const std::string&)>;
    using SS = Delegate<void(const std::string&, const std::string&)>;
    m.onInterstitialLoaded += S::Bind(this, &AdManager::OnInterstitialLoaded);
    m.onInterstitialLoadFailed += SS::Bind(this, &AdManager::OnInterstitialLoadFailed);
    m.onInterstitialHidden += S::Bind(this, &AdManager::OnInterstitialHidden);
    m.onInterstitialDisplayFailed += SS::Bind(this, &AdManager::OnInterstitialDisplayFailed);
    LoadInterstitial();
}

void AdManager::SetupBanner() {
    IAdMediation& m = Sdk::Mediation();
    // The handler shows the banner when it has loaded, so creating it is enough to get it on
    // screen.
    m.onBannerLoaded += Delegate<void(const std::string&)>::Bind(this, &AdManager::OnBannerLoaded);
    m.CreateBanner(bannerAdUnitId, "#FFFFFF");
}

void AdManager::SetupRewarded() {
    IAdMediation& m = Sdk::Mediation();
    using S = Delegate<void(const std::string&)>;
    using SS = Delegate<void(const std::string&, const std::string&)>;
    m.onRewardedLoaded += S::Bind(this, &AdManager::OnRewardedLoaded);
    m.onRewardedLoadFailed += SS::Bind(this, &AdManager::OnRewardedLoadFailed);
    m.onRewardReceived += S::Bind(this, &AdManager::OnRewardReceived);
    m.onRewardedHidden += S::Bind(this, &AdManager::OnRewardedHidden);
    m.onRewardedDisplayFailed += SS::Bind(this, &AdManager::OnRewardedDisplayFailed);
    LoadRewarded();
}

void AdManager::LoadInterstitial() { Sdk::Mediation().LoadInterstitial(adInterstitialUnitId); }
void AdManager::LoadRewarded() { Sdk::Mediation().LoadRewardedAd(adRewardUnitId); }

// The flag lives in the app-open component, whose CanShowAd refuses while it is set. This keeps an
// app-open advertisement from coming up over an interstitial or a rewarded video.
void AdManager::SetShowingAd(bool showing) {
    if (gaManager) gaManager->isShowingAd = showing;
}

// ---- interstitial ----

void AdManager::ShowInterstitial(const std::string& placement, std::function<void()> onClose) {
    IAdMediation& m = Sdk::Mediation();
    if (m.IsInterstitialReady(adInterstitialUnitId) && cd <= 0.0f) {
        onInterstitialClosed = std::move(onClose);
        interstitialPlacement_ = placement;
        SetShowingAd(true);
        onFoodCountdownPause().Invoke(true);
        m.ShowInterstitial(adInterstitialUnitId);
        Sdk::Analytics().AdEvent(AdAction::Show, AdType::Interstitial, "null", placement);
        return;
    }
    // Not ready or still cooling down: the caller's flow goes on at once, as if an advertisement
    // had closed.
    if (onClose) onClose();
}

void AdManager::OnInterstitialLoaded(const std::string&) { retryAttempt = 0; }

void AdManager::OnInterstitialLoadFailed(const std::string&, const std::string& error) {
    ++retryAttempt;
    float delay = RetryDelay(retryAttempt);
    Log::Info("interstitial failed to load ({}); retrying in {} s", error, delay);
    Invoke("LoadInterstitial", [this] { LoadInterstitial(); }, delay);
}

void AdManager::OnInterstitialHidden(const std::string&) {
    onFoodCountdownPause().Invoke(false);
    // The cooldown starts before the callback, so with the default 30 s an interstitial asked for
    // inside it is skipped and its own onClose runs directly.
    SetCdAds(cdBetween);
    // Taken out and cleared before the call, so it cannot run twice and a callback stored during
    // the call is not wiped.
    auto close = std::move(onInterstitialClosed);
    onInterstitialClosed = nullptr;
    if (close) close();
    LoadInterstitial();
    SetShowingAd(false);
}

// Unlike a normal close this starts no cooldown, so the next request need not wait for a failed
// show.
void AdManager::OnInterstitialDisplayFailed(const std::string&, const std::string&) {
    onFoodCountdownPause().Invoke(false);
    LoadInterstitial();
    auto close = std::move(onInterstitialClosed);
    onInterstitialClosed = nullptr;
    if (close) close();
    SetShowingAd(false);
}

// ---- rewarded ----

bool AdManager::IsRewardedAdReady() const {
    return isEditor || Sdk::Mediation().IsRewardedAdReady(adRewardUnitId);
}

void AdManager::ShowReward(std::function<void(bool)> onSuccess, const std::string& placement) {
    // A mediationRewardTime of 0 keeps rewarded videos on mediation. With 2 and the count at 0,
    // two mediation videos come first; while the count is 2 or more, googleRewardedAd is used if
    // it can show, else mediation again.
    if (mediationRewardTime != 0 && currentMediationReward >= mediationRewardTime && googleRewardedAd &&
        googleRewardedAd->CanShowAd()) {
        googleRewardedAd->Show(std::move(onSuccess), placement);
        return;
    }
    ShowMediationReward(std::move(onSuccess), placement);
}

void AdManager::ShowMediationReward(std::function<void(bool)> onSuccess, const std::string& placement) {
    // Cleared for each show, so a reward from an earlier video cannot pay for this one.
    isRewarded = false;
    IAdMediation& m = Sdk::Mediation();
    if (!m.IsRewardedAdReady(adRewardUnitId)) return;
    rewardPlacement_ = placement;
    onWatchSuccess = [cb = std::move(onSuccess), placement](bool ok) {
        if (cb) cb(ok);
        if (ok) Sdk::Analytics().AdEvent(AdAction::Show, AdType::RewardedVideo, "null", placement);
    };
    SetShowingAd(true);
    onFoodCountdownPause().Invoke(true);
    m.ShowRewardedAd(adRewardUnitId);
    ++currentMediationReward;
}

void AdManager::OnRewardedLoaded(const std::string&) { retryAttempt = 0; }

void AdManager::OnRewardedLoadFailed(const std::string&, const std::string& error) {
    ++retryAttempt;
    Log::Info("rewarded video failed to load ({}); retrying in 5 s", error);
    Invoke("LoadRewardedAd", [this] { LoadRewarded(); }, 5.0f);
}

// Only notes the reward; the caller hears of it in OnRewardedHidden, once the video is closed.
void AdManager::OnRewardReceived(const std::string&) { isRewarded = true; }

void AdManager::OnRewardedHidden(const std::string&) {
    onFoodCountdownPause().Invoke(false);
    auto cb = std::move(onWatchSuccess);
    onWatchSuccess = nullptr;
    // Copied and cleared before the callback, since that may start another video, which uses the
    // same flag.
    bool rewarded = isRewarded;
    isRewarded = false;
    if (cb) cb(rewarded);
    SetCdAds(cdBetween);
    LoadRewarded();
    SetShowingAd(false);
}

void AdManager::OnRewardedDisplayFailed(const std::string&, const std::string&) {
    onFoodCountdownPause().Invoke(false);
    auto cb = std::move(onWatchSuccess);
    onWatchSuccess = nullptr;
    if (cb) cb(false);
    LoadRewarded();
    SetShowingAd(false);
}

// ---- banner, app-open, cooldown ----

void AdManager::OnBannerLoaded(const std::string&) { ShowBanner(); }
void AdManager::ShowBanner() { Sdk::Mediation().ShowBanner(bannerAdUnitId); }

void AdManager::ShowAppOpenAd() {
    if (gaManager && gaManager->CanShowAd()) {
        Log::Info("SHOW_OPEN_APP_ADS");
        gaManager->Show();
    }
}

void AdManager::SetCdAds(float seconds) {
    cd = seconds;
    Log::Info("cd ads:{}", seconds);
}

void AdManager::SetCdBetween(float seconds) {
    // Takes effect at the next close; a cooldown already running keeps its time.
    cdBetween = seconds;
    Log::Info("cd between ads:{}", seconds);
}
