/*
 * Keeps a fixed bank of voices and decides from the clock alone when each one plays, ends or is
 * replaced, while a backend makes the sound. Play fills a voice, starts it on the backend and
 * returns an id that the other calls resolve back to that voice. The end-of-frame system opens a
 * postponed device, lets the backend catch up and frees the voices whose time has run out. The
 * state is one global without a lock, and Install must come before Play for anything to be heard.
 */
#include "engine/audio/AudioMixer.h"

#include "engine/audio/NullAudioBackend.h"
#include "engine/audio/SdlMixerBackend.h"
#include "engine/audio/Synth.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace engine {

namespace {

// Channel 0 is the music channel, so the effects occupy 1 to 32.
constexpr int kChannels = AudioMixer::kEffectChannels + 1;
constexpr int kMusicChannel = 0;

struct Voice {
    AudioClipPtr clip;
    uint32_t generation = 0;
    bool active = false;
    bool paused = false;
    bool loop = false;
    AudioGroup group = AudioGroup::Effects;
    float volume = 1.0f;
    float rate = 1.0f;
    // Seconds of real time. Resuming moves start forward by the length of the pause, so it isn't
    // always the moment Play was called.
    double start = 0.0;
    double pausedAt = 0.0;
};

struct State {
    std::unique_ptr<AudioBackend> backend;
    bool device = false;
    /// The device opens at the end of the first frame (the silent backend stands in until then).
    bool devicePending = false;
    Voice voices[kChannels];
    float groups[2] = {1.0f, 1.0f};
    float master = 1.0f;
} S;

double Now() { return Time::realtimeSinceStartup(); }

// The low 8 bits hold the channel plus one, which keeps an id from ever being 0; the generation
// sits above them. Channel 3 in generation 5 gives 5 * 256 + 4 = 1284.
uint32_t MakeId(int channel, uint32_t generation) { return (generation << 8) | static_cast<uint32_t>(channel + 1); }

// Undoes MakeId: 1284 gives channel 4 - 1 = 3 and generation 5. A voice that was freed or reused
// since fails the last check and yields null, which is how stale ids come to do nothing.
Voice* Resolve(uint32_t id) {
    int channel = static_cast<int>(id & 0xFFu) - 1;
    if (id == 0 || channel < 0 || channel >= kChannels) return nullptr;
    Voice& v = S.voices[channel];
    return v.active && v.generation == (id >> 8) ? &v : nullptr;
}

int ChannelOf(const Voice& v) { return static_cast<int>(&v - S.voices); }

// Position in clip seconds, not wrapped for loops. At rate 1.5 a 3 second clip is over after 2
// real seconds. A paused voice is measured up to pausedAt, so its position stands still.
float Elapsed(const Voice& v) {
    double end = v.paused ? v.pausedAt : Now();
    return static_cast<float>(std::max(0.0, end - v.start)) * v.rate;
}

bool Finished(const Voice& v) { return !v.loop && Elapsed(v) >= v.clip->length(); }

float Gain(const Voice& v) { return v.volume * S.groups[static_cast<int>(v.group)] * S.master; }

// Stops the backend before dropping the clip, because the backend may still hold a plain reference
// to it. The generation stays as it is; the next Play on this channel advances it.
void Release(Voice& v) {
    if (!v.active) return;
    if (S.backend) S.backend->Stop(ChannelOf(v));
    v.active = false;
    v.clip.reset();
}

void RefreshGains() {
    for (Voice& v : S.voices)
        if (v.active && S.backend) S.backend->SetVolume(ChannelOf(v), Gain(v));
}

// Gives the first free effects channel, or the one with the earliest start when the bank is full.
// The caller must release the voice it gets, as it may still be active.
int PickChannel(AudioGroup group) {
    if (group == AudioGroup::Music) return kMusicChannel;
    int oldest = 1;
    for (int c = 1; c < kChannels; ++c) {
        if (!S.voices[c].active) return c;
        if (S.voices[c].start < S.voices[oldest].start) oldest = c;
    }
    return oldest;
}

/// Opens the device and hands it the voices the silent backend held (they start from their
/// beginning: a frame or so late). The sounds are made once a device plays them.
void OpenDeferredDevice() {
    // Cleared before anything can fail, so the device is tried once and the silent backend stays
    // if it does not open.
    S.devicePending = false;
    const int last = Application::def().maxFrames;
    // A negative maxFrames means the frame count is not checked.
    if (Application::isQuitting() || (last >= 0 && Time::frameCount() >= last)) return; // nothing to hear
    SdlMixerBackend* device = SdlMixerBackend::Open();
    if (!device) return;
    S.backend.reset(device);
    S.device = true;
    for (Voice& v : S.voices) {
        if (!v.active) continue;
        const int channel = ChannelOf(v);
        device->Start(channel, *v.clip, v.rate, v.loop, Gain(v));
        // Start begins unpaused, so a paused voice has to be paused again on the new backend.
        if (v.paused) device->Pause(channel, true);
    }
    Synth::BuildAll();
}

class MixerSystem final : public EngineSystem {
public:
    void OnEndOfFrame() override {
        if (S.devicePending) OpenDeferredDevice();
        if (S.backend) S.backend->Update();
        // A paused voice is kept even when its time is up, so its id stays valid until it is
        // resumed, stopped or replaced.
        for (Voice& v : S.voices)
            if (v.active && !v.paused && Finished(v)) Release(v);
    }
};
MixerSystem g_system;

} // namespace

