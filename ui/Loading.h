#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Text;
}

namespace Nimbrel::Application::Screens {

/// The loading overlay: survives scene loads, animates "LOADING ." / ".." / "..." and removes
/// itself after a fixed number of frames; the run's first one asks for the app-open advertisement
/// ("loading") after its first 100 frames.
class Loading : public engine::Behaviour {
public:
    static constexpr const char* kPrefabPath = "UI/Loading";

    engine::Ref<engine::Text> loadingText;
    /// A per-frame step of 0.1, not seconds: 10 units are 100 frames.
    float time = 0.0f;
    bool isLoading = false;
    bool LoadingOnStart = true;
    bool isFirstLoading = false;
    bool isShowFirst = false;
    float loadingTime = 10.0f;

    /// Frames of loading before the first overlay asks for the app-open advertisement.
    static constexpr int kAdFrames = 100;

    void StartLoading() { isLoading = true; }
    /// "LOADING ." for n = 0, ".." for 1, "..." for 2 (n = whole part of `time` mod 3).
    static const char* TextAt(float time);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    int frames_ = 0;
};

} // namespace Nimbrel::Application::Screens
