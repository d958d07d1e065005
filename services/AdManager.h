#pragma once
#include "foundation/Singleton.h"

#include "engine/core/Event.h"

#include <functional>
#include <string>

namespace Nimbrel::Application::Manager {
class GoogleAdsManager;
class GoogleRewardedAd;
} // namespace Nimbrel::Application::Manager

/// The one front for every advertisement: banner, interstitials with a cooldown, rewarded videos
/// routed between mediation and the second source. Survives scene loads.
class AdManager : public Ostra::Common::Singleton<AdManager> {
public:
    std::string bannerAdUnitId;
    std::string adInterstitialUnitId;
    std::string adRewardUnitId;
    std::string sdkKey;
    /// Remaining interstitial cooldown, seconds; an interstitial shows only when it is <= 0.
    float cd = 0.0f;
    /// Cooldown started after every full-screen advertisement closes, seconds.
    float cdBetween = 30.0f;
    bool isTestUnit = false;
    static inline int mediationRewardTime = 0;
    static inline int currentMediationReward = 0;
    engine::Ref<Nimbrel::Application::Manager::GoogleAdsManager> gaManager;
    engine::Ref<Nimbrel::Application::Manager::GoogleRewardedAd> googleRewardedAd;
    int retryAttempt = 0;
    std::function<void()> onInterstitialClosed;
    bool isRewarded = false;
    std::function<void(bool)> onWatchSuccess;
    /// True while running inside an editor (never in this build; tests flip it).
    static inline bool isEditor = false;

    /// Raised with true when an interstitial or mediation rewarded video is displayed and with
    /// false when it is hidden or fails to display (the island's food countdown follows it).
    static engine::Event<bool>& onFoodCountdownPause();

    void InitSDK();
    void ShowInterstitial(const std::string& placement, std::function<void()> onClose);
    /// `onSuccess(true)` when the reward was earned, false when closed early or failed to show;
    /// not called at all when no video is ready.
    void ShowReward(std::function<void(bool)> onSuccess, const std::string& placement);
    bool IsRewardedAdReady() const;
    void ShowAppOpenAd();
    void SetCdAds(float seconds);
    void SetCdBetween(float seconds);
    void ShowBanner();

    /// Delay before retrying a failed interstitial load after `attempt` consecutive failures.
    static float RetryDelay(int attempt);

protected:
    void Awake() override;
    void Update() override;

private:
    void SetupInterstitial();
    void SetupBanner();
    void SetupRewarded();
    void ShowMediationReward(std::function<void(bool)> onSuccess, const std::string& placement);
    void LoadInterstitial();
    void LoadRewarded();
    // SDK notifications
    void OnInitialized();
    void OnInterstitialLoaded(const std::string& unit);
    void OnInterstitialLoadFailed(const std::string& unit, const std::string& error);
    void OnInterstitialHidden(const std::string& unit);
    void OnInterstitialDisplayFailed(const std::string& unit, const std::string& error);
    void OnRewardedLoaded(const std::string& unit);
    void OnRewardedLoadFailed(const std::string& unit, const std::string& error);
    void OnRewardReceived(const std::string& unit);
    void OnRewardedHidden(const std::string& unit);
    void OnRewardedDisplayFailed(const std::string& unit, const std::string& error);
    void OnBannerLoaded(const std::string& unit);
    void SetShowingAd(bool showing);
    std::string interstitialPlacement_;
    std::string rewardPlacement_;
};
