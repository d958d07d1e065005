#pragma once
#include "engine/core/MathTypes.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/Rect.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {

struct TextSettings {
    /// Reference pixels.
    float fontSize = 40.0f;
    FontStyle style = FontStyle::Bold;
    Color color{1, 1, 1, 1};
    TextAnchor alignment = TextAnchor::UpperLeft;
    /// Breaks lines at spaces (or inside a word longer than the width) to fit the width.
    bool wrap = true;
    /// Drops lines that do not fit the height (the first line always stays).
    bool truncate = true;
    float lineSpacing = 1.0f;
    bool richText = true;
};

/// A laid-out glyph or inline sprite. `pen` is its origin on the baseline, relative to the
/// rectangle's bottom-left corner, in reference pixels.
struct TextItem {
    uint32_t codepoint = 0;
    /// Rich-text sprite index, or -1 for a glyph.
    int sprite = -1;
    float size = 0;
    FontStyle style = FontStyle::Bold;
    Color color{1};
    /// Inside a <color> tag (its colour replaces the text's colour).
    bool tagged = false;
    Vec2 pen{0};
    float advance = 0;
    int line = 0;
    /// Bottom and height of an inline sprite's box relative to the pen.
    float spriteBottom = 0, spriteHeight = 0, spriteWidth = 0;
};

/// Turns a string with the rich-text tags <size=N> (or N%), <color=#RRGGBB>, <color=#RRGGBBAA>
/// (or a colour name), <b>, <i> (accepted, drawn upright), <sprite=N> and their closing tags, plus
/// '\n', into positioned items inside a rectangle. Tags it does not know are shown as text.
class TextLayout {
public:
    void Build(std::string_view text, const TextSettings& settings, Vec2 rectSize);

    const std::vector<TextItem>& items() const { return items_; }
    int lineCount() const { return lineCount_; }
    /// Widest line and total height of the laid-out block.
    Vec2 blockSize() const { return block_; }
    /// False when some line was dropped or the block is wider or taller than the rectangle.
    bool fits() const { return fits_; }

    /// Width of the text on one line per '\n' (no wrapping).
    static float PreferredWidth(std::string_view text, const TextSettings& settings);
    /// Height of the text wrapped to `width` (no truncation).
    static float PreferredHeight(std::string_view text, const TextSettings& settings, float width);

private:
    struct Line {
        int first, last; // items [first, last)
        float width, ascent, descent, height;
    };
    void Parse(std::string_view text, const TextSettings& s);
    void Measure();
    void BreakLines(const TextSettings& s, float width);
    void Place(const TextSettings& s, Vec2 rectSize);

    std::vector<TextItem> items_;
    std::vector<Line> lines_;
    int lineCount_ = 0;
    Vec2 block_{0};
    bool fits_ = true;
};

} // namespace engine
