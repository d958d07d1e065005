#pragma once
#include "engine/anim/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

/// A cloak bone that swings back while its character runs.
class Cloak : public engine::Behaviour {
public:
    /// The character's animator; its bool "Run" picks the angle. Without one the cloak rests.
    engine::Ref<engine::Animator> character;
    float angleIdle = 0.0f; ///< degrees about the local z axis
    float angleRun = 0.0f;  ///< degrees about the local z axis

    /// Blend rate of the swing, per second.
    static constexpr float kBlendRate = 5.0f;

protected:
    void Update() override;
};
