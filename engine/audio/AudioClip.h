#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

class AudioClip;
/// Clips are shared: sources, the mixer and the synthesiser's table hold them by this pointer.
using AudioClipPtr = std::shared_ptr<AudioClip>;

/// Mono PCM samples in [-1, 1] at `frequency` Hz (the game makes everything at 44100 Hz; other
/// rates are resampled when played). Immutable once made.
///
/// A deferred clip knows its length before it has samples: they are made by its maker the first
/// time they are read (or by `Prepare` on a worker), so the mixer's clock, which needs only the
/// length, runs the same whether or not they were ever made.
class AudioClip {
public:
    static constexpr int kDefaultFrequency = 44100;
    using Maker = std::function<std::vector<float>()>;

    /// Null with a logged error when `samples` is empty or `frequency` is not positive.
    static AudioClipPtr Create(std::string name, std::vector<float> samples,
                               int frequency = kDefaultFrequency);
    static AudioClipPtr FromInt16(std::string name, const int16_t* samples, size_t count,
                                  int frequency = kDefaultFrequency);
    /// A clip of `count` samples made by `make` on first need. A maker that returns another count is
    /// a programmer error (asserted); release builds pad or cut to `count`. Null when `count` is 0.
    static AudioClipPtr CreateDeferred(std::string name, size_t count, Maker make,
                                       int frequency = kDefaultFrequency);

    const std::string& name() const { return name_; }
    /// Seconds.
    float length() const { return static_cast<float>(count_) / static_cast<float>(frequency_); }
    /// Sample frames (mono: samples).
    size_t samples() const { return count_; }
    int frequency() const { return frequency_; }
    int channels() const { return 1; }
    /// The samples; a deferred clip makes them now if no one has (blocking while another thread is).
    const std::vector<float>& data() const {
        if (!ready_.load(std::memory_order_acquire)) Prepare();
        return data_;
    }
    /// True once the samples exist; never blocks.
    bool ready() const { return ready_.load(std::memory_order_acquire); }
    /// Makes the samples if they are not made yet. A maker that throws leaves the clip unmade (a later
    /// call tries again) and the exception goes to the caller.
    void Prepare() const;
    /// Unique for the run; the mixer keys its converted copies by it.
    uint64_t id() const { return id_; }

    /// Largest absolute sample and root mean square over the clip.
    float Peak() const;
    float Rms() const;

private:
    AudioClip(std::string name, std::vector<float> data, size_t count, int frequency, Maker make);
    std::string name_;
    size_t count_;
    int frequency_;
    uint64_t id_;
    mutable std::vector<float> data_;
    mutable Maker make_;
    mutable std::mutex makeMutex_;
    mutable std::atomic<bool> ready_{false};
};

} // namespace engine
