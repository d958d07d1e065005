#pragma once
#include "engine/core/Behaviour.h"
#include "engine/ui/Sprite.h"

namespace engine {
class Toggle;
class Image;
} // namespace engine

/// Shows `on` or `off` on the toggle's image with its state.
class ToggleChangeImage : public engine::Behaviour {
public:
    engine::SpritePtr on;
    engine::SpritePtr off;
    engine::Ref<engine::Toggle> toggle; ///< the toggle on this object when unset
    engine::Ref<engine::Image> image;   ///< the image on this object when unset

protected:
    void Start() override;

private:
    void Apply(bool isOn);
};
