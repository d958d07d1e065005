#pragma once
#include "engine/audio/AudioBackend.h"

#include <SDL_mixer.h>

#include <cstdint>
#include <vector>

namespace engine {

/// SDL2_mixer device: 33 channels (0 reserved for music). Clips are converted to the device format
/// at the playback rate on first use (pitch by resampling) and kept in a small cache.
class SdlMixerBackend final : public AudioBackend {
public:
    static constexpr int kChannels = 33;
    /// Null with a logged warning when no device opens.
    static SdlMixerBackend* Open();
    ~SdlMixerBackend() override;

    const char* name() const override;
    void Start(int channel, const AudioClip& clip, float rate, bool loop, float volume) override;
    void Stop(int channel) override;
    void Pause(int channel, bool paused) override;
    void SetVolume(int channel, float volume) override;
    void Update() override;
    void LeaveForExit() override;
    int deviceFrequency() const { return frequency_; }

private:
    SdlMixerBackend() = default;
    struct Converted {
        uint64_t clip = 0;
        int rateKey = 0;
        uint64_t lastUse = 0;
        std::vector<int16_t> pcm; // interleaved at the device's channel count
    };
    Converted& Convert(const AudioClip& clip, float rate);
    void Evict();
    void Begin(int channel, const AudioClip& clip, float rate, bool loop, float volume, int fadeMs);

    /// Music asked for before its clip was made; started with a fade-in once it is. The mixer's
    /// voice keeps the clip alive until it stops the channel, which drops this.
    struct Waiting {
        const AudioClip* clip = nullptr;
        float rate = 1.0f;
        bool loop = false;
        bool paused = false;
        float volume = 1.0f;
    };
    Waiting waiting_[kChannels];

    int frequency_ = 44100;
    bool leftForExit_ = false;
    int outChannels_ = 2;
    uint64_t useClock_ = 0;
    std::vector<Converted> cache_;
    Mix_Chunk chunks_[kChannels] = {};
    int playing_[kChannels]; // cache index per channel, -1 idle
};

} // namespace engine
