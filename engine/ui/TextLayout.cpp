/*
 * Lays out rich text in four passes over items_ and lines_, which Build runs in a fixed order
 * because each reads what the earlier ones wrote. Parse decodes UTF-8 and tags into items with
 * size, colour and style; Measure gives them advances; BreakLines groups them into lines; Place
 * drops lines that do not fit, then computes the block size and pen positions. The preferred-size
 * functions run the same passes on a temporary layout in an oversized rectangle and read back its
 * block.
 */
#include "engine/ui/TextLayout.h"

#include "engine/ui/Font.h"
#include "engine/ui/UiSprites.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace engine {

namespace {

/// Decodes one UTF-8 sequence at `i` (advancing it); malformed bytes read as U+FFFD.
uint32_t NextCodepoint(std::string_view s, size_t& i) {
    auto b = static_cast<uint8_t>(s[i++]);
    if (b < 0x80) return b;
    int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : -1;
    if (extra < 0) return 0xFFFD;
    // The mask keeps the payload bits of the lead byte. For E2 82 AC, extra is 2 and the mask is
    // 0x0F, so cp goes through 0x2 and 0x82 to 0x20AC.
    uint32_t cp = b & (0x3Fu >> extra);
    for (int k = 0; k < extra; ++k) {
        // The offending byte is not consumed, so the next call starts on it. The lead byte always
        // is, which keeps Parse moving forward.
        if (i >= s.size() || (static_cast<uint8_t>(s[i]) & 0xC0) != 0x80) return 0xFFFD;
        cp = (cp << 6) | (static_cast<uint8_t>(s[i++]) & 0x3F);
    }
    return cp;
}

bool ParseHexColor(std::string_view v, Color& out) {
    if (v.empty() || v[0] != '#' || (v.size() != 7 && v.size() != 9)) return false;
    float c[4] = {0, 0, 0, 1};
    for (size_t k = 0; k * 2 + 1 < v.size(); ++k) {
        unsigned byte = 0;
        auto r = std::from_chars(v.data() + 1 + k * 2, v.data() + 3 + k * 2, byte, 16);
        // from_chars stops without an error at a later non-hex character, so the end pointer is
        // checked too: in #1G0000 the first pair would otherwise read as 1.
        if (r.ec != std::errc() || r.ptr != v.data() + 3 + k * 2) return false;
        c[k] = static_cast<float>(byte) / 255.0f;
    }
    out = {c[0], c[1], c[2], c[3]};
    return true;
}

bool ParseColor(std::string_view v, Color& out) {
    if (ParseHexColor(v, out)) return true;
    struct Named {
        const char* name;
        Color c;
    };
    static const Named names[] = {
        {"red", {1, 0, 0, 1}},          {"green", {0, 0.5f, 0, 1}},    {"blue", {0, 0, 1, 1}},
        {"white", {1, 1, 1, 1}},        {"black", {0, 0, 0, 1}},       {"yellow", {1, 0.92f, 0.016f, 1}},
        {"orange", {1, 0.65f, 0, 1}},   {"grey", {0.5f, 0.5f, 0.5f, 1}}, {"gray", {0.5f, 0.5f, 0.5f, 1}},
        {"cyan", {0, 1, 1, 1}},         {"magenta", {1, 0, 1, 1}},     {"purple", {0.5f, 0, 0.5f, 1}},
    };
    if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
    for (const auto& n : names)
        if (v == n.name) {
            out = n.c;
            return true;
        }
    return false;
}

bool ParseNumber(std::string_view v, float& out) {
#if defined(__cpp_lib_to_chars)
    auto r = std::from_chars(v.data(), v.data() + v.size(), out);
    return r.ec == std::errc() && r.ptr == v.data() + v.size();
#else
    // The browser build's standard library parses no floats with from_chars. strtof takes more
    // (signs, spaces, hex, inf): only plain decimal forms are passed to it.
    if (v.empty() || v.size() > 31 || v.find_first_not_of("0123456789.eE-+") != std::string_view::npos) return false;
    // Holds the 31 characters accepted above plus the terminator that strtof needs.
    char buf[32];
    v.copy(buf, v.size());
    buf[v.size()] = 0;
    char* end = nullptr;
    out = std::strtof(buf, &end);
    return end == buf + v.size();
#endif
}

bool IsSpace(const TextItem& it) { return it.sprite < 0 && (it.codepoint == ' ' || it.codepoint == '\n'); }

} // namespace

