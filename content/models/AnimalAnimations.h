#pragma once
#include <memory>

namespace engine {
class AnimatorController;
} // namespace engine

namespace content {

/// The animals' clips (idle, run, dance) and controller, made once per run: a "Move" state blends
/// idle (Velocity 0) to run (Velocity 1); the "Dance" trigger dances until Velocity rises again.
class AnimalAnimations {
public:
    static const std::shared_ptr<engine::AnimatorController>& Controller();
};

} // namespace content
