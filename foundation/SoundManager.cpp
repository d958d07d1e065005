/*
 * Plays one-shot effects and looping music on two audio sources, which Init adds when they are
 * unset. Mute choices live in the preferences and reach the sources at start and on change.
 * Starting music while some is playing fades the old clip out first, and the new one starts from
 * the fade's completion. The running fade, its ending and the volume to restore are shared, so a
 * later stop takes over from an earlier one.
 */
#include "foundation/SoundManager.h"

#include "engine/platform/Prefs.h"
#include "engine/tween/Tweening.h"

namespace Ostra::Common {

Ostra::Common::SoundTable* SoundManager::SoundTable() {
    if (!soundTable_) soundTable_ = SoundTable::Load();
    return soundTable_;
}

// A missing key reads as 0, so effects are audible until someone mutes them.
bool SoundManager::IsMuteSound() const { return engine::Prefs::GetInt(kSoundKey, 0) == 1; }

void SoundManager::SetIsMuteSound(bool mute) {
    engine::Prefs::SetInt(kSoundKey, mute ? 1 : 0);
    if (speaker) speaker->SetMute(mute);
}

bool SoundManager::IsMuteMusic() const { return engine::Prefs::GetInt(kMusicKey, 0) == 1; }

void SoundManager::SetIsMuteMusic(bool mute) {
    engine::Prefs::SetInt(kMusicKey, mute ? 1 : 0);
    if (music) music->SetMute(mute);
}

void SoundManager::PlayOneShot(const engine::AudioClipPtr& clip) {
    if (!clip || !speaker) return;
    speaker->PlayOneShot(clip);
}

void SoundManager::SetVolume(float value) {
    if (speaker) speaker->SetVolume(value);
}

void SoundManager::PlayMusic(const engine::AudioClipPtr& clip) {
    if (!music) return;
    if (music->isPlaying() || isFading()) {
        StopMusic([this, clip] {
            music->SetClip(clip);
            music->Play();
        });
        return;
    }
    music->SetClip(clip);
    music->Play();
}

void SoundManager::PlayMusic() {
    Ostra::Common::SoundTable* table = SoundTable();
    PlayMusic(table ? table->bg : nullptr);
}

void SoundManager::StopMusic() { StopMusic(nullptr); }

void SoundManager::StopMusic(std::function<void()> complete) {
    // With nothing to fade the callback runs at once, so a caller waiting on it is not left
    // hanging.
    if (!music) {
        if (complete) complete();
        return;
    }
    // A second stop during a fade keeps the volume remembered by the first and replaces its ending.
    if (!isFading()) fadeFrom_ = music->volume();
    fade_.Kill(false);
    onFaded_ = std::move(complete);
    // Unscaled: a paused game (time scale 0) must not leave the music half faded.
    fade_ = engine::DOFade(music.get(), 0.0f, kFadeSeconds).SetUpdate(true).OnComplete([this] { OnFadeEnd(); });
}

void SoundManager::OnFadeEnd() {
    if (!music) return;
    music->Stop();
    // The fade ended at volume 0, so without this the next clip would play unheard.
    music->SetVolume(fadeFrom_);
    // Moved out and cleared before the call, because the ending may itself request a stop that
    // stores a new callback.
    std::function<void()> done = std::move(onFaded_);
    onFaded_ = nullptr;
    if (done) done();
}

engine::AudioSource* SoundManager::EnsureSource(engine::Ref<engine::AudioSource>& source, engine::AudioGroup group) {
    if (!source) {
        source = gameObject()->AddComponent<engine::AudioSource>();
        source->SetOutputGroup(group);
    }
    return source.get();
}

void SoundManager::Init() {
    EnsureSource(speaker, engine::AudioGroup::Effects)->SetMute(IsMuteSound());
    engine::AudioSource* m = EnsureSource(music, engine::AudioGroup::Music);
    m->SetMute(IsMuteMusic());
    m->SetVolume(kMusicVolume);
    m->SetLoop(true);
    PlayMusic();
}

void SoundManager::Awake() { Init(); }

void SoundManager::OnDestroy() {
    // The fade's completion captures this object, so it must not outlive the manager.
    fade_.Kill(false);
    onFaded_ = nullptr;
}

} // namespace Ostra::Common
