#pragma once
#include "engine/audio/AudioClip.h"

namespace engine {

/// What actually makes sound. The mixer owns the channels and their timing; a backend only starts,
/// stops, pauses and sets the volume of a channel. Channel 0 is music, 1..32 effects.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual const char* name() const = 0;
    /// `clip` may not be made yet (`ready()` false): a backend never waits for it. `rate` is the playback speed (pitch times the clip's rate over the device's); volume in [0, 1].
    virtual void Start(int channel, const AudioClip& clip, float rate, bool loop, float volume) = 0;
    virtual void Stop(int channel) = 0;
    virtual void Pause(int channel, bool paused) = 0;
    virtual void SetVolume(int channel, float volume) = 0;
    /// Once a frame: a backend may start what it was waiting for (a clip still being made).
    virtual void Update() {}
    /// The process is about to end: fall silent for good and let the exit close the device, rather
    /// than wait for it to drain. Nothing may play after this.
    virtual void LeaveForExit() {}
};

} // namespace engine
