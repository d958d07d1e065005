#pragma once
#include "engine/audio/AudioClip.h"

#include <cstdint>

namespace engine {

class AudioBackend;

enum class AudioGroup { Effects, Music };

/// How a voice starts.
struct VoiceParams {
    float volume = 1.0f;
    /// Playback speed (1 = as recorded); clamped to [0.05, 4].
    float pitch = 1.0f;
    bool loop = false;
    AudioGroup group = AudioGroup::Effects;
};

/// The game's mixer: 32 effect channels and one music channel over a backend (SDL2_mixer when a
/// device opens, silence otherwise). It owns the channels' timing, so playing state and time read
/// the same with or without a device: a voice plays for its clip's length divided by its pitch,
/// counted in unscaled real time. A new voice on a full effects bank takes the oldest one's channel;
/// a new music voice replaces the old one.
///
/// Voices are ids (0 means none). An id goes stale when its voice ends or is replaced; calls with
/// a stale id do nothing.
class AudioMixer {
public:
    static constexpr int kEffectChannels = 32;

    /// Adds the mixer to the frame loop. `headless` (or a device that does not open) selects the
    /// silent backend. Idempotent; call again after Application::Shutdown. Returns true with a device.
    /// `deviceAfterFirstFrame`: the device opens at the end of the first frame (from 10 ms for a
    /// driver probe to far more for a sound server) and takes over what plays by then; a run that
    /// ends with its first frame never opens it. Returns false then.
    static bool Install(bool headless, bool deviceAfterFirstFrame = false);
    /// `processExit`: the process ends next, so the device is silenced and left for the exit to
    /// close (closing waits two buffers for the sound to drain, about 50 ms).
    static void Uninstall(bool processExit = false);
    static bool hasDevice();
    static const char* backendName();
    /// The installed backend (tests inspect the null one).
    static AudioBackend* backend();

    static uint32_t Play(const AudioClipPtr& clip, const VoiceParams& params);
    static void Stop(uint32_t voice);
    static void SetPaused(uint32_t voice, bool paused);
    static void SetVolume(uint32_t voice, float volume);
    static bool IsPlaying(uint32_t voice);
    /// Seconds into the clip (wraps for loops).
    static float Time(uint32_t voice);
    static int activeVoices();

    /// Group and master gains in [0, 1], applied on top of each voice's volume.
    static void SetGroupVolume(AudioGroup group, float volume);
    static float groupVolume(AudioGroup group);
    static void SetMasterVolume(float volume);
    static float masterVolume();
};

} // namespace engine
