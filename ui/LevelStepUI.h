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

    /// Paints the step; a later feature's icon wins over an earlier one (chest over pet over boss).
    void Init(bool haveBoss, bool havePet, bool haveDone, bool haveChest);

private:
    void Paint(bool haveDone, const engine::SpritePtr& icon);
};
