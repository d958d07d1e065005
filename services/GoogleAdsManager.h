#pragma once
#include "engine/core/Behaviour.h"

#include <chrono>
#include <functional>
#include <string>

namespace Nimbrel::Application::Manager {

/// App-open advertisements: on the first load and when the application returns from the
/// background, never during the first launch, never one loaded more than 4 hours ago.
class GoogleAdsManager : public engine::Behaviour {
public:
    static constexpr const char* PlayTimeKey = "Count_Of_Play_Time";
    static constexpr std::chrono::hours kMaxAdAge{4};

    bool hasAd = false;
    /// Some full-screen advertisement of any kind is on screen.
    bool isShowingAd = false;
    bool isPauseByAds = false;
    std::chrono::system_clock::time_point loadTime{};
    std::string adUnitId;

    /// Launches counted so far (incremented when this component wakes).
    static int PlayTime();
    static void SetPlayTime(int v);
    /// UTC clock; tests move it.
    static inline std::function<std::chrono::system_clock::time_point()> utcNow = [] {
        return std::chrono::system_clock::now();
    };

    void Init();
    void LoadAd();
    bool IsAdAvailable() const;
    bool CanShowAd() const;
    void Show();

    void OnApplicationPause(bool paused) override;

protected:
    void Awake() override;

private:
    void OnPresented();
    void OnDismissed();
    void OnFailedToPresent(const std::string& reason);
    void OnImpression();
    void OnPaid(const std::string& currency, long long value);
    bool subscribed_ = false;
};

} // namespace Nimbrel::Application::Manager
