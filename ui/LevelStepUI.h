#pragma once
#include "engine/core/Behaviour.h"
#include "engine/ui/Sprite.h"

namespace engine {
class Image;
}

/// One level of the world strip: a disc, an optional icon (boss, pet or chest) and a tick.
class LevelStepUI : public engine::Behaviour {
public:
    engine::Ref<engine::Image> image;     ///< the icon
    engine::Ref<engine::Image> mainImage; ///< the disc
    engine::Ref<engine::GameObject> check;
    engine::SpritePtr boss;
    engine::SpritePtr pet;
    engine::SpritePtr main; ///< the finished disc
    engine::SpritePtr chest;
    /// Tint of a finished disc, so it reads against the floor and the open discs.
    engine::Color doneColor{1, 1, 1, 1};
    /// The ring around the level about to be played; none leaves the strip unmarked.
    engine::Ref<engine::GameObject> current;

    /// Paints the step; a later feature's icon wins over an earlier one (chest over pet over boss).
    void Init(bool haveBoss, bool havePet, bool haveDone, bool haveChest);
    /// Shows or hides the current-level ring.
    void MarkCurrent(bool isCurrent);

private:
    void Paint(bool haveDone, const engine::SpritePtr& icon);
    void PaintDone();
};
