#pragma once
#include "engine/core/Application.h"

#include <vector>

namespace engine {

class Animator;

/// Evaluates every enabled Animator once a frame, after Update and the routines (before LateUpdate).
/// Joins the frame loop when the first Animator enables.
class AnimatorSystem : public EngineSystem {
public:
    static AnimatorSystem& Get();
    void Register(Animator* a);
    void Unregister(Animator* a);
    size_t count() const { return animators_.size(); }

    void OnAfterRoutines() override;

private:
    AnimatorSystem() = default;
    std::vector<Animator*> animators_;
    std::vector<Animator*> scratch_;
};

} // namespace engine
