#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Text;
}

namespace Nimbrel::Application::Screens {

/// The loading overlay: survives scene loads, animates "LOADING ." / ".." / "..." and removes
/// itself after a fixed time; the run's first one asks for the app-open advertisement ("loading")
/// after its first 100 ticks. A tick is a 60 Hz frame: deterministic runs (headless, recorded,
/// replayed) count one per frame, so their frames never depend on the machine; a player's window
/// counts its real time, so a slow page (software WebGL draws a few frames a second) shows the card
/// for the same 1.7 s as a fast one.
class Loading : public engine::Behaviour {
public:
    static constexpr const char* kPrefabPath = "UI/Loading";

    engine::Ref<engine::Text> loadingText;
    /// Ticks / 10: 10 units are 100 ticks (1.7 s).
    float time = 0.0f;
    bool isLoading = false;
    bool LoadingOnStart = true;
    bool isFirstLoading = false;
    bool isShowFirst = false;
    float loadingTime = 10.0f;

    /// Ticks of loading before the first overlay asks for the app-open advertisement.
    static constexpr int kAdFrames = 100;
    /// Ticks a second in a player's window.
    static constexpr float kTicksPerSecond = 60.0f;
    /// The most one window frame counts (a frame that stalled on loading does not eat the card).
    static constexpr float kLongestFrameSeconds = 0.25f;

    void StartLoading() { isLoading = true; }
    /// "LOADING ." for n = 0, ".." for 1, "..." for 2 (n = whole part of `time` mod 3).
    static const char* TextAt(float time);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    /// Whole ticks stay exact in a float, so deterministic runs end on the same frame everywhere.
    float ticks_ = 0.0f;
};

} // namespace Nimbrel::Application::Screens
