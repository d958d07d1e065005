#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"

/// A radio-style selectable button: choosing one unselects the one chosen before among the
/// buttons of the same T (each T has its own `current`).
template <typename T> class ButtonExtend : public engine::Behaviour {
public:
    engine::Ref<engine::Image> selectImage;
    engine::SpritePtr choose;
    engine::SpritePtr unChoose;
    engine::Color colorChoose = engine::Colors::white;
    engine::Color colorUnChoose = engine::Colors::white;

    /// The chosen button of this T; none at first and once it is destroyed.
    static inline engine::Ref<ButtonExtend<T>> current;

    /// Nothing without a selectImage.
    void Choose() {
        if (!selectImage) return;
        if (ButtonExtend* previous = current.get(); previous && previous != this) previous->UnSelect();
        Select();
        current = this;
    }
    void Select() { Show(choose, colorChoose); }
    void UnSelect() { Show(unChoose, colorUnChoose); }

private:
    void Show(const engine::SpritePtr& sprite, const engine::Color& color) {
        engine::Image* image = selectImage.get();
        if (!image) return;
        image->SetSprite(sprite);
        image->SetColor(color);
    }
};
