#pragma once
#include "engine/core/Behaviour.h"

/// On a hand-made level template: when the copy starts, its children become top-level scene
/// objects, so they move and die on their own as the generated ones do.
class LevelBase : public engine::Behaviour {
protected:
    void Start() override;
};
