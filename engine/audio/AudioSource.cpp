/*
 * Lets a component play one main clip and several overlapping one-shots, holding mixer voice ids
 * instead of sound state of its own. Settings are kept here and passed along when a voice starts;
 * volume and mute are also pushed to running voices. Ids may outlive their voices, which is
 * harmless because the mixer ignores stale ones.
 */
#include "engine/audio/AudioSource.h"

#include "engine/core/Mathf.h"

namespace engine {

// The voice ids are left at 0, so stopping the copy can't silence the original.
AudioSource::AudioSource(const AudioSource& other)
    : Behaviour(other), clip_(other.clip_), volume_(other.volume_), pitch_(other.pitch_), loop_(other.loop_),
      mute_(other.mute_), playOnAwake_(other.playOnAwake_), group_(other.group_) {}

void AudioSource::SetVolume(float volume) {
    volume_ = Mathf::Clamp01(volume);
    AudioMixer::SetVolume(voice_, Gain(1.0f));
    for (int i = 0; i < kOneShots; ++i) AudioMixer::SetVolume(shots_[i], Gain(shotScale_[i]));
}

void AudioSource::SetPitch(float pitch) { pitch_ = Mathf::Clamp(pitch, 0.05f, 4.0f); }

void AudioSource::SetMute(bool mute) {
    mute_ = mute;
    // Sets the same volume again to push the new gain to the running voices.
    SetVolume(volume_);
}

void AudioSource::Play() {
    AudioMixer::Stop(voice_);
    voice_ = 0;
    if (!clip_) return;
    VoiceParams p;
    p.volume = Gain(1.0f);
    p.pitch = pitch_;
    p.loop = loop_;
    p.group = group_;
    voice_ = AudioMixer::Play(clip_, p);
}

void AudioSource::Stop() {
    AudioMixer::Stop(voice_);
    voice_ = 0;
    for (uint32_t& s : shots_) {
        AudioMixer::Stop(s);
        s = 0;
    }
}

void AudioSource::Pause() { AudioMixer::SetPaused(voice_, true); }
void AudioSource::UnPause() { AudioMixer::SetPaused(voice_, false); }

void AudioSource::PlayOneShot(const AudioClipPtr& clip, float volumeScale) {
    if (!clip) return;
    // The group stays at Effects, even when the source itself plays as music.
    VoiceParams p;
    float scale = Mathf::Clamp01(volumeScale);
    p.volume = Gain(scale);
    p.pitch = pitch_;
    // The oldest one-shot slot gives way; its sound keeps playing untracked.
    shots_[nextShot_] = AudioMixer::Play(clip, p);
    // Kept so that SetVolume can work out this shot's gain again.
    shotScale_[nextShot_] = scale;
    nextShot_ = (nextShot_ + 1) % kOneShots;
}

bool AudioSource::isPlaying() const {
    if (AudioMixer::IsPlaying(voice_)) return true;
    for (uint32_t s : shots_)
        if (AudioMixer::IsPlaying(s)) return true;
    return false;
}

float AudioSource::time() const { return AudioMixer::Time(voice_); }

void AudioSource::OnEnable() {
    if (playOnAwake_) Play();
}

void AudioSource::OnDisable() { Stop(); }

} // namespace engine
