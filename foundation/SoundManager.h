#pragma once
#include "foundation/Singleton.h"
#include "foundation/SoundTable.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"

#include <functional>

namespace Ostra::Common {

/// Effects on one source (`speaker`), music on a second, looping one (`music`). The mute choices
/// live in the prefs ("sound", "music": 1 = muted) and apply to the sources at once.
class SoundManager : public Singleton<SoundManager> {
public:
    static constexpr const char* kSoundKey = "sound";
    static constexpr const char* kMusicKey = "music";
    /// Seconds of the music fade-out before a switch or a stop.
    static constexpr float kFadeSeconds = 0.5f;
    /// Music volume set when the manager wakes, [0, 1].
    static constexpr float kMusicVolume = 0.5f;

    engine::Ref<engine::AudioSource> speaker; ///< effects; made on wake when unset
    engine::Ref<engine::AudioSource> music;   ///< music; made on wake when unset

    /// The clip table; loaded from "Sound Table" when unset. May be null when the asset is missing.
    Ostra::Common::SoundTable* SoundTable();
    void SetSoundTable(Ostra::Common::SoundTable* table) { soundTable_ = table; }

    bool IsMuteSound() const;
    void SetIsMuteSound(bool mute);
    bool IsMuteMusic() const;
    void SetIsMuteMusic(bool mute);

    /// Plays `clip` once on `speaker`; a null clip plays nothing.
    void PlayOneShot(const engine::AudioClipPtr& clip);
    /// `speaker` volume, [0, 1].
    void SetVolume(float value);
    /// Switches the music: a playing one fades out first, else `clip` starts at once.
    void PlayMusic(const engine::AudioClipPtr& clip);
    /// The table's `bg`.
    void PlayMusic();
    /// Fades the music out over kFadeSeconds, stops it and restores its volume, then `complete`.
    void StopMusic();
    void StopMusic(std::function<void()> complete);
    /// Runs the wake step again.
    void Init();

    /// A fade-out is under way.
    bool isFading() const { return fade_.IsActive(); }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::AudioSource* EnsureSource(engine::Ref<engine::AudioSource>& source, engine::AudioGroup group);
    void OnFadeEnd();

    Ostra::Common::SoundTable* soundTable_ = nullptr;
    engine::Tween fade_;
    float fadeFrom_ = kMusicVolume; ///< volume before the fade began, restored after it
    std::function<void()> onFaded_;
};

} // namespace Ostra::Common
