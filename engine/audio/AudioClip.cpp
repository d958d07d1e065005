#include "engine/audio/AudioClip.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
uint64_t g_nextId = 1;
}

AudioClip::AudioClip(std::string name, std::vector<float> data, int frequency)
    : name_(std::move(name)), data_(std::move(data)), frequency_(frequency), id_(g_nextId++) {}

AudioClipPtr AudioClip::Create(std::string name, std::vector<float> samples, int frequency) {
    if (samples.empty() || frequency <= 0) {
        Log::Error("AudioClip \"{}\": {} samples at {} Hz is not a clip", name, samples.size(), frequency);
        return nullptr;
    }
    for (float& s : samples) s = std::isfinite(s) ? std::clamp(s, -1.0f, 1.0f) : 0.0f;
    return AudioClipPtr(new AudioClip(std::move(name), std::move(samples), frequency));
}

AudioClipPtr AudioClip::FromInt16(std::string name, const int16_t* samples, size_t count, int frequency) {
    std::vector<float> data(count);
    for (size_t i = 0; i < count && samples; ++i) data[i] = static_cast<float>(samples[i]) / 32768.0f;
    return Create(std::move(name), std::move(data), frequency);
}

float AudioClip::Peak() const {
    float p = 0.0f;
    for (float s : data_) p = std::max(p, std::fabs(s));
    return p;
}

float AudioClip::Rms() const {
    double sum = 0.0;
    for (float s : data_) sum += static_cast<double>(s) * s;
    return data_.empty() ? 0.0f : static_cast<float>(std::sqrt(sum / static_cast<double>(data_.size())));
}

} // namespace engine
