#include "services/LocalAdMediation.h"

#include "services/AdPresenter.h"
#include "services/ServiceClock.h"
#include "services/ServiceSettings.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"


namespace Nimbrel::Services {

namespace {
// Simulated network latency (windowed runs that need not replay only): the answer waits on the
// clock rather than a sleeping thread, since the browser build has no worker and a sleep there
// would freeze the page. Runs that replay get theirs through Submit's frame-counted delivery.
void Answer(std::function<void()> done) {
    const float s = engine::Application::isDeterministic() ? 0.0f : ServiceSettings::Get().loadSeconds;
    if (s > 0) ServiceClock::Get().After(s, std::move(done));
    else ServiceClock::Get().Submit(nullptr, std::move(done));
}
} // namespace

void LocalAdMediation::Initialize(const std::string& sdkKey) {
    if (sdkKey.empty()) engine::Log::Warning("ad mediation: started without an SDK key");
    Answer([this] {
        initialized_ = true;
        onInitialized.Invoke();
    });
}

void LocalAdMediation::ShowMediationDebugger() { engine::Log::Info("ad mediation: debugger requested (local provider)"); }

void LocalAdMediation::Load(const std::string& slot, const std::string& unit, bool rewarded) {
    // The outcome is drawn on the main thread so seeded runs replay.
    bool filled = engine::Random::value() < ServiceSettings::Get().fillRate;
    Answer([this, slot, unit, rewarded, filled] {
        if (filled) {
            loaded_.insert(slot);
            (rewarded ? onRewardedLoaded : onInterstitialLoaded).Invoke(unit);
        } else {
            (rewarded ? onRewardedLoadFailed : onInterstitialLoadFailed).Invoke(unit, "no fill");
        }
    });
}

void LocalAdMediation::LoadInterstitial(const std::string& unit) { Load("i:" + unit, unit, false); }
void LocalAdMediation::LoadRewardedAd(const std::string& unit) { Load("r:" + unit, unit, true); }

void LocalAdMediation::ShowInterstitial(const std::string& unit) {
    if (AdPresenter::Current().isPresenting()) { // one advertisement at a time; this one stays loaded
        onInterstitialDisplayFailed.Invoke(unit, kAnotherAdShowing);
        return;
    }
    if (!loaded_.erase("i:" + unit)) {
        onInterstitialDisplayFailed.Invoke(unit, "not loaded");
        return;
    }
    if (engine::Random::value() < ServiceSettings::Get().failureRate) {
        onInterstitialDisplayFailed.Invoke(unit, "display failed");
        return;
    }
    onInterstitialDisplayed.Invoke(unit);
    AdPresenter::Current().Present(AdFormat::Interstitial, unit, ServiceSettings::Get().videoSeconds,
                                   [this, unit](bool) { onInterstitialHidden.Invoke(unit); });
}

void LocalAdMediation::ShowRewardedAd(const std::string& unit) {
    if (AdPresenter::Current().isPresenting()) { // one advertisement at a time; this one stays loaded
        onRewardedDisplayFailed.Invoke(unit, kAnotherAdShowing);
        return;
    }
    if (!loaded_.erase("r:" + unit)) {
        onRewardedDisplayFailed.Invoke(unit, "not loaded");
        return;
    }
    if (engine::Random::value() < ServiceSettings::Get().failureRate) {
        onRewardedDisplayFailed.Invoke(unit, "display failed");
        return;
    }
    onRewardedDisplayed.Invoke(unit);
    AdPresenter::Current().Present(AdFormat::Rewarded, unit, ServiceSettings::Get().videoSeconds,
                                   [this, unit](bool watched) {
                                       if (watched) onRewardReceived.Invoke(unit);
                                       onRewardedHidden.Invoke(unit);
                                   });
}

void LocalAdMediation::CreateBanner(const std::string& unit, const std::string&) {
    Answer([this, unit] { onBannerLoaded.Invoke(unit); });
}

void LocalAdMediation::ShowBanner(const std::string&) { bannerVisible_ = true; }

} // namespace Nimbrel::Services
