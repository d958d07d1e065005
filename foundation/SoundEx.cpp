/*
 * Plays an effect through the shared sound manager, doing nothing when no manager is available.
 */
#include "foundation/SoundEx.h"

#include "foundation/SoundManager.h"

void SoundEx::Play(const engine::AudioClipPtr& audioClip, float volume) {
    Ostra::Common::SoundManager* manager = Ostra::Common::SoundManager::Instance();
    if (!manager) return;
    manager->SetVolume(volume);
    manager->PlayOneShot(audioClip);
}
