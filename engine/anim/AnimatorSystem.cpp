#include "engine/anim/AnimatorSystem.h"

#include "engine/anim/Animator.h"
#include "engine/core/Time.h"

namespace engine {

AnimatorSystem& AnimatorSystem::Get() {
    // Never destroyed: components may outlive static destruction at exit.
    static AnimatorSystem* system = new AnimatorSystem();
    return *system;
}

void AnimatorSystem::Register(Animator* a) {
    Application::AddSystem(this);
    if (a->registryIndex >= 0) return;
    a->registryIndex = static_cast<int>(animators_.size());
    animators_.push_back(a);
}

void AnimatorSystem::Unregister(Animator* a) {
    int i = a->registryIndex;
    if (i < 0) return;
    animators_[static_cast<size_t>(i)] = animators_.back();
    animators_[static_cast<size_t>(i)]->registryIndex = i;
    animators_.pop_back();
    a->registryIndex = -1;
}

void AnimatorSystem::OnAfterRoutines() {
    // Event handlers may disable animators; walk a copy and skip the ones that left.
    scratch_.assign(animators_.begin(), animators_.end());
    for (Animator* a : scratch_) {
        if (a->registryIndex < 0) continue;
        a->Evaluate(a->updateMode() == Animator::UpdateMode::UnscaledTime ? Time::unscaledDeltaTime()
                                                                           : Time::deltaTime());
    }
}

} // namespace engine
