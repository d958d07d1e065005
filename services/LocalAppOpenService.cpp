/*
 * Plays the second advertising SDK locally: a load draws its outcome against the fill rate, and a
 * show goes to the shared AdPresenter. Each format has a loaded flag that its load sets and its
 * show spends, so another show needs another load. Refusals are raised as events before the show
 * call returns.
 */
#include "services/LocalAppOpenService.h"

#include "services/AdPresenter.h"
#include "services/ServiceClock.h"
#include "services/ServiceSettings.h"

#include "engine/core/Random.h"

namespace Nimbrel::Services {

void LocalAppOpenService::Load(std::function<void(bool, const std::string&)> onLoaded, bool* flag) {
    // With a fill rate of 0.8, a draw of 0.5 fills and a draw of 0.8 does not.
    bool filled = engine::Random::value() < ServiceSettings::Get().fillRate;
    // The flag is a member of this service, which must therefore outlive the delivery. It is set
    // before the callback, so a callback that shows the ad at once finds it loaded.
    ServiceClock::Get().Submit(nullptr, [flag, filled, cb = std::move(onLoaded)] {
        *flag = filled;
        if (cb) cb(filled, filled ? "" : "no fill");
    });
}

void LocalAppOpenService::LoadAppOpen(const std::string&, std::function<void(bool, const std::string&)> onLoaded) {
    Load(std::move(onLoaded), &appOpenLoaded_);
}

void LocalAppOpenService::LoadRewarded(const std::string&, std::function<void(bool, const std::string&)> onLoaded) {
    Load(std::move(onLoaded), &rewardedLoaded_);
}

void LocalAppOpenService::ShowAppOpen() {
    if (AdPresenter::Current().isPresenting()) { // one advertisement at a time; this one stays loaded
        onAppOpenFailedToPresent.Invoke(kAnotherAdShowing);
        return;
    }
    if (!appOpenLoaded_) {
        onAppOpenFailedToPresent.Invoke("not loaded");
        return;
    }
    appOpenLoaded_ = false;
    onAppOpenPresented.Invoke();
    onAppOpenImpression.Invoke();
    // The value is in micros: 1200 is 0.0012 USD.
    onAppOpenPaid.Invoke("USD", 1200);
    AdPresenter::Current().Present(AdFormat::AppOpen, "app_open", 3.0f, [this](bool) { onAppOpenDismissed.Invoke(); });
}

void LocalAppOpenService::ShowRewarded() {
    if (AdPresenter::Current().isPresenting()) {
        onRewardedFailedToShow.Invoke(kAnotherAdShowing);
        return;
    }
    if (!rewardedLoaded_) {
        onRewardedFailedToShow.Invoke("not loaded");
        return;
    }
    if (engine::Random::value() < ServiceSettings::Get().failureRate) {
        // A simulated failure spends the video too, unlike the refusal while another ad is
        // showing.
        rewardedLoaded_ = false;
        onRewardedFailedToShow.Invoke("display failed");
        return;
    }
    rewardedLoaded_ = false;
    onRewardedOpening.Invoke();
    AdPresenter::Current().Present(AdFormat::Rewarded, "second_rewarded", ServiceSettings::Get().videoSeconds,
                                   [this](bool watched) {
                                       // Earned comes before closed, because GoogleRewardedAd
                                       // decides its answer when the close is handled.
                                       if (watched) onRewardedEarned.Invoke(1, "Reward");
                                       onRewardedClosed.Invoke();
                                   });
}

} // namespace Nimbrel::Services
