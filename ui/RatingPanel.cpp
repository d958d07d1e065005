/*
 * Lights as many stars as were chosen, and opens the store page only for a choice of five.
 */
#include "ui/RatingPanel.h"

#include "services/ServiceSettings.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/Url.h"

#include <algorithm>

using namespace engine;

void RatingPanel::Start() { Choose(5); }

void RatingPanel::Choose(int index) {
    // Stored before the holder is checked, so Rate works even without star slots. Choose(3) lights
    // slots 0 to 2 and hides the rest; 0 hides them all.
    currentStar = std::clamp(index, 0, 5);
    if (!starHolder) return;
    for (int i = 0; i < starHolder->childCount(); ++i) {
        Transform* slot = starHolder->GetChild(i);
        if (slot && slot->childCount() > 0) slot->GetChild(0)->gameObject()->SetActive(i < currentStar);
    }
}

std::string RatingPanel::StoreUrl() {
    return "https://play.google.com/store/apps/details?id=" + Nimbrel::Services::ServiceSettings::Get().storePageId;
}

void RatingPanel::Rate() {
    // With fewer stars the panel stays open and nothing is saved.
    if (currentStar != 5) return;
    OpenURL(StoreUrl());
    Prefs::SetInt(kRateKey, 1);
    gameObject()->SetActive(false);
}
