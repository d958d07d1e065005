#pragma once
#include "engine/core/MathTypes.h"
#include "engine/ui/Rect.h"
#include "engine/ui/Sprite.h"

#include <string_view>

namespace engine {

class Button;
class Image;
class RectTransform;
class ScrollRect;
class Text;
class Toggle;

/// Shortcuts that build the toolkit's usual pieces in the game's look (bold outlined labels,
/// rounded sliced panels with soft shadows, chunky buttons with a darker lip). Sizes and positions
/// are reference pixels; `anchor` is both anchors and the pivot unless stated.
class UiBuilder {
public:
    /// A bare rectangle.
    static RectTransform* AddRect(RectTransform* parent, std::string_view name, Vec2 size, Vec2 pos = {0, 0},
                                  Vec2 anchor = {0.5f, 0.5f});
    /// A rectangle filling its parent with insets.
    static RectTransform* AddFill(RectTransform* parent, std::string_view name, float left = 0, float bottom = 0,
                                  float right = 0, float top = 0);
    static Image* AddImage(RectTransform* parent, std::string_view name, SpritePtr sprite, Color color, Vec2 size,
                           Vec2 pos = {0, 0}, Vec2 anchor = {0.5f, 0.5f});
    /// A rounded, 9-sliced image with corners of `radius`.
    static Image* AddRounded(RectTransform* parent, std::string_view name, Color color, Vec2 size, float radius,
                             Vec2 pos = {0, 0}, Vec2 anchor = {0.5f, 0.5f});
    /// A soft shadow for a rectangle of `size` at `pos`, dropped `drop` units; add it before the
    /// rectangle so it draws underneath.
    static Image* AddShadow(RectTransform* parent, Vec2 size, Vec2 pos, float radius, float drop = 14,
                            Vec2 anchor = {0.5f, 0.5f}, float alpha = 0.35f);
    /// A label filling `parent` (or sized, when `size` is not zero), bold, with a dark outline when
    /// `outline` > 0 (its width in reference pixels). It wraps, and shrinks down to half its size
    /// when its words outgrow the box.
    static Text* AddLabel(RectTransform* parent, std::string_view name, std::string_view text, int fontSize,
                          Color color = {1, 1, 1, 1}, TextAnchor align = TextAnchor::MiddleCenter,
                          float outline = 4, Vec2 size = {0, 0}, Vec2 pos = {0, 0});
    /// A chunky rounded button: a darker lip under a face tinted by the button's transitions, a
    /// gloss and an outlined label (rich text allowed).
    static Button* AddButton(RectTransform* parent, std::string_view name, std::string_view label, Color color,
                             Vec2 size, Vec2 pos = {0, 0}, Vec2 anchor = {0.5f, 0.5f}, int fontSize = 56);
    /// A segment toggle: grey when off, `onColor` when on, with a label.
    static Toggle* AddToggle(RectTransform* parent, std::string_view name, std::string_view label, Color onColor,
                             Vec2 size, Vec2 pos = {0, 0});
    /// A scroll view with a clipping viewport and a content rectangle anchored to its top-left.
    static ScrollRect* AddScrollView(RectTransform* parent, std::string_view name, Vec2 size, Vec2 pos = {0, 0},
                                     bool horizontal = true, bool vertical = false);

    /// The game's palette.
    static Color Darker(Color c, float f = 0.72f) { return {c.r * f, c.g * f, c.b * f, c.a}; }
    static constexpr Color kGreen{0.35f, 0.80f, 0.25f, 1};
    static constexpr Color kBlue{0.22f, 0.58f, 0.95f, 1};
    static constexpr Color kOrange{1.0f, 0.62f, 0.18f, 1};
    static constexpr Color kPurple{0.62f, 0.38f, 0.92f, 1};
    static constexpr Color kGrey{0.62f, 0.64f, 0.68f, 1};
    static constexpr Color kOutline{0.12f, 0.12f, 0.22f, 1};
    static constexpr Color kPanel{1.0f, 0.97f, 0.92f, 1};
};

} // namespace engine
