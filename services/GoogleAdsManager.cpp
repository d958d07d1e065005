/*
 * Loads an app-open advertisement, keeps it until it is shown or too old, and shows it when the
 * game comes back from a pause. Awake counts the run, Init subscribes to the service and starts
 * the first load, and a dismissal or failed show loads a replacement. hasAd, loadTime and
 * isShowingAd help decide whether a show is allowed; AdManager also sets isShowingAd for its own
 * full-screen advertisements.
 */
#include "services/GoogleAdsManager.h"

#include "services/Sdk.h"
#include "services/ServiceSettings.h"

#include "engine/core/Log.h"
#include "engine/platform/Prefs.h"

using namespace engine;
using namespace Nimbrel::Services;

namespace Nimbrel::Application::Manager {

int GoogleAdsManager::PlayTime() { return Prefs::GetInt(PlayTimeKey, 0); }
void GoogleAdsManager::SetPlayTime(int v) { Prefs::SetInt(PlayTimeKey, v); }

void GoogleAdsManager::Awake() {
    SetPlayTime(PlayTime() + 1);
    adUnitId = ServiceSettings::Get().appOpenAdUnitId;
    if (!gameObject()->transform()->parent()) Object::DontDestroyOnLoad(gameObject());
}

void GoogleAdsManager::Init() {
    // A repeated Init loads again but does not add the handlers a second time.
    if (!subscribed_) {
        IAppOpenService& s = Sdk::AppOpen();
        s.onAppOpenPresented += Delegate<void()>::Bind(this, &GoogleAdsManager::OnPresented);
        s.onAppOpenDismissed += Delegate<void()>::Bind(this, &GoogleAdsManager::OnDismissed);
        s.onAppOpenFailedToPresent += Delegate<void(const std::string&)>::Bind(this, &GoogleAdsManager::OnFailedToPresent);
        s.onAppOpenImpression += Delegate<void()>::Bind(this, &GoogleAdsManager::OnImpression);
        s.onAppOpenPaid += Delegate<void(const std::string&, long long)>::Bind(this, &GoogleAdsManager::OnPaid);
        subscribed_ = true;
    }
    LoadAd();
}

void GoogleAdsManager::LoadAd() {
    // The answer may come after this component is destroyed, hence the Ref and the test on it.
    Ref<GoogleAdsManager> self = this;
    Sdk::AppOpen().LoadAppOpen(adUnitId, [self](bool ok, const std::string& error) {
        if (!self) return;
        if (!ok) {
            Log::Info("Failed to load the ad. (reason: {})", error);
            return;
        }
        self->hasAd = true;
        self->loadTime = utcNow();
    });
}

bool GoogleAdsManager::IsAdAvailable() const { return hasAd && utcNow() - loadTime < kMaxAdAge; }

// Awake has already counted this run, so PlayTime is 1 on the first one and app-open
// advertisements start with the second.
bool GoogleAdsManager::CanShowAd() const { return IsAdAvailable() && !isShowingAd && PlayTime() > 1; }

void GoogleAdsManager::Show() { Sdk::AppOpen().ShowAppOpen(); }

void GoogleAdsManager::OnApplicationPause(bool paused) {
    if (paused) {
        if (isShowingAd) isPauseByAds = true;
        return;
    }
    // A pause that began under an advertisement is remembered separately, because isShowingAd may
    // already be false on return. The flag is used up here, so the next return can show one.
    if (!CanShowAd() || isPauseByAds) {
        isPauseByAds = false;
        return;
    }
    Show();
}

void GoogleAdsManager::OnPresented() {
    Log::Info("Displayed app open ad");
    isShowingAd = true;
    Sdk::Analytics().AdEvent(AdAction::Show, AdType::Undefined, ServiceSettings::Get().appOpenNetwork, "loading");
}

void GoogleAdsManager::OnDismissed() {
    Log::Info("Closed app open ad");
    // Cleared before LoadAd, whose successful answer sets it again.
    hasAd = false;
    isShowingAd = false;
    LoadAd();
}

void GoogleAdsManager::OnFailedToPresent(const std::string& reason) {
    Log::Info("Failed to present the ad (reason: {})", reason);
    hasAd = false;
    LoadAd();
}

void GoogleAdsManager::OnImpression() { Log::Info("Recorded ad impression"); }

void GoogleAdsManager::OnPaid(const std::string& currency, long long value) {
    Log::Info("Received paid event. (currency: {}, value: {}", currency, value);
}

} // namespace Nimbrel::Application::Manager
