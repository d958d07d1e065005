/*
 * Separates the game from the mediation SDK: requests name an ad unit, and their outcomes come
 * back as events carrying that unit. An interstitial or rewarded video is loaded, checked for
 * readiness and shown, after which either the displayed and hidden events or the display-failed
 * event follows.
 */
#pragma once
#include "engine/core/Event.h"

#include <string>

namespace Nimbrel::Services {

/// The ad mediation SDK: banner, interstitial and rewarded units. Every notification is raised on
/// the main thread.
class IAdMediation {
public:
    virtual ~IAdMediation() = default;
    virtual void Initialize(const std::string& sdkKey) = 0;
    virtual bool isInitialized() const = 0;
    virtual void ShowMediationDebugger() = 0;

    virtual void LoadInterstitial(const std::string& unit) = 0;
    // In LocalAdMediation this holds from a filled load until a show takes the ad; a show refused
    // because another ad is on screen leaves it ready.
    virtual bool IsInterstitialReady(const std::string& unit) const = 0;
    virtual void ShowInterstitial(const std::string& unit) = 0;
    virtual void LoadRewardedAd(const std::string& unit) = 0;
    virtual bool IsRewardedAdReady(const std::string& unit) const = 0;
    // LocalAdMediation can raise the display-failed event before this returns, so callers should
    // set up their state first.
    virtual void ShowRewardedAd(const std::string& unit) = 0;
    /// Bottom-centre banner with a background colour (#RRGGBB).
    virtual void CreateBanner(const std::string& unit, const std::string& background) = 0;
    virtual void ShowBanner(const std::string& unit) = 0;
    virtual bool isBannerVisible() const = 0;

    engine::Event<> onInitialized;
    engine::Event<const std::string&> onInterstitialLoaded;
    engine::Event<const std::string&, const std::string&> onInterstitialLoadFailed; ///< unit, error
    engine::Event<const std::string&> onInterstitialDisplayed;
    engine::Event<const std::string&> onInterstitialHidden;
    engine::Event<const std::string&, const std::string&> onInterstitialDisplayFailed;
    engine::Event<const std::string&> onRewardedLoaded;
    engine::Event<const std::string&, const std::string&> onRewardedLoadFailed;
    engine::Event<const std::string&> onRewardedDisplayed;
    engine::Event<const std::string&> onRewardedHidden;
    engine::Event<const std::string&, const std::string&> onRewardedDisplayFailed;
    // LocalAdMediation raises this before onRewardedHidden, and only for a watched video.
    engine::Event<const std::string&> onRewardReceived;
    engine::Event<const std::string&> onBannerLoaded;
};

} // namespace Nimbrel::Services