void TextLayout::Parse(std::string_view text, const TextSettings& s) {
    items_.clear();
    // The bottom entry of each stack is the text's own setting and is never popped, so back()
    // stays valid even with surplus closing tags. Separate stacks let size and colour tags overlap
    // without nesting.
    std::vector<float> sizes{s.fontSize};
    std::vector<Color> colors{s.color};
    int bold = 0;
    auto push = [&](uint32_t cp, int sprite) {
        TextItem it;
        it.codepoint = cp;
        it.sprite = sprite;
        it.size = sizes.back();
        it.color = colors.back();
        it.tagged = colors.size() > 1;
        it.style = bold > 0 ? FontStyle::Bold : s.style;
        items_.push_back(it);
    };
    for (size_t i = 0; i < text.size();) {
        if (s.richText && text[i] == '<') {
            size_t end = text.find('>', i);
            if (end != std::string_view::npos) {
                std::string_view tag = text.substr(i + 1, end - i - 1);
                std::string_view key = tag.substr(0, tag.find('='));
                std::string_view value = key.size() < tag.size() ? tag.substr(key.size() + 1) : std::string_view{};
                bool known = true;
                float n = 0;
                Color c;
                // A percentage applies to the enclosing size: at a base of 40, two nested 50% tags
                // give 20 and then 10. A value that does not parse falls through to the last
                // branch, and the tag is shown as text.
                if (tag == "b") ++bold;
                else if (tag == "/b") bold = std::max(0, bold - 1);
                else if (tag == "i" || tag == "/i") {
                } else if (key == "size" && !value.empty() && value.back() == '%' &&
                           ParseNumber(value.substr(0, value.size() - 1), n))
                    sizes.push_back(sizes.back() * n / 100.0f);
                else if (key == "size" && ParseNumber(value, n)) sizes.push_back(n);
                else if (tag == "/size") {
                    if (sizes.size() > 1) sizes.pop_back();
                } else if (key == "color" && ParseColor(value, c)) {
                    c.a *= s.color.a;
                    colors.push_back(c);
                } else if (tag == "/color") {
                    if (colors.size() > 1) colors.pop_back();
                } else if ((key == "sprite" || key == "sprite index") && ParseNumber(value, n) && n >= 0)
                    push(0, static_cast<int>(n));
                else known = false;
                if (known) {
                    i = end + 1;
                    continue;
                }
            }
        }
        // An unknown tag or a stray bracket arrives here with i unmoved and is read as plain
        // characters.
        uint32_t cp = NextCodepoint(text, i);
        if (cp == '\r') continue;
        if (cp == '\t') cp = ' ';
        push(cp, -1);
    }
}

void TextLayout::Measure() {
    TextItem* prev = nullptr;
    for (TextItem& it : items_) {
        Font* font = FontLibrary::Get(it.style);
        if (it.sprite >= 0) {
            SpritePtr sp = UiSprites::RichTextSprite(it.sprite);
            // A missing sprite, or one with no height, is laid out as a square. At size 40 a 64 by
            // 32 sprite becomes 42 high and 84 wide, starts 8 below the baseline and advances
            // 87.2.
            float aspect = sp && sp->size.y > 0 ? sp->size.x / sp->size.y : 1.0f;
            it.spriteHeight = it.size * 1.05f;
            it.spriteWidth = it.spriteHeight * aspect;
            it.spriteBottom = -it.size * 0.2f;
            it.advance = it.spriteWidth + it.size * 0.08f;
            prev = nullptr;
            continue;
        }
        if (it.codepoint == '\n' || !font) {
            it.advance = 0;
            prev = nullptr;
            continue;
        }
        it.advance = font->Advance(it.codepoint, it.size);
        // Kerning goes into the previous glyph's advance, so the later passes need only sum
        // advances. It applies just between neighbours of equal style and size.
        if (prev && prev->style == it.style && prev->size == it.size)
            prev->advance += font->Kerning(prev->codepoint, it.codepoint, it.size);
        prev = &it;
    }
}

void TextLayout::BreakLines(const TextSettings& s, float width) {
    lines_.clear();
    int n = static_cast<int>(items_.size()), start = 0, lastSpace = -1;
    float x = 0;
    auto push = [&](int first, int last) { lines_.push_back({first, last, 0, 0, 0, 0}); };
    for (int i = 0; i < n; ++i) {
        const TextItem& it = items_[static_cast<size_t>(i)];
        if (it.sprite < 0 && it.codepoint == '\n') {
            // The newline stays in the line it ends, which gives a blank line an item to take its
            // height from.
            push(start, i + 1);
            start = i + 1, x = 0, lastSpace = -1;
            continue;
        }
        bool space = it.sprite < 0 && it.codepoint == ' ';
        // Spaces never cause a break, so they may hang past the edge, and i > start leaves at
        // least one item on a line however narrow the width.
        if (s.wrap && !space && i > start && x + it.advance > width + 0.01f) {
            if (lastSpace >= start) {
                // Breaks after the last space and carries the unfinished word down. For "aa bb"
                // with advances of 10 and a width of 45, the last b would reach 50, so the first
                // line takes items 0 to 2 and the next starts at item 3 with x = 10.
                push(start, lastSpace + 1);
                start = lastSpace + 1;
                x = 0;
                for (int k = start; k < i; ++k) x += items_[static_cast<size_t>(k)].advance;
            } else {
                push(start, i);
                start = i, x = 0;
            }
            lastSpace = -1;
        }
        if (space) lastSpace = i;
        x += it.advance;
    }
    // A text that ends in a newline gets no extra empty line after it.
    if (start < n) push(start, n);
}

