#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Sprite.h"

#include <vector>

namespace engine {
class GameObject;
class Image;
} // namespace engine

/// The row of page dots under a swipe strip: one dot per page, the current one highlighted.
class DotPage : public engine::Behaviour {
public:
    /// Dot template (an inactive child carrying an Image).
    engine::Ref<engine::GameObject> image;
    std::vector<engine::Ref<engine::Image>> dots;
    engine::Color choose{1, 1, 1, 1};
    engine::Color unChoose{1, 1, 1, 0.4f};
    engine::SpritePtr spriteChoose;
    engine::SpritePtr spriteUnChoose;

    /// Destroys every dot.
    void Clean();
    /// Adds a dot for a new page.
    void Add();
    /// Highlights dot `index` (nothing is highlighted for an index outside the row).
    void ChangePage(int index);
};
