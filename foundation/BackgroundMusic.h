#pragma once
#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"

#include <vector>

/// A scene's own music: one of `audioClip`, picked at random when it starts, cross-fades in.
class BackgroundMusic : public engine::Behaviour {
public:
    std::vector<engine::AudioClipPtr> audioClip;

protected:
    void Start() override;
};
