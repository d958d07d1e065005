#pragma once
#include "engine/core/Behaviour.h"

#include <functional>

/// Callbacks after a delay in game (scaled) time.
class MonoEx {
public:
    /// Runs `onComplete` after `cd` seconds on a routine of `component`; nothing when the component
    /// is not active and enabled. The wait stops with its component.
    static void WaitForSec(engine::Behaviour* component, float cd, std::function<void()> onComplete);
    /// Runs `onComplete` after `cd` seconds, independent of any component.
    static void WaitForSec(float cd, std::function<void()> onComplete);
    static engine::Routine Wait(float cd, std::function<void()> onComplete);
};
