#pragma once
#include "engine/audio/AudioClip.h"

/// The effect call every system uses.
class SoundEx {
public:
    /// Sets the sound manager's speaker volume to `volume` ([0, 1]; it stays until the next call),
    /// then plays `audioClip` once on it. A null clip plays nothing.
    static void Play(const engine::AudioClipPtr& audioClip, float volume);
};
