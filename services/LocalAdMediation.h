#pragma once
#include "services/IAdMediation.h"

#include <set>

namespace Nimbrel::Services {

/// Mediation played locally: loads take ServiceSettings::loadSeconds (on the clock) and succeed
/// with the fill rate; shows go to the AdPresenter and fail with the failure rate.
class LocalAdMediation : public IAdMediation {
public:
    void Initialize(const std::string& sdkKey) override;
    bool isInitialized() const override { return initialized_; }
    void ShowMediationDebugger() override;
    void LoadInterstitial(const std::string& unit) override;
    bool IsInterstitialReady(const std::string& unit) const override { return loaded_.count("i:" + unit) > 0; }
    void ShowInterstitial(const std::string& unit) override;
    void LoadRewardedAd(const std::string& unit) override;
    bool IsRewardedAdReady(const std::string& unit) const override { return loaded_.count("r:" + unit) > 0; }
    void ShowRewardedAd(const std::string& unit) override;
    void CreateBanner(const std::string& unit, const std::string& background) override;
    void ShowBanner(const std::string& unit) override;
    bool isBannerVisible() const override { return bannerVisible_; }

private:
    void Load(const std::string& slot, const std::string& unit, bool rewarded);
    bool initialized_ = false;
    bool bannerVisible_ = false;
    std::set<std::string> loaded_;
};

} // namespace Nimbrel::Services
