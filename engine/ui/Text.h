#pragma once
#include "engine/ui/Graphic.h"
#include "engine/ui/TextLayout.h"

#include <string>
#include <string_view>

namespace engine {

/// A label drawn from the glyph atlases, with the rich-text tags of TextLayout. The colour
/// multiplies untagged text; <color> replaces it but keeps its alpha. An Outline on the object
/// draws a true outline; a Shadow a dropped copy. Layout is redone only when the text, a setting or
/// the rectangle's size changes.
class Text : public Graphic {
public:
    enum class HorizontalWrapMode { Wrap, Overflow };
    enum class VerticalWrapMode { Truncate, Overflow };

    const std::string& text() const { return text_; }
    void SetText(std::string_view text);
    /// Reference pixels.
    int fontSize() const { return fontSize_; }
    void SetFontSize(int size);
    FontStyle fontStyle() const { return style_; }
    void SetFontStyle(FontStyle s);
    TextAnchor alignment() const { return alignment_; }
    void SetAlignment(TextAnchor a);
    HorizontalWrapMode horizontalOverflow() const { return hWrap_; }
    void SetHorizontalOverflow(HorizontalWrapMode m);
    VerticalWrapMode verticalOverflow() const { return vWrap_; }
    void SetVerticalOverflow(VerticalWrapMode m);
    float lineSpacing() const { return lineSpacing_; }
    void SetLineSpacing(float s);
    bool supportRichText() const { return richText_; }
    void SetSupportRichText(bool v);
    /// Shrinks the size (down to the minimum) until the text fits the rectangle.
    bool resizeTextForBestFit() const { return bestFit_; }
    void SetResizeTextForBestFit(bool v);
    int resizeTextMinSize() const { return minSize_; }
    void SetResizeTextMinSize(int s);
    int resizeTextMaxSize() const { return maxSize_; }
    void SetResizeTextMaxSize(int s);

    /// The size used after best fit.
    float appliedFontSize();
    float preferredWidth();
    float preferredHeight();
    /// Laid out for the current rectangle.
    const TextLayout& layout();

    void Populate(std::vector<UiQuad>& out) override;
    void Emit(const UiEmitContext& ctx) override;
    bool GetLayoutProperties(int axis, LayoutProps& out) const override;

private:
    TextSettings Settings(float size) const;
    void Refresh();
    void BuildQuads(float pixelScale, float outlineWidth);
    void Colored(const std::vector<UiQuad>& src, const std::vector<uint8_t>& tagged, std::vector<UiQuad>& out) const;
    void Dirty() { dirty_ = true; }

    std::string text_;
    int fontSize_ = 40;
    FontStyle style_ = FontStyle::Bold;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    HorizontalWrapMode hWrap_ = HorizontalWrapMode::Wrap;
    VerticalWrapMode vWrap_ = VerticalWrapMode::Truncate;
    float lineSpacing_ = 1.0f;
    bool richText_ = true;
    bool bestFit_ = false;
    int minSize_ = 10;
    int maxSize_ = 40;

    bool dirty_ = true;
    Vec2 builtFor_{-1.0f};
    float applied_ = 40.0f;
    uint32_t layoutVersion_ = 0;
    TextLayout layout_;
    float prefWidth_ = -1.0f;
    float prefHeightFor_ = -1.0f, prefHeight_ = 0.0f;

    // Glyph quads for the last pixel scale and outline width.
    uint32_t quadsVersion_ = ~0u;
    uint32_t quadsEpoch_ = ~0u;
    float quadsScale_ = -1.0f, quadsOutline_ = -1.0f;
    Vec2 quadsOrigin_{0.0f};
    std::vector<UiQuad> fill_, outline_;
    std::vector<uint8_t> fillTagged_, outlineTagged_;
};

} // namespace engine
