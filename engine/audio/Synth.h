#pragma once
#include "engine/audio/AudioClip.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// Makes every clip of the game's sound table in code (oscillators, noise, filters, envelopes) at
/// 44100 Hz mono. The output is deterministic: each clip has its own generator seeded from its key,
/// so the run's Random is left alone. Keys:
///   click, dash, kick, kickFinish, hit1, hit2, hit3, flyingDeath, waterSplash, levelUp,
///   collectCoin, collectFood, win, levelFail, readyToBoom (bomb fuse), boomExplosion,
///   rescueBreak (cage break), mergeSpin, mergeComplete, sword, scythe,
///   music1 and music2 (light loops of 32 beats whose tails wrap to the start, so they loop clean).
class Synth {
public:
    /// Readies what a device will play. Without a device it does nothing: clips know their length
    /// up front and make their samples only if someone reads them. With one, a worker thread,
    /// started at the end of the current frame (at start-up: once the first frame is shown), makes
    /// every clip, effects first, then the music (which the device starts, fading in, once made),
    /// each from the disk cache when it holds this build's version, else by synthesis (then stored).
    /// An effect played before the worker reached it is made on the spot. A run that ends with
    /// that frame starts no worker. A build without threads makes one a frame from the third frame
    /// on instead. Later calls return at once.
    static void BuildAll();
    /// Stops the worker (a music loop gives up between bars) and waits for it. Idempotent.
    static void StopBackground();
    /// The clip for `key` (samples made on first need). Null with an error for an unknown key.
    static AudioClipPtr Get(std::string_view key);
    /// Every key, effects first, then the music.
    static const std::vector<std::string>& Keys();
    static bool IsMusic(std::string_view key);
};

} // namespace engine
