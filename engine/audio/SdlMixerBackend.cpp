#include "engine/audio/SdlMixerBackend.h"

#include "engine/core/Log.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr size_t kCacheSize = 96;
/// Music that arrives late comes in gently rather than with a jump in level.
constexpr int kLateFadeMs = 800;
int Volume128(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }
} // namespace

SdlMixerBackend* SdlMixerBackend::Open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning("audio: SDL audio could not start ({}); running silent", SDL_GetError());
        return nullptr;
    }
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        Log::Warning("audio: no sound device ({}); running silent", Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    auto* b = new SdlMixerBackend();
    Uint16 format = 0;
    Mix_QuerySpec(&b->frequency_, &format, &b->outChannels_);
    if (format != AUDIO_S16SYS || b->outChannels_ < 1 || b->outChannels_ > 2) {
        Log::Warning("audio: the device took an unexpected format; running silent");
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        delete b;
        return nullptr;
    }
    Mix_AllocateChannels(kChannels);
    Mix_ReserveChannels(1);
    std::fill(std::begin(b->playing_), std::end(b->playing_), -1);
    b->cache_.reserve(kCacheSize);
    Log::Info("audio: SDL_mixer on \"{}\" at {} Hz, {} channels", SDL_GetCurrentAudioDriver(), b->frequency_,
              kChannels);
    return b;
}

SdlMixerBackend::~SdlMixerBackend() {
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

const char* SdlMixerBackend::name() const { return "sdl_mixer"; }

SdlMixerBackend::Converted& SdlMixerBackend::Convert(const AudioClip& clip, float rate) {
    int key = static_cast<int>(std::lround(rate * 1000.0f));
    for (auto& c : cache_)
        if (c.clip == clip.id() && c.rateKey == key) {
            c.lastUse = ++useClock_;
            return c;
        }
    if (cache_.size() >= kCacheSize) Evict();
    Converted c;
    c.clip = clip.id();
    c.rateKey = key;
    c.lastUse = ++useClock_;
    // Linear resampling: output frame i reads the clip at i * step.
    const auto& in = clip.data();
    double step = static_cast<double>(key) / 1000.0;
    size_t frames = static_cast<size_t>(std::ceil(static_cast<double>(in.size()) / step));
    c.pcm.resize(frames * static_cast<size_t>(outChannels_));
    for (size_t i = 0; i < frames; ++i) {
        double pos = static_cast<double>(i) * step;
        size_t a = std::min(static_cast<size_t>(pos), in.size() - 1);
        size_t b = std::min(a + 1, in.size() - 1);
        float t = static_cast<float>(pos - static_cast<double>(a));
        float s = in[a] + (in[b] - in[a]) * t;
        auto v = static_cast<int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
        for (int ch = 0; ch < outChannels_; ++ch) c.pcm[i * static_cast<size_t>(outChannels_) + ch] = v;
    }
    cache_.push_back(std::move(c));
    return cache_.back();
}

void SdlMixerBackend::Evict() {
    int victim = -1;
    for (size_t i = 0; i < cache_.size(); ++i) {
        bool inUse = false;
        for (int ch = 0; ch < kChannels; ++ch) inUse |= playing_[ch] == static_cast<int>(i) && Mix_Playing(ch);
        if (!inUse && (victim < 0 || cache_[i].lastUse < cache_[static_cast<size_t>(victim)].lastUse))
            victim = static_cast<int>(i);
    }
    if (victim < 0) return;
    // Indices after the victim shift down by one.
    cache_.erase(cache_.begin() + victim);
    for (int& p : playing_) {
        if (p == victim) p = -1;
        else if (p > victim) --p;
    }
}

void SdlMixerBackend::Start(int channel, const AudioClip& clip, float rate, bool loop, float volume) {
    if (channel < 0 || channel >= kChannels) return;
    Mix_HaltChannel(channel);
    playing_[channel] = -1;
    waiting_[channel] = {};
    if (!clip.ready() && channel == 0) {
        // Music waits for the worker that makes it; an effect (a few milliseconds of synthesis at
        // most) is made now if the worker has not reached it yet.
        waiting_[channel] = {&clip, rate, loop, false, volume};
        return;
    }
    Begin(channel, clip, rate, loop, volume, 0);
}

void SdlMixerBackend::Begin(int channel, const AudioClip& clip, float rate, bool loop, float volume, int fadeMs) {
    float deviceRate = rate * static_cast<float>(clip.frequency()) / static_cast<float>(frequency_);
    Converted& c = Convert(clip, deviceRate);
    playing_[channel] = static_cast<int>(&c - cache_.data());
    Mix_Chunk& chunk = chunks_[channel];
    chunk.allocated = 0;
    chunk.abuf = reinterpret_cast<Uint8*>(c.pcm.data());
    chunk.alen = static_cast<Uint32>(c.pcm.size() * sizeof(int16_t));
    chunk.volume = MIX_MAX_VOLUME;
    Mix_Volume(channel, Volume128(volume));
    const int started = fadeMs > 0 ? Mix_FadeInChannel(channel, &chunk, loop ? -1 : 0, fadeMs)
                                   : Mix_PlayChannel(channel, &chunk, loop ? -1 : 0);
    if (started < 0) Log::Warning("audio: could not play \"{}\": {}", clip.name(), Mix_GetError());
}

void SdlMixerBackend::Update() {
    for (int channel = 0; channel < kChannels; ++channel) {
        Waiting w = waiting_[channel];
        if (!w.clip || !w.clip->ready()) continue;
        waiting_[channel] = {};
        Begin(channel, *w.clip, w.rate, w.loop, w.volume, kLateFadeMs);
        if (w.paused) Mix_Pause(channel);
    }
}

void SdlMixerBackend::Stop(int channel) {
    if (channel < 0 || channel >= kChannels) return;
    Mix_HaltChannel(channel);
    playing_[channel] = -1;
    waiting_[channel] = {};
}

void SdlMixerBackend::Pause(int channel, bool paused) {
    if (channel < 0 || channel >= kChannels) return;
    waiting_[channel].paused = paused;
    if (paused) Mix_Pause(channel);
    else Mix_Resume(channel);
}

void SdlMixerBackend::SetVolume(int channel, float volume) {
    if (channel < 0 || channel >= kChannels) return;
    waiting_[channel].volume = volume;
    Mix_Volume(channel, Volume128(volume));
}

} // namespace engine
