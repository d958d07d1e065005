/*
 * Synthesizes the sound effects and two music loops as float buffers, from oscillators, filters,
 * noise and envelopes. Get turns a key into one shared deferred clip; when its samples are needed,
 * Make loads them from the disk cache, or runs the recipe, scales its peak and stores it. BuildAll
 * has the clips made ahead of time: Starter launches a worker thread at the end of a frame, while
 * a build without threads uses Feeder, one clip per frame. StopBackground raises g_cancel, which
 * Music polls between bars and turns into a Cancelled exception that ends the worker.
 */
#include "engine/audio/Synth.h"

#include "engine/audio/AudioMixer.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/DiskCache.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <functional>
#include <thread>
#include <unordered_map>

namespace engine {

namespace {

// Samples() and the beat sizes given to Music hold this rate as plain numbers, so a new rate has
// to be changed in all of them together.
constexpr float kRate = 44100.0f;
constexpr float kTwoPi = 6.28318530718f;

// A single-threaded build (the web one without threads) makes the clips on the main thread.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr bool kBackgroundSynthesis = false;
#else
// Picks the path in BuildAll: Starter and its thread when true, Feeder when false.
constexpr bool kBackgroundSynthesis = true;
#endif

/// Set while the worker is being stopped: long recipes give up between bars.
std::atomic<bool> g_cancel{false};
// Carries no data. Music throws it to leave a half-made loop, and both callers of Prepare in this
// file catch it.
struct Cancelled {};

using Buffer = std::vector<float>;

// Rounds to the nearest sample. The length has to agree with the one Samples() gives for the same
// recipe, or Make will not store the clip.
Buffer Silence(float seconds) { return Buffer(static_cast<size_t>(std::lround(seconds * kRate)), 0.0f); }

/// Sine by table: phase in cycles.
float Sin(double cycles) {
    // 4096 steps per cycle plus one closing entry, so the interpolation can read table[i + 1] when
    // i is 4095.
    static const std::array<float, 4097> table = [] {
        std::array<float, 4097> t{};
        for (size_t i = 0; i < t.size(); ++i) t[i] = std::sin(kTwoPi * static_cast<float>(i) / 4096.0f);
        return t;
    }();
    double f = cycles - std::floor(cycles);
    double x = f * 4096.0;
    auto i = static_cast<size_t>(x);
    float t = static_cast<float>(x - static_cast<double>(i));
    return table[i] + (table[i + 1] - table[i]) * t;
}

// Starts at -1 for phase 0, reaches 1 at half a cycle and falls back to -1. A note therefore needs
// an envelope that opens from zero to begin without a step.
float Triangle(double cycles) {
    double f = cycles - std::floor(cycles);
    return static_cast<float>(f < 0.5 ? 4.0 * f - 1.0 : 3.0 - 4.0 * f);
}

float Saw(double cycles) { return static_cast<float>(2.0 * (cycles - std::floor(cycles)) - 1.0); }

// Equal temperament around A4: note 69 gives 440 Hz, 81 gives 880 Hz, and 72 about 523 Hz.
// Fractions of a note work too.
float Midi(float note) { return 440.0f * std::pow(2.0f, (note - 69.0f) / 12.0f); }

/// xorshift32, one per clip.
struct Rng {
    uint32_t s;
    explicit Rng(std::string_view key) : s(2166136261u) {
        // FNV-1a over the key's bytes, so the same key yields the same noise on every run.
        for (char c : key) s = (s ^ static_cast<uint8_t>(c)) * 16777619u;
        // Xorshift never leaves a state of zero, which would make every draw zero.
        if (s == 0) s = 1;
    }
    uint32_t Next() {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        return s;
    }
    // Keeps the top 24 bits, which a float holds exactly, so the result lies in [0, 1) and cannot
    // round up to 1.
    float Unit() { return static_cast<float>(Next() >> 8) / 16777216.0f; }
    float Signed() { return Unit() * 2.0f - 1.0f; }
};

/// Chamberlin state-variable filter; cutoff may move every sample.
struct Svf {
    float low = 0, band = 0;
    float q = 0.7f;
    struct Out {
        float low, band, high;
    };
    Out Run(float x, float cutoff) {
        // The cutoff is held between 20 Hz and 7056 Hz (0.16 of the rate), which keeps f below
        // about 0.97. A recipe asking for more gets the 7056 Hz sound.
        float f = 2.0f * std::sin(3.14159265f * std::clamp(cutoff, 20.0f, kRate * 0.16f) / kRate);
        float damp = 1.0f / std::max(q, 0.5f);
        // The order matters: low takes the band of the previous sample, high takes the new low,
        // and band takes the new high. Swapping the steps changes the filter's response.
        low += f * band;
        float high = x - low - damp * band;
        band += f * high;
        return {low, band, high};
    }
};

struct OnePole {
    float z = 0;
    float Low(float x, float cutoff) {
        // The share of the gap to x closed in one sample: about 0.51 at 5000 Hz, and closer to 0
        // for lower cutoffs.
        float a = 1.0f - std::exp(-kTwoPi * cutoff / kRate);
        z += a * (x - z);
        return z;
    }
    // What the low-pass leaves over. It advances the same z as Low, so one OnePole should serve
    // one signal and be called once per sample.
    float High(float x, float cutoff) { return x - Low(x, cutoff); }
};

// Falls to about 37% after tau seconds and to about 1% after 4.6 tau.
float Decay(float t, float tau) { return std::exp(-t / tau); }
/// Linear attack then exponential decay.
float AttackDecay(float t, float attack, float tau) { return t < attack ? t / attack : Decay(t - attack, tau); }
/// Zero at both ends: fades the last `fade` seconds of a clip of `length`.
float EndFade(float t, float length, float fade) { return std::clamp((length - t) / fade, 0.0f, 1.0f); }
// Soft clipping, scaled so that an input of 1 stays 1. Louder input flattens out at 1 /
// tanh(amount), about 1.1 for an amount of 1.5.
float Drive(float x, float amount) { return std::tanh(x * amount) / std::tanh(amount); }
// Rounds to steps of 1 / levels: with 12 levels, 0.30 becomes 4 / 12, or 0.333.
float Crush(float x, float levels) { return std::round(x * levels) / levels; }
/// Exponential glide from a to b with time constant tau.
float Glide(float a, float b, float t, float tau) { return b + (a - b) * std::exp(-t / tau); }

void Normalize(Buffer& b, float peak) {
    float m = 0.0f;
    for (float s : b) m = std::max(m, std::fabs(s));
    // A silent buffer stays as it is, since scaling it would divide by zero.
    if (m <= 0.0f) return;
    for (float& s : b) s *= peak / m;
}

/// Runs `fn(t, i)` over a buffer of `seconds` and returns the samples.
Buffer Render(float seconds, const std::function<float(float, size_t)>& fn) {
    Buffer b = Silence(seconds);
    // Calls fn once per sample in rising order. The recipes rely on this, as their oscillators,
    // filters and noise draws carry state from one sample to the next.
    for (size_t i = 0; i < b.size(); ++i) b[i] = fn(static_cast<float>(i) / kRate, i);
    return b;
}

/// A sine oscillator whose frequency may change every sample.
struct Osc {
    // Adds up hz / kRate instead of computing hz * t, so a changing frequency bends the pitch
    // without a jump in the wave. It is never wrapped, because the wave functions take only the
    // fraction.
    double phase = 0;
    float Sine(float hz) {
        phase += hz / kRate;
        return Sin(phase);
    }
    float Tri(float hz) {
        phase += hz / kRate;
        return Triangle(phase);
    }
    float SawW(float hz) {
        phase += hz / kRate;
        return Saw(phase);
    }
};

/// A bell-like tone (partials 1, 2, 3.01) added into `b` at `start` seconds.
void AddBell(Buffer& b, float start, float hz, float amp, float tau) {
    auto s0 = static_cast<size_t>(start * kRate);
    // Adds to what is already in b, so bells may overlap. A start past the end adds nothing, and a
    // tail that reaches the end is cut there, which is why callers apply EndFade afterwards.
    for (size_t i = s0; i < b.size(); ++i) {
        float t = static_cast<float>(i - s0) / kRate;
        float env = AttackDecay(t, 0.003f, tau);
        // Stops once the tail is inaudible, after roughly 9 tau. The time check is needed because
        // the attack also starts at zero and would end the bell on its first sample.
        if (env < 1e-4f && t > 0.01f) break;
        double c = static_cast<double>(hz) * t;
        b[i] += amp * env * (Sin(c) + 0.35f * Sin(c * 2.0) * Decay(t, tau * 0.5f) + 0.12f * Sin(c * 3.01));
    }
}

// ---- effects ----

Buffer Click(Rng& r) {
    Osc o;
    OnePole hp;
    return Render(0.06f, [&](float t, size_t) {
        float tone = o.Sine(Glide(1800, 900, t, 0.01f)) * AttackDecay(t, 0.001f, 0.012f);
        float tick = hp.High(r.Signed(), 3000) * Decay(t, 0.003f) * 0.4f;
        return (tone + tick) * EndFade(t, 0.06f, 0.01f);
    });
}

Buffer Dash(Rng& r) {
    const float len = 0.38f;
    Svf f;
    f.q = 1.4f;
    return Render(len, [&](float t, size_t) {
        // t stays below len, so the sine is not negative here; a negative base with the power 1.5
        // would give NaN.
        float shape = std::pow(std::sin(3.14159265f * t / len), 1.5f);
        // The cutoff climbs from 400 Hz to 3000 Hz at 0.133 s, is back at 400 Hz by 0.266 s and
        // stays there for the rest.
        float cutoff = 400.0f + 2600.0f * std::sin(3.14159265f * std::min(t / (len * 0.7f), 1.0f));
        return f.Run(r.Signed(), cutoff).band * shape;
    });
}

/// A falling sine thump with a noise click on top; `crunch` adds distorted high noise.
Buffer Thump(Rng& r, float len, float fromHz, float toHz, float tau, float crunch, float crunchHz, float drive) {
    Osc o;
    Svf f;
    f.q = 1.2f;
    OnePole lp;
    return Render(len, [&](float t, size_t) {
        // The pitch drops with its own time constant of 0.035 s, whatever tau the loudness has, so
        // a longer thump still has a quick fall at the front.
        float body = o.Sine(Glide(fromHz, toHz, t, 0.035f)) * AttackDecay(t, 0.002f, tau);
        float click = lp.Low(r.Signed(), 5000) * Decay(t, 0.004f) * 0.6f;
        float top = Crush(f.Run(r.Signed(), crunchHz).band * 2.5f, 12.0f) * Decay(t, 0.03f) * crunch;
        return Drive(body + click + top, drive) * EndFade(t, len, 0.02f);
    });
}

Buffer Kick(Rng& r) { return Thump(r, 0.22f, 150, 45, 0.07f, 0.3f, 1800, 1.5f); }
Buffer KickFinish(Rng& r) { return Thump(r, 0.45f, 140, 36, 0.14f, 0.8f, 1400, 3.0f); }
Buffer Hit(Rng& r, int variant) {
    // One column per variant, so variant must be 0, 1 or 2. The lengths are repeated in kRecipes
    // and must match. Variant 0 falls from 115 Hz towards 51.75 Hz.
    const float from[3] = {115, 95, 130}, len[3] = {0.20f, 0.22f, 0.25f}, top[3] = {2400, 1900, 3000};
    return Thump(r, len[variant], from[variant], from[variant] * 0.45f, 0.06f, 0.9f, top[variant], 2.2f);
}

Buffer FlyingDeath(Rng& r) {
    const float len = 0.8f;
    Osc o;
    Svf f;
    f.q = 1.0f;
    return Render(len, [&](float t, size_t) {
        // Rises by equal musical steps from 400 Hz to 1400 Hz (3.5 times) over the clip, with a
        // vibrato of 3% at 8 Hz.
        float hz = 400.0f * std::pow(3.5f, t / len) * (1.0f + 0.03f * Sin(8.0 * t));
        float env = std::min(t / 0.05f, 1.0f) * EndFade(t, len, 0.35f);
        float whoosh = f.Run(r.Signed(), 600 + 1500 * t / len).band * 0.5f;
        return (o.Tri(hz) * 0.6f + whoosh) * env;
    });
}

Buffer WaterSplash(Rng& r) {
    const float len = 0.7f;
    Svf f;
    f.q = 0.9f;
    OnePole lp;
    Buffer b = Render(len, [&](float t, size_t) {
        float impact = lp.Low(r.Signed(), 1200) * AttackDecay(t, 0.004f, 0.06f) * 1.4f;
        float spray = f.Run(r.Signed(), 2500 - 1500 * t / len).band * AttackDecay(t, 0.01f, 0.18f);
        return (impact + spray) * EndFade(t, len, 0.1f);
    });
    // Bubbles: short rising chirps.
    for (int k = 0; k < 9; ++k) {
        // Each bubble starts between 0.08 s and 0.53 s at 500 to 1200 Hz. Its draws follow those
        // of the noise above, so changing the number of noise draws moves the bubbles too.
        float start = 0.08f + r.Unit() * 0.45f, base = 500 + r.Unit() * 700;
        Osc o;
        auto s0 = static_cast<size_t>(start * kRate);
        for (size_t i = s0; i < std::min(b.size(), s0 + static_cast<size_t>(0.04f * kRate)); ++i) {
            float t = static_cast<float>(i - s0) / kRate;
            // The pitch factor goes from 1 to 2 over the 0.04 s of the chirp, one octave up.
            b[i] += o.Sine(base * (1.0f + t * 25.0f)) * Decay(t, 0.012f) * 0.25f;
        }
    }
    return b;
}

Buffer Arpeggio(float len, std::initializer_list<float> notes, float step, float tau, float amp) {
    Buffer b = Silence(len);
    float at = 0.0f;
    for (float n : notes) {
        // Each bell rings on under the following ones; step sets only the distance between their
        // starts.
        AddBell(b, at, Midi(n), amp, tau);
        at += step;
    }
    return b;
}

Buffer LevelUp(Rng& r) {
    Buffer b = Arpeggio(0.9f, {72, 76, 79, 84, 88}, 0.085f, 0.25f, 0.5f);
    for (size_t i = 0; i < b.size(); ++i) {
        float t = static_cast<float>(i) / kRate;
        // A faint hiss that swells and fades from 0.35 s to 0.9 s, just after the last bell starts
        // at 4 * 0.085 = 0.34 s.
        b[i] += r.Signed() * 0.04f * std::max(0.0f, std::sin(3.14159265f * (t - 0.35f) / 0.55f)) * (t > 0.35f);
        b[i] *= EndFade(t, 0.9f, 0.15f);
    }
    return b;
}

Buffer CollectCoin(Rng&) {
    Buffer b = Silence(0.45f);
    AddBell(b, 0.0f, 987.77f, 0.5f, 0.06f);  // B5
    AddBell(b, 0.075f, 1318.5f, 0.6f, 0.15f); // E6
    for (size_t i = 0; i < b.size(); ++i) b[i] *= EndFade(static_cast<float>(i) / kRate, 0.45f, 0.08f);
    return b;
}

Buffer CollectFood(Rng&) {
    Osc a, c;
    return Render(0.18f, [&](float t, size_t) {
        float first = a.Sine(Glide(300, 900, t, 0.015f)) * AttackDecay(t, 0.002f, 0.03f);
        float u = t - 0.07f;
        // The second oscillator runs only once u is positive, so its phase and its glide both
        // begin at 0.07 s.
        float second = u > 0 ? c.Sine(Glide(500, 1100, u, 0.015f)) * AttackDecay(u, 0.002f, 0.03f) * 0.8f : 0.0f;
        return (first + second) * EndFade(t, 0.18f, 0.02f);
    });
}

Buffer Win(Rng&) {
    const float len = 1.6f;
    Buffer b = Arpeggio(len, {72, 76, 79, 84, 88}, 0.12f, 0.18f, 0.45f);
    // The closing chord swells in under the last note and rings out.
    for (float n : {72.0f, 76.0f, 79.0f, 84.0f}) {
        Osc o;
        float hz = Midi(n);
        // The last bell of the arpeggio starts at 4 * 0.12 = 0.48 s, so the chord enters 0.12 s
        // later while it still rings.
        for (size_t i = static_cast<size_t>(0.6f * kRate); i < b.size(); ++i) {
            float t = static_cast<float>(i) / kRate - 0.6f;
            b[i] += (o.Tri(hz) * 0.5f + Sin(hz * t * 2.0) * 0.2f) * AttackDecay(t, 0.05f, 0.45f) * 0.22f;
        }
    }
    for (size_t i = 0; i < b.size(); ++i) b[i] *= EndFade(static_cast<float>(i) / kRate, len, 0.2f);
    return b;
}

Buffer LevelFail(Rng&) {
    const float len = 1.4f;
    // Four falling semitones, each 0.28 s long in a 0.3 s slot, which leaves a short gap between
    // them. The last one is longer and ends exactly at len, 0.9 + 0.5 = 1.4 s.
    const float notes[4] = {67, 66, 65, 64}, starts[4] = {0.0f, 0.3f, 0.6f, 0.9f}, lens[4] = {0.28f, 0.28f, 0.28f, 0.5f};
    Buffer b = Silence(len);
    for (int k = 0; k < 4; ++k) {
        Osc o;
        OnePole lp;
        auto s0 = static_cast<size_t>(starts[k] * kRate);
        for (size_t i = s0; i < std::min(b.size(), s0 + static_cast<size_t>(lens[k] * kRate)); ++i) {
            float t = static_cast<float>(i - s0) / kRate;
            // Only the last note wavers, by 1.2% at 5.5 Hz.
            float vib = k == 3 ? 1.0f + 0.012f * Sin(5.5 * t) : 1.0f;
            float env = std::min(t / 0.02f, 1.0f) * EndFade(t, lens[k], 0.06f);
            b[i] += lp.Low(o.SawW(Midi(notes[k]) * vib), 1400) * env * 0.5f;
        }
    }
    return b;
}

Buffer Fuse(Rng& r) {
    const float len = 1.0f;
    OnePole hp;
    float crackle = 0.0f;
    return Render(len, [&](float t, size_t) {
        // A chance of 0.002 per sample gives about 88 pops a second on average. Each one then
        // fades by 0.995 per sample, to 37% in about 200 samples or 4.5 ms.
        if (r.Unit() < 0.002f) crackle = 1.0f;
        crackle *= 0.995f;
        float hiss = hp.High(r.Signed(), 4000) * (0.3f + 0.2f * t);
        float pops = r.Signed() * crackle;
        return (hiss + pops * 0.7f) * std::min(t / 0.03f, 1.0f) * EndFade(t, len, 0.05f);
    });
}

Buffer Explosion(Rng& r) {
    const float len = 1.3f;
    OnePole lp1, lp2;
    Osc sub;
    return Render(len, [&](float t, size_t) {
        float cutoff = Glide(4000, 150, t, 0.25f);
        // Two one-pole filters in a row cut the highs twice as steeply as one. The cutoff sinks
        // from 4000 Hz towards 150 Hz, so the blast grows duller as it fades.
        float noise = lp2.Low(lp1.Low(r.Signed(), cutoff), cutoff) * AttackDecay(t, 0.002f, 0.35f) * 2.0f;
        float boom = sub.Sine(Glide(70, 30, t, 0.15f)) * AttackDecay(t, 0.003f, 0.22f);
        return Drive(noise + boom, 2.0f) * EndFade(t, len, 0.2f);
    });
}

Buffer CageBreak(Rng& r) {
    const float len = 0.6f;
    Buffer b = Silence(len);
    OnePole hp;
    for (int hit = 0; hit < 2; ++hit) {
        // The second hit comes 0.12 s later at 55% level, with its partials 4% higher (523 Hz
        // becomes about 544 Hz), so it does not sound like a plain echo.
        float start = hit * 0.12f, amp = hit == 0 ? 1.0f : 0.55f;
        auto s0 = static_cast<size_t>(start * kRate);
        const float partials[4] = {523, 1247, 1891, 2630}, taus[4] = {0.2f, 0.12f, 0.08f, 0.05f};
        for (size_t i = s0; i < b.size(); ++i) {
            float t = static_cast<float>(i - s0) / kRate;
            float s = hp.High(r.Signed(), 1500) * Decay(t, 0.015f) * 0.8f;
            for (int p = 0; p < 4; ++p)
                s += Sin(static_cast<double>(partials[p] * (1.0f + 0.04f * hit)) * t) * Decay(t, taus[p]) * 0.3f;
            b[i] += s * amp;
        }
    }
    for (size_t i = 0; i < b.size(); ++i) b[i] *= EndFade(static_cast<float>(i) / kRate, len, 0.08f);
    return b;
}

Buffer MergeSpin(Rng&) {
    const float len = 1.5f;
    Osc o, trem;
    OnePole lp;
    return Render(len, [&](float t, size_t) {
        float u = t / len;
        float hz = 200.0f * std::pow(4.0f, u);
        // The tremolo swings the level between 0.2 and 1.0 and speeds up from 8 to 24 times a
        // second.
        float wob = 0.6f + 0.4f * trem.Sine(8.0f + 16.0f * u);
        float env = std::min(t / 0.15f, 1.0f) * EndFade(t, len, 0.2f);
        return lp.Low(o.SawW(hz), 1500 + 2000 * u) * wob * env;
    });
}

Buffer MergeComplete(Rng& r) {
    const float len = 1.1f;
    Buffer b = Arpeggio(len, {79, 83, 86, 91}, 0.03f, 0.4f, 0.4f);
    // Ten faint, short bells scattered between 0.1 s and 0.7 s at 2500 to 5000 Hz, over a chord
    // whose notes start only 0.03 s apart.
    for (int k = 0; k < 10; ++k) AddBell(b, 0.1f + r.Unit() * 0.6f, 2500 + r.Unit() * 2500, 0.08f, 0.05f);
    for (size_t i = 0; i < b.size(); ++i) b[i] *= EndFade(static_cast<float>(i) / kRate, len, 0.2f);
    return b;
}

/// A swish: band-passed noise sweeping from `fromHz` to `toHz` with a metallic ring.
Buffer Swish(Rng& r, float len, float fromHz, float toHz, float ringHz) {
    Svf f;
    f.q = 2.0f;
    Osc ring;
    return Render(len, [&](float t, size_t) {
        float u = t / len;
        // The 1.4 moves the peak forward to about 36% of the length, and the air is gone by 71%.
        // The ring and the end fade cover the rest.
        float env = std::pow(std::sin(3.14159265f * std::min(u * 1.4f, 1.0f)), 2.0f);
        float air = f.Run(r.Signed(), fromHz + (toHz - fromHz) * u).band * env * 1.5f;
        float metal = ring.Sine(ringHz) * AttackDecay(t, 0.01f, 0.08f) * 0.15f;
        return (air + metal) * EndFade(t, len, 0.03f);
    });
}

Buffer Sword(Rng& r) { return Swish(r, 0.28f, 3000, 6500, 2700); }
Buffer Scythe(Rng& r) { return Swish(r, 0.42f, 800, 2600, 900); }

// ---- music ----

/// A loop of whole beats; notes past the end wrap to the start so the loop joins without a click.
struct Song {
    // Samples per beat. A whole number, so the loop is exactly beats * beatSamples long and
    // matches the length listed in kRecipes.
    int beatSamples;
    Buffer b;
    Song(int bpmSamplesPerBeat, int beats)
        : beatSamples(bpmSamplesPerBeat), b(static_cast<size_t>(bpmSamplesPerBeat) * beats, 0.0f) {}

