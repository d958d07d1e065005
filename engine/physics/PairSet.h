#pragma once
#include <cstdint>
#include <vector>

namespace engine {

/// Open-addressing map from a non-zero 64-bit pair key to a 32-bit value (linear probing with
/// backward-shift erase). Capacity only grows, so a steady workload allocates nothing.
class PairSet {
public:
    static constexpr uint32_t kMissing = 0xffffffffu;

    /// Key of an unordered pair of ids.
    static uint64_t Key(uint32_t a, uint32_t b) {
        return a < b ? (static_cast<uint64_t>(a) << 32 | b) : (static_cast<uint64_t>(b) << 32 | a);
    }

    uint32_t Find(uint64_t key) const;
    /// Inserts or overwrites.
    void Set(uint64_t key, uint32_t value);
    void Erase(uint64_t key);
    void Clear();
    size_t size() const { return count_; }

private:
    static uint64_t Hash(uint64_t k);
    void Grow();

    std::vector<uint64_t> keys_; // 0 marks an empty slot
    std::vector<uint32_t> values_;
    size_t count_ = 0;
    size_t mask_ = 0;
};

} // namespace engine
