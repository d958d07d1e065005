#include "ui/Loading.h"

#include "services/AdManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"

#include <cmath>

using namespace engine;

namespace Nimbrel::Application::Screens {

void Loading::Awake() { Object::DontDestroyOnLoad(gameObject()); }

void Loading::Start() {
    // Here rather than on wake: an overlay made in code gets its flags after it woke.
    loadingTime = isFirstLoading ? 12.0f : 10.0f;
    isLoading = LoadingOnStart;
}

const char* Loading::TextAt(float t) {
    switch (static_cast<int>(std::floor(t)) % 3) {
    case 0: return "LOADING .";
    case 1: return "LOADING ..";
    default: return "LOADING ...";
    }
}

void Loading::Update() {
    if (!isLoading) return;
    // Counted in whole frames, so the 100th and the last frame do not depend on float rounding.
    ++frames_;
    time = static_cast<float>(frames_) * 0.1f;
    if (loadingText) loadingText->SetText(TextAt(time));
    if (!isShowFirst && isFirstLoading && frames_ >= kAdFrames) {
        isShowFirst = true;
        if (AdManager* ads = AdManager::Instance()) ads->ShowAppOpenAd();
    }
    if (frames_ >= static_cast<int>(std::lround(loadingTime * 10.0f))) {
        isLoading = false;
        Object::Destroy(gameObject());
    }
}

} // namespace Nimbrel::Application::Screens
