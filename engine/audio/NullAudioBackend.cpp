/*
 * Makes no sound and counts the calls, ignoring their arguments, so the mixer needs no special
 * case for silence.
 */
#include "engine/audio/NullAudioBackend.h"

namespace engine {

const char* NullAudioBackend::name() const { return "null"; }
void NullAudioBackend::Start(int, const AudioClip&, float, bool, float) { ++starts; }
void NullAudioBackend::Stop(int) { ++stops; }
void NullAudioBackend::Pause(int, bool) { ++pauses; }
void NullAudioBackend::SetVolume(int, float) { ++volumes; }

} // namespace engine