bool AudioMixer::Install(bool headless, bool deviceAfterFirstFrame) {
    // Starting from a clean state makes a repeated call harmless: old voices are released and the
    // gains return to 1.
    Uninstall();
    S.devicePending = !headless && deviceAfterFirstFrame;
    SdlMixerBackend* device = headless || S.devicePending ? nullptr : SdlMixerBackend::Open();
    S.device = device != nullptr;
    if (device) S.backend.reset(device);
    else S.backend = std::make_unique<NullAudioBackend>();
    Application::AddSystem(&g_system);
    return S.device;
}

void AudioMixer::Uninstall(bool processExit) {
    Synth::StopBackground();
    Application::RemoveSystem(&g_system);
    // Voices go while the backend still exists, since releasing them stops its channels.
    for (Voice& v : S.voices) Release(v);
    if (processExit && S.backend) S.backend->LeaveForExit();
    S.devicePending = false;
    S.backend.reset();
    S.device = false;
    S.groups[0] = S.groups[1] = 1.0f;
    S.master = 1.0f;
}

bool AudioMixer::hasDevice() { return S.device; }
const char* AudioMixer::backendName() { return S.backend ? S.backend->name() : "none"; }
AudioBackend* AudioMixer::backend() { return S.backend.get(); }

uint32_t AudioMixer::Play(const AudioClipPtr& clip, const VoiceParams& params) {
    if (!clip) return 0;
    if (!S.backend) {
        Log::Warning("AudioMixer::Play(\"{}\") before Install", clip->name());
        return 0;
    }
    int c = PickChannel(params.group);
    Voice& v = S.voices[c];
    Release(v);
    v.clip = clip;
    v.active = true;
    v.paused = false;
    v.loop = params.loop;
    v.group = params.group;
    v.volume = std::clamp(params.volume, 0.0f, 1.0f);
    v.rate = std::clamp(params.pitch, 0.05f, 4.0f);
    v.start = Now();
    ++v.generation;
    // Keeps the generation within the 24 bits the id has for it. After 16777215 it wraps to 0.
    v.generation &= 0xFFFFFFu;
    S.backend->Start(c, *clip, v.rate, v.loop, Gain(v));
    return MakeId(c, v.generation);
}

void AudioMixer::Stop(uint32_t voice) {
    if (Voice* v = Resolve(voice)) Release(*v);
}

void AudioMixer::SetPaused(uint32_t voice, bool paused) {
    Voice* v = Resolve(voice);
    if (!v || v->paused == paused) return;
    if (paused) {
        v->pausedAt = Now();
    } else {
        // Shifts start by the time spent paused. Started at 8, paused at 10 and resumed at 14, the
        // voice gets start 12 and is still 2 seconds in.
        v->start += Now() - v->pausedAt;
    }
    v->paused = paused;
    S.backend->Pause(ChannelOf(*v), paused);
}

void AudioMixer::SetVolume(uint32_t voice, float volume) {
    Voice* v = Resolve(voice);
    if (!v) return;
    v->volume = std::clamp(volume, 0.0f, 1.0f);
    S.backend->SetVolume(ChannelOf(*v), Gain(*v));
}

bool AudioMixer::IsPlaying(uint32_t voice) {
    Voice* v = Resolve(voice);
    return v && !v->paused && !Finished(*v);
}

float AudioMixer::Time(uint32_t voice) {
    Voice* v = Resolve(voice);
    if (!v) return 0.0f;
    float t = Elapsed(*v), len = v->clip->length();
    // A voice that has ended but is not yet released reports the clip's length, not more.
    return v->loop ? std::fmod(t, len) : std::min(t, len);
}

int AudioMixer::activeVoices() {
    int n = 0;
    // Voices past their end may linger until the end of the frame, so they are left out here.
    for (const Voice& v : S.voices) n += v.active && !Finished(v);
    return n;
}

void AudioMixer::SetGroupVolume(AudioGroup group, float volume) {
    S.groups[static_cast<int>(group)] = std::clamp(volume, 0.0f, 1.0f);
    RefreshGains();
}
float AudioMixer::groupVolume(AudioGroup group) { return S.groups[static_cast<int>(group)]; }

void AudioMixer::SetMasterVolume(float volume) {
    S.master = std::clamp(volume, 0.0f, 1.0f);
    RefreshGains();
}
float AudioMixer::masterVolume() { return S.master; }

} // namespace engine
