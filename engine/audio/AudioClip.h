#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip;
/// Clips are shared: sources, the mixer and the synthesiser's table hold them by this pointer.
using AudioClipPtr = std::shared_ptr<AudioClip>;

/// Mono PCM samples in [-1, 1] at `frequency` Hz (the game makes everything at 44100 Hz; other
/// rates are resampled when played). Immutable once made.
class AudioClip {
public:
    static constexpr int kDefaultFrequency = 44100;

    /// Null with a logged error when `samples` is empty or `frequency` is not positive.
    static AudioClipPtr Create(std::string name, std::vector<float> samples, int frequency = kDefaultFrequency);
    static AudioClipPtr FromInt16(std::string name, const int16_t* samples, size_t count,
                                  int frequency = kDefaultFrequency);

    const std::string& name() const { return name_; }
    /// Seconds.
    float length() const { return static_cast<float>(data_.size()) / static_cast<float>(frequency_); }
    /// Sample frames (mono: samples).
    size_t samples() const { return data_.size(); }
    int frequency() const { return frequency_; }
    int channels() const { return 1; }
    const std::vector<float>& data() const { return data_; }
    /// Unique for the run; the mixer keys its converted copies by it.
    uint64_t id() const { return id_; }

    /// Largest absolute sample and root mean square over the clip.
    float Peak() const;
    float Rms() const;

private:
    AudioClip(std::string name, std::vector<float> data, int frequency);
    std::string name_;
    std::vector<float> data_;
    int frequency_;
    uint64_t id_;
};

} // namespace engine
