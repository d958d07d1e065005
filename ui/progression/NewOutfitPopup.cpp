/*
 * Previews an outfit on a stage and gives it to the player once a rewarded video pays. OfferNext
 * picks the outfit, Show stages it, and Claim plays the video whose callback unlocks, wears and
 * hides. The popup owns the preview model and destroys it before showing another, on hiding and on
 * its own destruction.
 */
#include "ui/progression/NewOutfitPopup.h"

#include "progression/OutfitManager.h"
#include "services/AdManager.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweening.h"

using namespace engine;
using Nimbrel::Application::Manager::OutfitManager;

void NewOutfitPopup::DestroyModel() {
    if (model_) Object::Destroy(model_.get());
    model_ = nullptr;
}

void NewOutfitPopup::OnDestroy() { DestroyModel(); }

void NewOutfitPopup::Show(const OutfitData* offered) {
    data = offered;
    DestroyModel();
    gameObject()->SetActive(true);
    if (stage) stage->SetActive(true);
    // A null offer still opens the popup and the stage, only with no model on it.
    if (!data) return;
    if (data->outfitObject && outfitTransform) {
        GameObject* m = Object::Instantiate(data->outfitObject, outfitTransform.get());
        m->SetLayerRecursively(kPreviewLayer);
        model_ = m;
        if (auto* a = m->GetComponentInChildren<Animator>()) a->SetTrigger("Outfit");
    } else {
        Log::Warning("NewOutfitPopup: outfit \"{}\" has no model to preview", data->name);
    }
    // Set back to 0.6 on each showing, so the growth to full size plays again.
    transform()->SetLocalScale(Vec3(0.6f));
    DOScale(transform(), Vec3(1.0f), 0.3f).SetEase(Ease::OutBack).SetUpdate(true).SetLink(gameObject());
}

void NewOutfitPopup::Claim() {
    AdManager* ads = AdManager::Instance();
    if (!ads || !ads->IsRewardedAdReady() || !data) return;
    Ref<NewOutfitPopup> self = this;
    // Kept apart from the popup, so the reward goes to the outfit on offer at the press, even if
    // data has changed or the popup is gone.
    const OutfitData* offered = data;
    ads->ShowReward(
        [self, offered](bool ok) {
            if (!ok) return;
            offered->Unlock();
            OutfitManager::Wear(*offered);
            if (self) self->Hide();
        },
        kPlacement);
}

void NewOutfitPopup::Hide() {
    DestroyModel();
    if (stage) stage->SetActive(false);
    gameObject()->SetActive(false);
}

bool NewOutfitPopup::OfferNext() {
    const OutfitData* next = OutfitManager::GetNextUnlockableOutfitData();
    if (!next) return false;
    Show(next);
    return true;
}
