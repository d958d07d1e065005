#pragma once
#include "engine/core/Behaviour.h"

#include <functional>

namespace engine {
class Image;
}

/// The full-screen fade behind every scene change. Made on first use from "UI/Transition" and kept
/// across scene loads.
class Transition : public engine::Behaviour {
public:
    static constexpr const char* PrefabPath = "UI/Transition";
    engine::Ref<engine::Image> image;

    static Transition* Instance();
    /// Fades the full-screen image to `alpha` over `duration` seconds (in-out-quad); it blocks
    /// touches until the fade ends, then `onComplete` runs.
    static void DoFade(float alpha, float duration, std::function<void()> onComplete);
    /// Registers the template under PrefabPath.
    static void RegisterPrefab();

private:
    void Fade(float alpha, float duration, std::function<void()> onComplete);
    static inline engine::Ref<Transition> instance_;
};
