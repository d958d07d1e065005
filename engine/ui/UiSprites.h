#pragma once
#include "engine/ui/Sprite.h"

#include <string_view>

namespace engine {

/// The toolkit's own pictures, drawn in code into one RGBA atlas (on its first upload, or read from
/// the disk cache; never headless) so that most UI draws
/// from a single texture: "white", "rounded" (radius 48 px, 9-sliced), "roundedSmall" (radius 16),
/// "shadow" (a soft blurred rounded rectangle, 9-sliced, drawn black at low alpha behind panels),
/// "circle", "ring", "coin" (gold disc with a rim), "play" (triangle), "check", "arrow" (points
/// left), "gloss" (white fading to clear downwards) and "star".
/// Also the rich-text sprite table: <sprite=N> draws entry N; entry 0 is the coin.
/// Without a GL context the sprites have their sizes but texture 0 until EnsureTexture runs with one.
class UiSprites {
public:
    static void Build();
    /// Uploads the atlas once a GL context is current (the UI pass calls it every frame).
    static void EnsureTexture();
    /// Drops the GL texture (before the context goes); the sprites keep their sizes and get a new
    /// texture from the next EnsureTexture.
    static void ReleaseTexture();
    static void Release();

    static SpritePtr White();
    /// Null with an error for an unknown name.
    static SpritePtr Get(std::string_view name);

    static SpritePtr RichTextSprite(int index);
    static void SetRichTextSprite(int index, SpritePtr sprite);
    static int richTextSpriteCount();
};

} // namespace engine
