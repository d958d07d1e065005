/*
 * Counts ticks while loading is on, cycles the dots from that count and destroys its own object at
 * the limit set in Start.
 */
#include "ui/Loading.h"

#include "services/AdManager.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"

#include <algorithm>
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
    // A time of 4.7 floors to 4, and 4 mod 3 is 1: two dots.
    switch (static_cast<int>(std::floor(t)) % 3) {
    case 0: return "LOADING .";
    case 1: return "LOADING ..";
    default: return "LOADING ...";
    }
}

void Loading::Update() {
    if (!isLoading) return;
    // In a window, a frame of 0.5 s is cut to 0.25 s and adds 15 ticks.
    ticks_ += engine::Application::isDeterministic()
                  ? 1.0f
                  : std::min(Time::unscaledDeltaTime(), kLongestFrameSeconds) * kTicksPerSecond;
    time = ticks_ * 0.1f;
    if (loadingText) loadingText->SetText(TextAt(time));
    if (!isShowFirst && isFirstLoading && ticks_ >= static_cast<float>(kAdFrames)) {
        isShowFirst = true;
        if (AdManager* ads = AdManager::Instance()) ads->ShowAppOpenAd();
    }
    // 12 units end at 120 ticks, 20 after the advertisement request; 10 units end at 100.
    if (ticks_ >= static_cast<float>(std::lround(loadingTime * 10.0f))) {
        isLoading = false;
        Object::Destroy(gameObject());
    }
}

} // namespace Nimbrel::Application::Screens