    template <typename F> void Note(float beat, float beats, F&& voice) {
        // Half beats are cut to a whole sample: with 23625 samples per beat, beat 0.5 starts at
        // 11812.
        auto s0 = static_cast<size_t>(beat * static_cast<float>(beatSamples));
        auto n = static_cast<size_t>((beats + 1.5f) * static_cast<float>(beatSamples)); // room for the tail
        float held = beats * static_cast<float>(beatSamples) / kRate;
        // The remainder needs a loop that is not empty, so a Song must have at least one beat.
        size_t at = s0 % b.size();
        for (size_t i = 0; i < n; ++i, ++at) {
            // Carries the tail over to the start of the loop. The last pad starts at beat 28 and
            // may run for 3.8 + 1.5 beats, so up to 1.3 beats of it land on the opening of the
            // loop.
            if (at == b.size()) at = 0;
            float t = static_cast<float>(i) / kRate;
            float s = voice(t, held);
            // Ends the note early once it has died away. It waits until 0.05 s after the held
            // time, because a wave also passes through zero while it sounds.
            if (t > held + 0.05f && std::fabs(s) < 1e-5f) break;
            b[at] += s;
        }
    }
};

// Full level while the note is held, then an exponential fall with the time constant release.
float Release(float t, float held, float release) { return t < held ? 1.0f : Decay(t - held, release); }

// What sets one loop apart from another; Music supplies the patterns shared by all styles. The
// chords hold one entry for each of its 8 bars, counted from 0.
struct Style {
    int beatSamples;
    float root;                // midi of the key's tonic
    std::array<int, 8> chords; // scale degree per bar (0 = I)
    float leadOctave;
    float hats;                // hat level
    float marimba;             // lead timbre mix: 1 marimba, 0 kalimba
};

Buffer Music(Rng& r, const Style& st) {
    const int bars = 8, beats = bars * 4;
    Song song(st.beatSamples, beats);
    static const int major[7] = {0, 2, 4, 5, 7, 9, 11};
    static const int penta[5] = {0, 2, 4, 7, 9};
    // Stacks every second scale step and adds an octave when the degree runs past 6. Degree 4 on
    // root 60 takes steps 4, 6 and 8, giving notes 67, 71 and 74.
    auto chordNotes = [&](int degree) {
        std::array<float, 3> n{};
        for (int k = 0; k < 3; ++k) {
            int d = degree + 2 * k;
            n[k] = st.root + static_cast<float>(major[d % 7] + 12 * (d / 7));
        }
        return n;
    };
    for (int bar = 0; bar < bars; ++bar) {
        // The exception leaves Make before it reaches Store, so an unfinished loop is never
        // cached. Effects do not poll the flag and run to their end.
        if (g_cancel) throw Cancelled{};
        auto chord = chordNotes(st.chords[bar]);
        float b0 = static_cast<float>(bar * 4);
        // Pad: soft detuned triangles.
        for (float n : chord)
            song.Note(b0, 3.8f, [hz = Midi(n), o1 = Osc{}, o2 = Osc{}](float t, float held) mutable {
                // Each note owns its two oscillators, as the lambda keeps them by value. The
                // second is 0.4% sharp, which makes the pair beat slowly, about once a second at
                // 262 Hz.
                float env = std::min(t / 0.25f, 1.0f) * Release(t, held, 0.3f);
                return (o1.Tri(hz) + o2.Tri(hz * 1.004f)) * env * 0.035f;
            });
        // Bass on beats 1 and 3, a passing note on the and of 4.
        for (float at : {0.0f, 2.0f, 3.5f}) {
            // Two octaves below the chord's root. The short note at 3.5 is a fifth higher and
            // leads into the next bar.
            float n = chord[0] - 24.0f + (at == 3.5f ? 7.0f : 0.0f);
            song.Note(b0 + at, at == 3.5f ? 0.4f : 1.4f, [hz = Midi(n), o = Osc{}](float t, float held) mutable {
                return o.Tri(hz) * AttackDecay(t, 0.005f, 0.35f) * Release(t, held, 0.05f) * 0.22f;
            });
        }
        // Drums: kick 1 and 3, clap 2 and 4, hats on eighths.
        for (int beat = 0; beat < 4; ++beat) {
            float at = b0 + static_cast<float>(beat);
            if (beat % 2 == 0)
                song.Note(at, 0.3f, [o = Osc{}](float t, float) mutable {
                    return o.Sine(Glide(120, 45, t, 0.03f)) * AttackDecay(t, 0.002f, 0.08f) * 0.3f;
                });
            else
                song.Note(at, 0.2f, [&r, f = Svf{}](float t, float) mutable {
                    // The noise comes from the same generator that picks the melody. Changing the
                    // length or level of a clap or hat can change how many samples are drawn, and
                    // with that the lead notes that follow.
                    return f.Run(r.Signed(), 1500).band * AttackDecay(t, 0.002f, 0.05f) * 0.12f;
                });
            for (float half : {0.0f, 0.5f})
                song.Note(at + half, 0.1f, [&r, hp = OnePole{}, lvl = st.hats](float t, float) mutable {
                    return hp.High(r.Signed(), 7000) * Decay(t, 0.015f) * lvl;
                });
        }
        // Lead: a walk over the pentatonic scale, chord tones on strong beats, resolving at the end.
        int idx = 2;
        for (int slot = 0; slot < 8; ++slot) {
            bool strong = slot % 4 == 0;
            // Weak slots rest 40% of the time, and a rest leaves idx where it was. Slots 0 and 4
            // always play.
            if (!strong && r.Unit() < 0.4f) continue;
            // Moves by -2 to 2 scale steps and stays within 0 to 7, at most 16 semitones above the
            // lead's tonic (penta[2] + 12).
            idx = std::clamp(idx + static_cast<int>(std::lround(r.Signed() * 2.0f)), 0, 7);
            float n = st.root + st.leadOctave + static_cast<float>(penta[idx % 5] + 12 * (idx / 5));
            // Slot 0 takes the chord's root and slot 4 its third. The walk has still moved, so the
            // next weak note continues from idx and not from the chord tone.
            if (strong) n = chord[(slot / 4) % 3] + st.leadOctave;
            // Any note in the last two slots of the loop is the tonic, so the melody is home when
            // the loop starts again.
            if (bar == bars - 1 && slot >= 6) n = st.root + st.leadOctave;
            float mix = st.marimba;
            // The held time is ignored: the note rings by its own decay, for up to 1.95 beats.
            song.Note(b0 + static_cast<float>(slot) * 0.5f, 0.45f, [hz = Midi(n), mix](float t, float) {
                double c = static_cast<double>(hz) * t;
                float body = Sin(c) * AttackDecay(t, 0.002f, 0.3f);
                float knock = Sin(c * 4.0) * Decay(t, 0.03f) * mix * 0.5f;
                float shimmer = Sin(c * 2.0) * Decay(t, 0.12f) * (1.0f - mix) * 0.4f;
                return (body + knock + shimmer) * 0.16f;
            });
        }
    }
    return song.b;
}

// 60 s * 44100 / bpm, whole samples so every beat starts on a sample.
Buffer Music1(Rng& r) { return Music(r, {23625, 60, {0, 4, 5, 3, 0, 4, 3, 0}, 12, 0.05f, 1.0f}); }
// 2646000 / 25200 is 105 beats a minute, so the 32 beats last about 18.3 s.
Buffer Music2(Rng& r) { return Music(r, {25200, 55, {0, 5, 3, 4, 0, 5, 3, 4}, 12, 0.035f, 0.2f}); }

/// A recipe and the length it makes, known without running it (the mixer's clock needs only that).
struct Recipe {
    // Serves as the lookup key, the noise seed and part of the cache name, so renaming a sound
    // also changes its noise.
    const char* key;
    Buffer (*make)(Rng&);
    bool music;
    // Must equal the size of the buffer that make returns. Make fills a buffer of this size from
    // the cache and stores only results that match it.
    size_t samples;
};

// Adding 0.5 rounds to the nearest sample, as Silence does: 0.06 s gives 2646.
constexpr size_t Samples(double seconds) { return static_cast<size_t>(seconds * 44100.0 + 0.5); }
// Must stay equal to the bars * 4 in Music.
constexpr size_t kMusicBeats = 32;

// The order is the order of making and of Keys(), so the slow music comes last and does not hold
// up the effects.
const Recipe kRecipes[] = {
    {"click", Click, false, Samples(0.06)},
    {"dash", Dash, false, Samples(0.38)},
    {"kick", Kick, false, Samples(0.22)},
    {"kickFinish", KickFinish, false, Samples(0.45)},
    {"hit1", [](Rng& r) { return Hit(r, 0); }, false, Samples(0.20)},
    {"hit2", [](Rng& r) { return Hit(r, 1); }, false, Samples(0.22)},
    {"hit3", [](Rng& r) { return Hit(r, 2); }, false, Samples(0.25)},
    {"flyingDeath", FlyingDeath, false, Samples(0.8)},
    {"waterSplash", WaterSplash, false, Samples(0.7)},
    {"levelUp", LevelUp, false, Samples(0.9)},
    {"collectCoin", CollectCoin, false, Samples(0.45)},
    {"collectFood", CollectFood, false, Samples(0.18)},
    {"win", Win, false, Samples(1.6)},
    {"levelFail", LevelFail, false, Samples(1.4)},
    {"readyToBoom", Fuse, false, Samples(1.0)},
    {"boomExplosion", Explosion, false, Samples(1.3)},
    {"rescueBreak", CageBreak, false, Samples(0.6)},
    {"mergeSpin", MergeSpin, false, Samples(1.5)},
    {"mergeComplete", MergeComplete, false, Samples(1.1)},
    {"sword", Sword, false, Samples(0.28)},
    {"scythe", Scythe, false, Samples(0.42)},
    {"music1", Music1, true, 23625 * kMusicBeats},
    {"music2", Music2, true, 25200 * kMusicBeats},
};

// Filled by Get, one entry per key asked for. It has no lock; the worker does not use it, as
// BuildAll looks up its clips before the thread starts.
std::unordered_map<std::string, AudioClipPtr>& Table() {
    static std::unordered_map<std::string, AudioClipPtr> table;
    return table;
}

const Recipe* FindRecipe(std::string_view key) {
    for (const Recipe& r : kRecipes)
        if (key == r.key) return &r;
    return nullptr;
}

#ifndef NIMBREL_SYNTH_SOURCE_HASH
// With this fallback the source takes no part in the cache key, so a clip stored before a recipe
// was edited would still match.
#define NIMBREL_SYNTH_SOURCE_HASH 0ull
#endif

/// Everything that shapes a clip: this file's code (hashed by the build), the compiler that turned
/// it into float arithmetic, the key and the length.
uint64_t CacheKey(const Recipe& r) {
    // Each hash is passed into the next, so a change in any one part gives a different key and the
    // clip is made anew.
    uint64_t h = DiskCache::HashText(__VERSION__, NIMBREL_SYNTH_SOURCE_HASH);
    h = DiskCache::HashText(r.key, h);
    const uint64_t shape[2] = {r.samples, static_cast<uint64_t>(kRate)};
    return DiskCache::Hash(shape, sizeof shape, h);
}

Buffer Make(const Recipe& recipe) {
    const std::string name = std::string("audio/") + recipe.key;
    const uint64_t key = CacheKey(recipe);
    Buffer b(recipe.samples);
    // A hit skips both synthesis and Normalize, since the stored samples are already scaled. After
    // a miss, b is replaced as a whole by the recipe's result.
    if (DiskCache::Load(name, key, b.data(), b.size() * sizeof(float))) return b;
    Rng rng(recipe.key);
    b = recipe.make(rng);
    // Music peaks at 0.7 and effects at 0.85, so the levels inside a recipe only set its balance
    // and not its final loudness.
    Normalize(b, recipe.music ? 0.7f : 0.85f);
    if (b.size() == recipe.samples) DiskCache::Store(name, key, b.data(), b.size() * sizeof(float));
    return b;
}

/// The worker that makes the clips a device will play, effects first; joined on shutdown.
struct Background {
    // A finished thread stays joinable until Join, so BuildAll can also read this as a sign that
    // the worker was already started.
    std::thread worker;
    // Destroying a joinable thread would terminate the program.
    ~Background() { Join(); }
    void Join() {
        g_cancel = true;
        if (worker.joinable()) worker.join();
        // Cleared only after the worker is gone. Clearing it sooner could let the worker miss it,
        // and leaving it set would make later music give up at its first bar.
        g_cancel = false;
    }
} g_background;

/// Starts the worker at the end of the frame that asked for it (at start-up: once the first frame
/// is on screen), so the synthesis never competes with the work of that frame (on a software GL,
/// mostly shader compiles). A run that ends with that frame starts nothing.
struct Starter : EngineSystem {
    // Waiting clips; a list that is not empty means armed.
    std::vector<AudioClipPtr> clips;
    void Arm(std::vector<AudioClipPtr> list) {
        clips = std::move(list);
        Application::AddSystem(this);
    }
    void Disarm() {
        clips.clear();
        Application::RemoveSystem(this);
    }
    bool armed() const { return !clips.empty(); }
    void OnEndOfFrame() override {
        // A negative maxFrames sets no limit here.
        const int last = Application::def().maxFrames;
        if (Application::isQuitting() || (last >= 0 && Time::frameCount() >= last)) {
            Disarm();
            return;
        }
        // Taken out first, because Disarm clears clips.
        std::vector<AudioClipPtr> list = std::move(clips);
        Disarm();
        // Assigning over a joinable thread would terminate the program; the check in BuildAll
        // keeps worker free until this point. The thread owns its list, so later changes to clips
        // do not touch it.
        g_background.worker = std::thread([list = std::move(list)] {
            for (const AudioClipPtr& c : list) {
                if (g_cancel) return;
                // An exception that left the thread function would terminate the program.
                try {
                    c->Prepare();
                } catch (const Cancelled&) {
                    return;
                }
            }
        });
    }
    void OnShutdown() override { clips.clear(); }
} g_starter;

/// Without a worker (the web build without threads): one clip at the end of each frame, from the
/// third on, so the first frames do not wait for the synthesis. A clip played before its turn is
/// made on the spot, as with the worker.
struct Feeder : EngineSystem {
    std::vector<AudioClipPtr> clips;
    // Index of the next clip to make. It keeps its value after the last one, which tells BuildAll
    // that the work was done.
    size_t next = 0;
    void OnEndOfFrame() override {
        // Once the list is cleared its size is 0, so this returns on every later frame.
        if (next >= clips.size() || Time::frameCount() < 3) return;
        try {
            clips[next]->Prepare();
        } catch (const Cancelled&) {
        }
        if (++next == clips.size()) clips.clear();
    }
};
} // namespace

void Synth::BuildAll() {
    if (!AudioMixer::hasDevice()) return; // silent: clips make their samples only if someone reads them
    // Covers both stages, a list still waiting for the end of the frame and a worker already
    // started, so repeated calls do nothing.
    if (g_background.worker.joinable() || g_starter.armed()) return;
    std::vector<AudioClipPtr> clips; // effects first, as listed
    // Cheap at this point: Get only sets up deferred clips, and Prepare brings in the samples
    // later.
    for (const Recipe& r : kRecipes) clips.push_back(Get(r.key));
    if constexpr (kBackgroundSynthesis) {
        g_starter.Arm(std::move(clips));
    } else {
        // Static, so the pointer given to AddSystem stays valid after this function returns.
        static Feeder feeder;
        if (!feeder.clips.empty() || feeder.next > 0) return;
        feeder.clips = std::move(clips);
        Application::AddSystem(&feeder);
    }
}

// Disarm handles a start that is still pending and Join a thread that exists. After both, BuildAll
// can start again.
void Synth::StopBackground() {
    g_starter.Disarm();
    g_background.Join();
}

AudioClipPtr Synth::Get(std::string_view key) {
    auto& table = Table();
    if (auto it = table.find(std::string(key)); it != table.end()) return it->second;
    const Recipe* recipe = FindRecipe(key);
    if (!recipe) {
        Log::Error("Synth: no sound \"{}\"", key);
        return nullptr;
    }
    // The lambda keeps a pointer into kRecipes, which lasts for the whole run, so the clip can be
    // made at any later time. The length is known at once from the recipe.
    AudioClipPtr clip = AudioClip::CreateDeferred(recipe->key, recipe->samples, [recipe] { return Make(*recipe); });
    table.emplace(recipe->key, clip);
    return clip;
}

// Built once on the first call, and the reference stays valid for later callers.
const std::vector<std::string>& Synth::Keys() {
    static const std::vector<std::string> keys = [] {
        std::vector<std::string> k;
        for (const Recipe& r : kRecipes) k.emplace_back(r.key);
        return k;
    }();
    return keys;
}

// An unknown key gives false with no error logged, and no clip is created by asking.
bool Synth::IsMusic(std::string_view key) {
    const Recipe* r = FindRecipe(key);
    return r && r->music;
}

} // namespace engine
