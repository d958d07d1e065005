/*
 * Keeps a rewarded video in stock, shows it on request and tells the caller once whether the
 * reward was earned. Start subscribes to the service's events and requests the first video. Show
 * stores the caller's callback, and the events then lead to OnFailedToShow or to OnClosed and
 * FinishClose. Both endings answer the callback, clear the showing flag on gaManager and schedule
 * the next load.
 */
#include "services/GoogleRewardedAd.h"

#include "services/AdManager.h"
#include "services/GoogleAdsManager.h"
#include "services/Sdk.h"
#include "services/ServiceSettings.h"

#include "engine/core/Log.h"

using namespace engine;
using namespace Nimbrel::Services;

namespace Nimbrel::Application::Manager {

void GoogleRewardedAd::Start() {
    adUnitId = ServiceSettings::Get().secondRewardedAdUnitId;
    // Without the guard a second Start would bind the handlers again and each event would be
    // handled twice.
    if (!subscribed_) {
        IAppOpenService& s = Sdk::AppOpen();
        s.onRewardedOpening += Delegate<void()>::Bind(this, &GoogleRewardedAd::OnOpening);
        s.onRewardedFailedToShow += Delegate<void(const std::string&)>::Bind(this, &GoogleRewardedAd::OnFailedToShow);
        s.onRewardedClosed += Delegate<void()>::Bind(this, &GoogleRewardedAd::OnClosed);
        s.onRewardedEarned += Delegate<void(int, const std::string&)>::Bind(this, &GoogleRewardedAd::OnEarned);
        subscribed_ = true;
    }
    LoadAd();
}

void GoogleRewardedAd::SetShowing(bool v) {
    if (gaManager) gaManager->isShowingAd = v;
}

void GoogleRewardedAd::LoadAd() {
    Ref<GoogleRewardedAd> self = this;
    Sdk::AppOpen().LoadRewarded(adUnitId, [self](bool ok, const std::string& error) {
        if (!self) return;
        self->rewardedLoaded = ok;
        if (ok) {
            Log::Info("HandleRewardedAdLoaded event received");
        } else {
            Log::Info("HandleRewardedAdFailedToLoad event received with message: {}", error);
            // A failed retry schedules the next one, so attempts go on without limit until a load
            // succeeds.
            self->Invoke("LoadAd", [self] {
                if (self) self->LoadAd();
            }, 3.0f);
        }
    });
}

bool GoogleRewardedAd::CanShowAd() const { return rewardedLoaded && Sdk::AppOpen().isRewardedLoaded(); }

void GoogleRewardedAd::Show(std::function<void(bool)> onSuccess, const std::string& where) {
    // Dropped before the check, so a refused call leaves no older callback behind. The new one is
    // not called on refusal: ask CanShowAd first.
    onRewarded = nullptr;
    if (!CanShowAd()) return;
    placement = where;
    isReward = false;
    // All state is set before ShowRewarded, because LocalAppOpenService can raise the failure
    // event inside that call and OnFailedToShow then needs the callback.
    onRewarded = std::move(onSuccess);
    SetShowing(true);
    rewardedLoaded = false;
    Sdk::AppOpen().ShowRewarded();
}

void GoogleRewardedAd::OnOpening() { Log::Info("HandleRewardedAdOpening event received"); }

void GoogleRewardedAd::OnFailedToShow(const std::string& message) {
    Log::Info("HandleRewardedAdFailedToShow event received with message: {}", message);
    auto cb = std::move(onRewarded);
    onRewarded = nullptr;
    if (cb) cb(false);
    SetShowing(false);
    Invoke("LoadAd", [this] { LoadAd(); }, 3.0f);
}

void GoogleRewardedAd::OnClosed() {
    Log::Info("HandleRewardedAdClosed event received");
    // The 0.1-s settle needs this component running; without it the close is handled at once,
    // so the video's answer and the showing flag are never lost.
    if (isActiveAndEnabled()) StartCoroutine(AfterClose());
    else FinishClose();
}

Routine GoogleRewardedAd::AfterClose() {
    co_await WaitForSecondsRealtime(0.1f);
    FinishClose();
}

void GoogleRewardedAd::FinishClose() {
    if (AdManager* front = AdManager::Instance()) front->SetCdAds(front->cdBetween);
    Invoke("LoadAd", [this] { LoadAd(); }, 1.0f);
    // Moved out first, so the callback can store a new one without it being wiped here.
    auto cb = std::move(onRewarded);
    onRewarded = nullptr;
    if (isReward) {
        isReward = false;
        if (cb) cb(true);
        Sdk::Analytics().AdEvent(AdAction::Show, AdType::RewardedVideo, ServiceSettings::Get().secondRewardedNetwork,
                                 placement);
    } else if (cb) {
        cb(false);
    }
    SetShowing(false);
}

void GoogleRewardedAd::OnEarned(int amount, const std::string& type) {
    Log::Info("HandleRewardedAdRewarded event received for {} {}", amount, type);
    // Only remembered here; FinishClose gives the answer, so this event has to arrive before the
    // close is finished.
    isReward = true;
}

} // namespace Nimbrel::Application::Manager