void TextLayout::Place(const TextSettings& s, Vec2 rect) {
    Font* base = FontLibrary::Get(s.style);
    for (Line& l : lines_) {
        l.width = 0;
        float w = 0;
        for (int k = l.first; k < l.last; ++k) {
            const TextItem& it = items_[static_cast<size_t>(k)];
            w += it.advance;
            // Trailing spaces add to w but not to the line's width, so they do not shift centred
            // or right-aligned text.
            if (!IsSpace(it)) l.width = w;
            Font* f = FontLibrary::Get(it.style);
            float asc = it.sprite >= 0 ? it.spriteHeight + it.spriteBottom : f ? f->Ascent(it.size) : it.size;
            float desc = it.sprite >= 0 ? -it.spriteBottom : f ? f->Descent(it.size) : 0;
            l.ascent = std::max(l.ascent, asc);
            l.descent = std::max(l.descent, desc);
            l.height = std::max(l.height, f ? f->LineHeight(it.size) : it.size);
        }
        if (l.first == l.last && base) {
            l.ascent = base->Ascent(s.fontSize), l.descent = base->Descent(s.fontSize);
            l.height = base->LineHeight(s.fontSize);
        }
    }
    // Lines that fit from the top; the first always stays.
    size_t kept = lines_.size();
    if (s.truncate) {
        // With ascent 30, descent 10, line height 40, spacing 1 and a rectangle 100 high, the
        // second line ends at 80 and stays; the third ends at 120 and is dropped with all after
        // it.
        float baseline = lines_.empty() ? 0 : lines_[0].ascent; // below the top
        for (size_t i = 1; i < lines_.size(); ++i) {
            baseline += lines_[i].height * s.lineSpacing;
            if (baseline + lines_[i].descent > rect.y + 0.5f) {
                kept = i;
                break;
            }
        }
    }
    fits_ = kept == lines_.size();
    if (kept < lines_.size()) {
        // Has to run before lines_ shrinks, since it reads the first dropped line to find where
        // the kept items end.
        items_.resize(static_cast<size_t>(lines_[kept].first));
        lines_.resize(kept);
    }
    lineCount_ = static_cast<int>(lines_.size());
    if (lines_.empty()) {
        block_ = Vec2(0);
        return;
    }
    float height = lines_[0].ascent + lines_.back().descent, widest = 0;
    for (size_t i = 1; i < lines_.size(); ++i) height += lines_[i].height * s.lineSpacing;
    for (const Line& l : lines_) widest = std::max(widest, l.width);
    block_ = {widest, height};
    if (widest > rect.x + 0.5f || height > rect.y + 0.5f) fits_ = false;
    Vec2 frac = AnchorFraction(s.alignment);
    // Positions count upwards from the rectangle's bottom. For a block of 80 in a height of 100
    // with ascent 30, a frac.y of 1, 0.5 or 0 puts the first baseline at 70, 60 or 50.
    float baseline = rect.y - (rect.y - height) * (1.0f - frac.y) - lines_[0].ascent;
    for (size_t i = 0; i < lines_.size(); ++i) {
        const Line& l = lines_[i];
        if (i > 0) baseline -= l.height * s.lineSpacing;
        float x = (rect.x - l.width) * frac.x;
        for (int k = l.first; k < l.last; ++k) {
            TextItem& it = items_[static_cast<size_t>(k)];
            it.pen = {x, baseline};
            it.line = static_cast<int>(i);
            x += it.advance;
        }
    }
}

void TextLayout::Build(std::string_view text, const TextSettings& settings, Vec2 rectSize) {
    Parse(text, settings);
    Measure();
    BreakLines(settings, rectSize.x);
    Place(settings, rectSize);
}

float TextLayout::PreferredWidth(std::string_view text, const TextSettings& settings) {
    TextSettings s = settings;
    s.wrap = false;
    s.truncate = false;
    TextLayout l;
    l.Build(text, s, {1e6f, 1e6f});
    return l.blockSize().x;
}

float TextLayout::PreferredHeight(std::string_view text, const TextSettings& settings, float width) {
    TextSettings s = settings;
    s.truncate = false;
    TextLayout l;
    l.Build(text, s, {width, 1e6f});
    return l.blockSize().y;
}

} // namespace engine
