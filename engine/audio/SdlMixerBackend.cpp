/*
 * Plays the mixer's channels through SDL2_mixer, whose functions are looked up at run time or
 * linked in. Each clip is resampled to the device's rate and channel count, and the result is
 * cached by clip and speed so that repeats start without the work. Start either begins a channel
 * at once or, for music not made yet, notes it as waiting until Update finds it ready. Sound data
 * is read by the device's thread, so a channel is halted before its chunk is rewritten, and cached
 * samples in use are not evicted.
 */
#include "engine/audio/SdlMixerBackend.h"

#include "engine/core/Log.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <type_traits>

namespace engine {

namespace {

/// SDL2_mixer's entry points. The library (and the codec libraries it pulls in) is loaded only when
/// a device is wanted, so headless runs never map it; builds that link it (NIMBREL_MIXER_LINKED)
/// take the functions directly.
struct MixerApi {
    decltype(&::Mix_OpenAudio) OpenAudio = nullptr;
    decltype(&::Mix_QuerySpec) QuerySpec = nullptr;
    decltype(&::Mix_AllocateChannels) AllocateChannels = nullptr;
    decltype(&::Mix_ReserveChannels) ReserveChannels = nullptr;
    decltype(&::Mix_HaltChannel) HaltChannel = nullptr;
    decltype(&::Mix_CloseAudio) CloseAudio = nullptr;
    decltype(&::Mix_Playing) Playing = nullptr;
    decltype(&::Mix_Volume) Volume = nullptr;
    decltype(&::Mix_PlayChannelTimed) PlayChannelTimed = nullptr;
    decltype(&::Mix_FadeInChannelTimed) FadeInChannelTimed = nullptr;
    decltype(&::Mix_Pause) Pause = nullptr;
    decltype(&::Mix_Resume) Resume = nullptr;
};

// Returns a table with every function set or an empty one, never a partly filled one, so callers
// need to test just a single pointer.
MixerApi LoadApi() {
    MixerApi api;
#ifdef NIMBREL_MIXER_LINKED
    api = {&::Mix_OpenAudio, &::Mix_QuerySpec,  &::Mix_AllocateChannels, &::Mix_ReserveChannels,
           &::Mix_HaltChannel, &::Mix_CloseAudio, &::Mix_Playing, &::Mix_Volume, &::Mix_PlayChannelTimed,
           &::Mix_FadeInChannelTimed, &::Mix_Pause, &::Mix_Resume};
#else
    void* lib = nullptr;
    // The versioned name comes first, as the plain one is often installed only with development
    // packages.
    for (const char* name : {"libSDL2_mixer-2.0.so.0", "libSDL2_mixer.so"})
        if ((lib = SDL_LoadObject(name))) break;
    if (!lib) {
        Log::Warning("audio: SDL2_mixer could not be loaded ({})", SDL_GetError());
        return api;
    }
    bool ok = true;
    auto get = [&](auto& fn, const char* symbol) {
        // The cast takes its type from the table's own field, so each symbol gets the matching
        // signature.
        fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(SDL_LoadFunction(lib, symbol));
        ok = ok && fn;
    };
    get(api.OpenAudio, "Mix_OpenAudio");
    get(api.QuerySpec, "Mix_QuerySpec");
    get(api.AllocateChannels, "Mix_AllocateChannels");
    get(api.ReserveChannels, "Mix_ReserveChannels");
    get(api.HaltChannel, "Mix_HaltChannel");
    get(api.CloseAudio, "Mix_CloseAudio");
    get(api.Playing, "Mix_Playing");
    get(api.Volume, "Mix_Volume");
    get(api.PlayChannelTimed, "Mix_PlayChannelTimed");
    get(api.FadeInChannelTimed, "Mix_FadeInChannelTimed");
    get(api.Pause, "Mix_Pause");
    get(api.Resume, "Mix_Resume");
    if (!ok) {
        Log::Warning("audio: this SDL2_mixer lacks a function the game uses");
        api = {};
    }
    // Kept loaded for the run: SDL_mixer's threads and callbacks live in it.
#endif
    return api;
}

/// Null when the library is missing.
const MixerApi* Api() {
    // Loaded on the first call and kept, failure included, so a missing library is not searched
    // for again.
    static const MixerApi api = LoadApi();
    return api.OpenAudio ? &api : nullptr;
}

constexpr size_t kCacheSize = 96;
/// Music that arrives late comes in gently rather than with a jump in level.
constexpr int kLateFadeMs = 800;
// Scales [0, 1] to SDL_mixer's integer range of 0 to 128, so 0.5 becomes 64.
int Volume128(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }
} // namespace

// Every failure undoes what was started before it and returns null. The caller owns the returned
// backend.
SdlMixerBackend* SdlMixerBackend::Open() {
    if (!Api()) {
        Log::Warning("audio: no SDL2_mixer; running silent");
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning("audio: SDL audio could not start ({}); running silent", SDL_GetError());
        return nullptr;
    }
    if (Api()->OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        Log::Warning("audio: no sound device ({}); running silent", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    auto* b = new SdlMixerBackend();
    Uint16 format = 0;
    // The device may have settled on another rate or channel count than requested. Convert adapts
    // to both, but it writes 16-bit samples in one or two channels, so anything else is refused.
    Api()->QuerySpec(&b->frequency_, &format, &b->outChannels_);
    if (format != AUDIO_S16SYS || b->outChannels_ < 1 || b->outChannels_ > 2) {
        Log::Warning("audio: the device took an unexpected format; running silent");
        Api()->CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        delete b;
        return nullptr;
    }
    Api()->AllocateChannels(kChannels);
    Api()->ReserveChannels(1);
    // -1 means the channel uses no cache entry; 0 would name the first one.
    std::fill(std::begin(b->playing_), std::end(b->playing_), -1);
    b->cache_.reserve(kCacheSize);
    Log::Info("audio: SDL_mixer on \"{}\" at {} Hz, {} channels", SDL_GetCurrentAudioDriver(), b->frequency_,
              kChannels);
    return b;
}

// Halts every channel first, because the device thread must not read cached samples while they are
// being freed. After LeaveForExit the device stays open, which avoids the wait for it to drain.
SdlMixerBackend::~SdlMixerBackend() {
    Api()->HaltChannel(-1);
    if (leftForExit_) return;
    Api()->CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlMixerBackend::LeaveForExit() {
    // Halting takes the device's lock: once it returns no channel plays, and the device thread mixes
    // only silence, never touching the converted clips that go with this object.
    Api()->HaltChannel(-1);
    // Tells the destructor to skip closing the device.
    leftForExit_ = true;
}

const char* SdlMixerBackend::name() const { return "sdl_mixer"; }

SdlMixerBackend::Converted& SdlMixerBackend::Convert(const AudioClip& clip, float rate) {
    int key = static_cast<int>(std::lround(rate * 1000.0f));
    for (auto& c : cache_)
        if (c.clip == clip.id() && c.rateKey == key) {
            c.lastUse = ++useClock_;
            return c;
        }
    // Makes room before the new entry is added, so the entry can't be picked as the victim.
    if (cache_.size() >= kCacheSize) Evict();
    Converted c;
    c.clip = clip.id();
    c.rateKey = key;
    c.lastUse = ++useClock_;
    // Linear resampling: output frame i reads the clip at i * step.
    const auto& in = clip.data();
    // Uses the rounded key and not the exact rate, so the copy does not depend on which caller
    // came first. For 3 samples at key 1500 the step is 1.5 and there are ceil(3 / 1.5) = 2
    // frames, the second halfway between samples 1 and 2.
    double step = static_cast<double>(key) / 1000.0;
    size_t frames = static_cast<size_t>(std::ceil(static_cast<double>(in.size()) / step));
    c.pcm.resize(frames * static_cast<size_t>(outChannels_));
    for (size_t i = 0; i < frames; ++i) {
        double pos = static_cast<double>(i) * step;
        // Both neighbours are held to the last sample, so the final frames never read past the
        // end.
        size_t a = std::min(static_cast<size_t>(pos), in.size() - 1);
        size_t b = std::min(a + 1, in.size() - 1);
        float t = static_cast<float>(pos - static_cast<double>(a));
        float s = in[a] + (in[b] - in[a]) * t;
        auto v = static_cast<int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
        // The clip is mono, so each output channel gets the same value.
        for (int ch = 0; ch < outChannels_; ++ch) c.pcm[i * static_cast<size_t>(outChannels_) + ch] = v;
    }
    cache_.push_back(std::move(c));
    return cache_.back();
}

// Drops the least recently used entry that no channel is playing. If all are in use nothing is
// dropped, and Convert then grows the cache past its limit.
void SdlMixerBackend::Evict() {
    int victim = -1;
    for (size_t i = 0; i < cache_.size(); ++i) {
        bool inUse = false;
        // Mix_Playing also counts paused channels, so a paused sound keeps its samples. An index
        // left over from a sound that has ended does not protect its entry.
        for (int ch = 0; ch < kChannels; ++ch) inUse |= playing_[ch] == static_cast<int>(i) && Api()->Playing(ch);
        if (!inUse && (victim < 0 || cache_[i].lastUse < cache_[static_cast<size_t>(victim)].lastUse))
            victim = static_cast<int>(i);
    }
    if (victim < 0) return;
    // Indices after the victim shift down by one.
    cache_.erase(cache_.begin() + victim);
    // With entry 2 gone, a channel on 5 moves to 4, one on 1 stays, and one that still named 2
    // gets -1.
    for (int& p : playing_) {
        if (p == victim) p = -1;
        else if (p > victim) --p;
    }
}

void SdlMixerBackend::Start(int channel, const AudioClip& clip, float rate, bool loop, float volume) {
    if (channel < 0 || channel >= kChannels) return;
    // Begin rewrites this channel's chunk, so nothing may still be playing from it.
    Api()->HaltChannel(channel);
    playing_[channel] = -1;
    waiting_[channel] = {};
    // The waiting entry keeps a plain pointer. The mixer's voice holds the clip until it calls
    // Stop, and Stop clears the entry.
    if (!clip.ready() && channel == 0) {
        // Music waits for the worker that makes it; an effect (a few milliseconds of synthesis at
        // most) is made now if the worker has not reached it yet.
        waiting_[channel] = {&clip, rate, loop, false, volume};
        return;
    }
    Begin(channel, clip, rate, loop, volume, 0);
}

// Starts a channel now; a clip without samples is made here, on the calling thread. Callers make
// sure the channel is idle.
void SdlMixerBackend::Begin(int channel, const AudioClip& clip, float rate, bool loop, float volume, int fadeMs) {
    // Joins pitch and sample rate into one step. A 22050 Hz clip at pitch 1 on a 44100 Hz device
    // gives 0.5, two output frames for each sample.
    float deviceRate = rate * static_cast<float>(clip.frequency()) / static_cast<float>(frequency_);
    Converted& c = Convert(clip, deviceRate);
    playing_[channel] = static_cast<int>(&c - cache_.data());
    Mix_Chunk& chunk = chunks_[channel];
    // The samples belong to the cache, so the chunk is marked as not owning its buffer.
    chunk.allocated = 0;
    chunk.abuf = reinterpret_cast<Uint8*>(c.pcm.data());
    chunk.alen = static_cast<Uint32>(c.pcm.size() * sizeof(int16_t));
    // The chunk stays at full level and the gain goes on the channel, where SetVolume can change
    // it during play.
    chunk.volume = MIX_MAX_VOLUME;
    Api()->Volume(channel, Volume128(volume));
    // A loop count of -1 repeats forever and 0 plays once; the final -1 sets no time limit.
    const int started = fadeMs > 0 ? Api()->FadeInChannelTimed(channel, &chunk, loop ? -1 : 0, fadeMs, -1)
                                   : Api()->PlayChannelTimed(channel, &chunk, loop ? -1 : 0, -1);
    // A failed start is just logged. The mixer's clock runs on, so the voice still ends on time.
    if (started < 0) Log::Warning("audio: could not play \"{}\": {}", clip.name(), SDL_GetError());
}

void SdlMixerBackend::Update() {
    for (int channel = 0; channel < kChannels; ++channel) {
        Waiting w = waiting_[channel];
        if (!w.clip || !w.clip->ready()) continue;
        // Cleared before starting, so the clip begins once; the copy in w keeps the settings
        // needed below.
        waiting_[channel] = {};
        Begin(channel, *w.clip, w.rate, w.loop, w.volume, kLateFadeMs);
        // The fade-in starts the channel running, so a pause asked for during the wait is applied
        // now.
        if (w.paused) Api()->Pause(channel);
    }
}

// Forgets a waiting clip as well, so music stopped before it was made does not start later.
void SdlMixerBackend::Stop(int channel) {
    if (channel < 0 || channel >= kChannels) return;
    Api()->HaltChannel(channel);
    playing_[channel] = -1;
    waiting_[channel] = {};
}

void SdlMixerBackend::Pause(int channel, bool paused) {
    if (channel < 0 || channel >= kChannels) return;
    // Recorded for a clip that is still waiting, since SDL has nothing to pause yet. Without one
    // the value is unused, and the next Start resets it.
    waiting_[channel].paused = paused;
    if (paused) Api()->Pause(channel);
    else Api()->Resume(channel);
}

void SdlMixerBackend::SetVolume(int channel, float volume) {
    if (channel < 0 || channel >= kChannels) return;
    // Remembered so that music still being made begins at the latest volume, not the one given to
    // Start.
    waiting_[channel].volume = volume;
    Api()->Volume(channel, Volume128(volume));
}

} // namespace engine
