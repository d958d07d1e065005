#pragma once
#include "collection/Page.h"

#include "engine/core/Ref.h"

#include <functional>
#include <vector>

namespace engine {
class GameObject;
}
class AnimalSelectUI;
struct AnimalData;

/// One page of the pet list: up to nine entries in a grid.
class AnimalsPage : public Page {
public:
    /// Entry template (inactive, carries an AnimalSelectUI).
    engine::Ref<engine::GameObject> sample;
    void Init(const std::vector<AnimalData*>& data, const std::function<void(AnimalSelectUI*)>& onSelect);
};
