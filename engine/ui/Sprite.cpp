/*
 * Creates shared sprites from a texture id and a region, with 100 standing in for any
 * pixelsPerUnit that is not above zero.
 */
#include "engine/ui/Sprite.h"

namespace engine {

SpritePtr Sprite::Create(uint32_t texture, Vec2 size, Vec4 uv, Vec4 border, float pixelsPerUnit, std::string name) {
    auto s = std::make_shared<Sprite>();
    s->texture = texture;
    s->uv = uv;
    s->size = size;
    s->border = border;
    s->pixelsPerUnit = pixelsPerUnit > 0.0f ? pixelsPerUnit : 100.0f;
    s->name = std::move(name);
    return s;
}

} // namespace engine
