/*
 * Maps non-zero 64-bit keys to 32-bit values in a flat hash table with linear probing. Key 0 marks
 * an empty slot, and at least half the slots stay empty, so every probe loop ends.
 */
#include "engine/physics/PairSet.h"

#include <algorithm>
#include <cassert>

namespace engine {

// Mixes high bits into the low ones, since the mask keeps only those.
uint64_t PairSet::Hash(uint64_t k) {
    k ^= k >> 33;
    k *= 0xff51afd7ed558ccdull;
    k ^= k >> 33;
    k *= 0xc4ceb9fe1a85ec53ull;
    k ^= k >> 33;
    return k;
}

uint32_t PairSet::Find(uint64_t key) const {
    // Also covers a table with no slots allocated yet.
    if (count_ == 0) return kMissing;
    for (size_t i = Hash(key) & mask_;; i = (i + 1) & mask_) {
        if (keys_[i] == key) return values_[i];
        if (keys_[i] == 0) return kMissing;
    }
}

void PairSet::Set(uint64_t key, uint32_t value) {
    assert(key != 0 && "PairSet: key 0 is reserved for empty slots");
    // With 256 slots, the 128th key fits and the next Set grows the table to 512.
    if ((count_ + 1) * 2 > keys_.size()) Grow();
    for (size_t i = Hash(key) & mask_;; i = (i + 1) & mask_) {
        if (keys_[i] == key) {
            values_[i] = value;
            return;
        }
        if (keys_[i] == 0) {
            keys_[i] = key;
            values_[i] = value;
            ++count_;
            return;
        }
    }
}

void PairSet::Erase(uint64_t key) {
    if (count_ == 0) return;
    size_t i = Hash(key) & mask_;
    while (keys_[i] != key) {
        if (keys_[i] == 0) return;
        i = (i + 1) & mask_;
    }
    // Shift later members of the probe run back so no lookup stops early at the hole.
    size_t hole = i;
    for (size_t j = (i + 1) & mask_; keys_[j] != 0; j = (j + 1) & mask_) {
        size_t home = Hash(keys_[j]) & mask_;
        // An entry may move unless its home lies after the hole, up to j. With hole 5 and j 7,
        // home 5 moves and home 6 stays; the second case handles wrap-around.
        bool movable = hole <= j ? (home <= hole || home > j) : (home <= hole && home > j);
        if (movable) {
            keys_[hole] = keys_[j];
            values_[hole] = values_[j];
            hole = j;
        }
    }
    keys_[hole] = 0;
    --count_;
}

void PairSet::Clear() {
    std::fill(keys_.begin(), keys_.end(), 0);
    count_ = 0;
}

void PairSet::Grow() {
    std::vector<uint64_t> oldKeys = std::move(keys_);
    std::vector<uint32_t> oldValues = std::move(values_);
    // Capacity stays a power of two, as the mask requires.
    size_t cap = oldKeys.empty() ? 256 : oldKeys.size() * 2;
    keys_.assign(cap, 0);
    values_.assign(cap, 0);
    mask_ = cap - 1;
    count_ = 0;
    for (size_t i = 0; i < oldKeys.size(); ++i)
        if (oldKeys[i] != 0) Set(oldKeys[i], oldValues[i]);
}

} // namespace engine
