#pragma once
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Behaviour.h"

#include <array>
#include <cstdint>

namespace engine {

/// Plays clips through the mixer. Volume and mute apply at once to what is playing; pitch and loop
/// apply from the next Play. Disabling or destroying the source stops it. Copies start silent.
class AudioSource : public Behaviour {
public:
    AudioSource() = default;
    AudioSource(const AudioSource& other);

    const AudioClipPtr& clip() const { return clip_; }
    void SetClip(AudioClipPtr clip) { clip_ = std::move(clip); }
    /// [0, 1].
    float volume() const { return volume_; }
    void SetVolume(float volume);
    /// Playback speed, [0.05, 4].
    float pitch() const { return pitch_; }
    void SetPitch(float pitch);
    bool loop() const { return loop_; }
    void SetLoop(bool loop) { loop_ = loop; }
    bool mute() const { return mute_; }
    void SetMute(bool mute);
    bool playOnAwake() const { return playOnAwake_; }
    void SetPlayOnAwake(bool play) { playOnAwake_ = play; }
    /// Music sources play on the single music channel; a second one replaces the first.
    AudioGroup outputGroup() const { return group_; }
    void SetOutputGroup(AudioGroup group) { group_ = group; }

    /// Starts `clip` from the beginning (restarts it when playing). Nothing without a clip.
    void Play();
    /// Stops the clip and every one-shot of this source.
    void Stop();
    void Pause();
    void UnPause();
    /// Plays `clip` once on its own channel at volume() times `volumeScale`, over whatever plays.
    /// A null clip plays nothing.
    void PlayOneShot(const AudioClipPtr& clip, float volumeScale = 1.0f);
    /// The clip or a one-shot is sounding (a paused clip is not).
    bool isPlaying() const;
    /// Seconds into the clip.
    float time() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    float Gain(float scale) const { return mute_ ? 0.0f : volume_ * scale; }

    static constexpr int kOneShots = 8;
    AudioClipPtr clip_;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    bool loop_ = false;
    bool mute_ = false;
    bool playOnAwake_ = false;
    AudioGroup group_ = AudioGroup::Effects;
    uint32_t voice_ = 0;
    std::array<uint32_t, kOneShots> shots_{};
    std::array<float, kOneShots> shotScale_{};
    int nextShot_ = 0;
};

} // namespace engine
