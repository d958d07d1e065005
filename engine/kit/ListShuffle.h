#pragma once
#include "engine/core/Random.h"

#include <utility>
#include <vector>

namespace engine {

/// Fisher-Yates shuffle with the run's seeded generator.
template <typename T> void Shuffle(std::vector<T>& list) {
    for (int i = static_cast<int>(list.size()) - 1; i > 0; --i) std::swap(list[i], list[Random::Range(0, i + 1)]);
}

} // namespace engine
