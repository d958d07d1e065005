/*
 * Hands one random clip to the shared SoundManager at start; an empty list logs a warning and
 * plays nothing.
 */
#include "foundation/BackgroundMusic.h"

#include "foundation/Math.h"
#include "foundation/SoundManager.h"

void BackgroundMusic::Start() {
    if (audioClip.empty()) {
        engine::Log::Warning("BackgroundMusic on \"{}\" has no clips", gameObject()->name());
        return;
    }
    if (auto* manager = Ostra::Common::SoundManager::Instance()) manager->PlayMusic(Ostra::Common::Utils::GetRandom(audioClip));
}
