#pragma once
#include <string>

namespace Nimbrel::Services {

enum class ProgressionStatus { Start, Complete, Fail };
enum class AdAction { Show };
enum class AdType { Undefined, Interstitial, RewardedVideo };

/// The analytics SDK. Calls return at once; delivery happens on the SDK's own thread.
class IAnalytics {
public:
    virtual ~IAnalytics() = default;
    virtual void Initialize() = 0;
    virtual void ProgressionEvent(ProgressionStatus status, const std::string& name) = 0;
    virtual void AdEvent(AdAction action, AdType type, const std::string& network, const std::string& placement) = 0;
};

const char* ToString(ProgressionStatus s);
const char* ToString(AdType t);

} // namespace Nimbrel::Services
