#pragma once
#include "services/IAppOpenService.h"

namespace Nimbrel::Services {

/// The second advertising SDK played locally, with the same settings as the local mediation.
class LocalAppOpenService : public IAppOpenService {
public:
    void LoadAppOpen(const std::string& unit, std::function<void(bool, const std::string&)> onLoaded) override;
    void ShowAppOpen() override;
    void LoadRewarded(const std::string& unit, std::function<void(bool, const std::string&)> onLoaded) override;
    bool isRewardedLoaded() const override { return rewardedLoaded_; }
    void ShowRewarded() override;

private:
    void Load(std::function<void(bool, const std::string&)> onLoaded, bool* flag);
    bool appOpenLoaded_ = false;
    bool rewardedLoaded_ = false;
};

} // namespace Nimbrel::Services
