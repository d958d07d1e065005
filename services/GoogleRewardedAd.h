/*
 * Declares the component behind the second rewarded video; its public fields hold the state of the
 * one show in progress, from Show until the close or failure event.
 */
#pragma once
#include "engine/core/Behaviour.h"

#include <functional>
#include <string>

namespace Nimbrel::Application::Manager {

class GoogleAdsManager;

/// The second source of rewarded videos, preferred once enough mediation videos have played.
class GoogleRewardedAd : public engine::Behaviour {
public:
    std::string adUnitId;
    bool rewardedLoaded = false;
    // May be empty: SetShowing then does nothing and shows still work.
    engine::Ref<GoogleAdsManager> gaManager;
    // Answers one show, then is cleared; true means the reward was earned.
    std::function<void(bool)> onRewarded;
    bool isReward = false;
    std::string placement;

    void Show(std::function<void(bool)> onSuccess, const std::string& placement);
    bool CanShowAd() const;
    void LoadAd();

protected:
    void Start() override;

private:
    engine::Routine AfterClose();
    void FinishClose();
    void OnOpening();
    void OnFailedToShow(const std::string& message);
    void OnClosed();
    void OnEarned(int amount, const std::string& type);
    void SetShowing(bool v);
    bool subscribed_ = false;
};

} // namespace Nimbrel::Application::Manager
