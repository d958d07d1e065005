/*
 * Builds clips from ready samples or from a maker that runs later, and measures their level. The
 * factories reject unusable input with a null pointer, so a constructed clip has a positive length
 * and frequency. Both routes pass their samples through the same clean-up, and a mutex with an
 * atomic flag lets several threads ask for a deferred clip while one makes it.
 */
#include "engine/audio/AudioClip.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace engine {

namespace {
std::atomic<uint64_t> g_nextId{1};

// NaN and infinities become silence first, because clamping would let a NaN through.
void Sanitize(std::vector<float>& samples) {
    for (float& s : samples)
        s = std::isfinite(s) ? std::clamp(s, -1.0f, 1.0f) : 0.0f;
}
} // namespace

AudioClip::AudioClip(std::string name, std::vector<float> data, size_t count, int frequency, Maker make)
    : name_(std::move(name)), count_(count), frequency_(frequency), id_(g_nextId++), data_(std::move(data)),
      make_(std::move(make)) {
    // Without a maker the samples are already in place, so data() never needs the lock.
    ready_.store(!make_, std::memory_order_release);
}

AudioClipPtr AudioClip::Create(std::string name, std::vector<float> samples, int frequency) {
    if (samples.empty() || frequency <= 0) {
        Log::Error("AudioClip \"{}\": {} samples at {} Hz is not a clip", name, samples.size(), frequency);
        return nullptr;
    }
    Sanitize(samples);
    // Taken before the vector is moved from, since the moved-from size can't be relied on.
    const size_t count = samples.size();
    return AudioClipPtr(new AudioClip(std::move(name), std::move(samples), count, frequency, nullptr));
}

AudioClipPtr AudioClip::CreateDeferred(std::string name, size_t count, Maker make, int frequency) {
    if (count == 0 || frequency <= 0 || !make) {
        Log::Error("AudioClip \"{}\": {} deferred samples at {} Hz is not a clip", name, count, frequency);
        return nullptr;
    }
    return AudioClipPtr(new AudioClip(std::move(name), {}, count, frequency, std::move(make)));
}

AudioClipPtr AudioClip::FromInt16(std::string name, const int16_t* samples, size_t count, int frequency) {
    std::vector<float> data(count);
    // A null pointer leaves the zeros, giving a silent clip of the asked length. Dividing by 32768
    // maps -32768 to exactly -1.
    for (size_t i = 0; i < count && samples; ++i)
        data[i] = static_cast<float>(samples[i]) / 32768.0f;
    return Create(std::move(name), std::move(data), frequency);
}

void AudioClip::Prepare() const {
    std::lock_guard lock(makeMutex_);
    // A thread that waited for the lock finds the work done here. The mutex already orders the
    // data, so a relaxed load is enough.
    if (ready_.load(std::memory_order_relaxed)) return;
    std::vector<float> made = make_();
    assert(made.size() == count_ && "a deferred clip's maker returned another length than announced");
    if (made.size() != count_) {
        Log::Error("AudioClip \"{}\": made {} samples, announced {}", name_, made.size(), count_);
        made.resize(count_, 0.0f);
    }
    Sanitize(made);
    data_ = std::move(made);
    // Frees whatever the maker captured; it isn't called again.
    make_ = nullptr;
    // Stored last with release order, so a reader that sees true through an acquire load also sees
    // the finished data_.
    ready_.store(true, std::memory_order_release);
}

float AudioClip::Peak() const {
    float p = 0.0f;
    for (float s : data())
        p = std::max(p, std::fabs(s));
    return p;
}

float AudioClip::Rms() const {
    const auto& d = data();
    double sum = 0.0;
    for (float s : d)
        sum += static_cast<double>(s) * s;
    return d.empty() ? 0.0f : static_cast<float>(std::sqrt(sum / static_cast<double>(d.size())));
}

} // namespace engine
