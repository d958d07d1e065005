#pragma once
#include "engine/core/Behaviour.h"

/// The level-up screen's camera: glides between the hero's and the pet's stations.
class CameraLevelUp : public engine::Behaviour {
public:
    /// World positions of the two stations.
    engine::Vec3 characterPos{0.0f};
    engine::Vec3 petPos{0.0f};

    void ChangeCamToPet() { MoveTo(petPos); }
    void ChangeCamToCharacter() { MoveTo(characterPos); }

private:
    void MoveTo(const engine::Vec3& station);
};
