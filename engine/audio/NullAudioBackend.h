#pragma once
#include "engine/audio/AudioBackend.h"

namespace engine {

/// Silence for headless runs and machines without a sound device: accepts every call and counts
/// them (tests read the counts).
class NullAudioBackend final : public AudioBackend {
public:
    const char* name() const override;
    void Start(int channel, const AudioClip& clip, float rate, bool loop, float volume) override;
    void Stop(int channel) override;
    void Pause(int channel, bool paused) override;
    void SetVolume(int channel, float volume) override;

    int starts = 0;
    int stops = 0;
    int pauses = 0;
    int volumes = 0;
};

} // namespace engine
