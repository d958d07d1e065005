#pragma once
#include "engine/core/Event.h"

#include <string>

namespace Nimbrel::Services {

/// The second advertising SDK: app-open advertisements and a second source of rewarded videos.
/// Notifications are raised on the main thread.
class IAppOpenService {
public:
    virtual ~IAppOpenService() = default;
    /// Portrait app-open request; `onLoaded(ok, error)`.
    virtual void LoadAppOpen(const std::string& unit, std::function<void(bool, const std::string&)> onLoaded) = 0;
    virtual void ShowAppOpen() = 0;
    virtual void LoadRewarded(const std::string& unit, std::function<void(bool, const std::string&)> onLoaded) = 0;
    virtual bool isRewardedLoaded() const = 0;
    virtual void ShowRewarded() = 0;

    engine::Event<> onAppOpenPresented;
    engine::Event<> onAppOpenDismissed;
    engine::Event<const std::string&> onAppOpenFailedToPresent;
    engine::Event<> onAppOpenImpression;
    engine::Event<const std::string&, long long> onAppOpenPaid; ///< currency, value in micros
    engine::Event<> onRewardedOpening;
    engine::Event<const std::string&> onRewardedFailedToShow;
    engine::Event<> onRewardedClosed;
    engine::Event<int, const std::string&> onRewardedEarned; ///< amount, reward type
};

} // namespace Nimbrel::Services
