/*
 * Offers a caged animal for a rewarded video. Show stores the caller's callback and opens the
 * panel; claiming answers with the video's result, ignoring answers false.
 */
#include "collection/RescuePetPanel.h"

#include "collection/AnimalData.h"

#include "foundation/UIAnimation.h"
#include "services/AdManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

using namespace engine;

void RescuePetPanel::Start() {
    if (wired_) return;
    wired_ = true;
    if (claim) claim->onClick.AddListener(Delegate<void()>::Bind(this, &RescuePetPanel::OnClaimClicked));
    if (ignore) ignore->onClick.AddListener(Delegate<void()>::Bind(this, &RescuePetPanel::OnIgnoreClicked));
}

void RescuePetPanel::Show(std::function<void(bool)> claimCallback, AnimalData* animalData) {
    onClaim = std::move(claimCallback);
    if (image && animalData) image->SetSprite(animalData->Sprite());
    if (uiAnimation) uiAnimation->Show();
    else gameObject()->SetActive(true);
}

void RescuePetPanel::Hide() {
    if (uiAnimation) uiAnimation->Hide();
    else gameObject()->SetActive(false);
}

void RescuePetPanel::OnClaimClicked() {
    AdManager* ads = AdManager::Instance();
    if (!ads || !ads->IsRewardedAdReady()) return;
    // The video's answer comes through a callback, by which time the panel may be gone; the Ref
    // lets the lambda notice that and drop the answer.
    Ref<RescuePetPanel> self = this;
    ads->ShowReward(
        [self](bool watched) {
            if (!self) return;
            // Taken out first: the answer may open another offer through Show.
            std::function<void(bool)> answer = std::move(self->onClaim);
            // A moved-from std::function has an unspecified state, so it is emptied explicitly.
            self->onClaim = nullptr;
            // The result is passed on unchanged, and the panel hides whether it is true or false.
            if (answer) answer(watched);
            self->Hide();
        },
        kPlacement);
}

void RescuePetPanel::OnIgnoreClicked() {
    if (onClaim) onClaim(false);
}
