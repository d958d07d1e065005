/*
 * Draws a set of named shapes into one square atlas and hands them out as shared sprites. Build
 * only places the cells and fills in the sprite records; the pixels are made or loaded by the
 * first EnsureTexture with a GL context, which also writes the texture name into each sprite. A
 * shape is a function from a pixel position to a colour, often a signed distance turned into
 * coverage. Cells are matched to definitions by position, so Build and PaintAtlas must go through
 * the table in the same order.
 */
#include "engine/ui/UiSprites.h"

#include "engine/core/Log.h"
#include "engine/platform/DiskCache.h"
#include "engine/ui/UiRenderer.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

namespace {

constexpr int kAtlas = 512;
// Pixels between cells and along the atlas border. PaintAtlas spills 2 pixels over each side of a
// cell, so two neighbours use 4 of the 6.
constexpr int kGap = 6;

/// Straight (not premultiplied) colour; alpha is coverage.
using Painter = std::function<Color(Vec2 p, Vec2 size)>;

struct Def {
    const char* name;
    int w, h;
    Vec4 border;
    Painter paint;
};

// Turns a distance in pixels, negative inside, into an edge one pixel wide: -0.5 and below give 1,
// 0 gives 0.5, and 0.5 and above give 0.
float Coverage(float sdf) { return std::clamp(0.5f - sdf, 0.0f, 1.0f); }
// Eased step from 0 at e0 to 1 at e1; the two must differ, as their difference is a divisor.
float Smooth(float e0, float e1, float x) {
    float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}
Color Mix(const Color& a, const Color& b, float t) { return a + (b - a) * t; }
Color White(float alpha) { return {1, 1, 1, alpha}; }

// Signed distance to a box centred on the origin, with `half` measured to the straight sides. For
// half 63 and radius 48, the centre has q = -15 and gets -15 - 48 = -63, its distance to the
// nearest side.
float RoundBox(Vec2 p, Vec2 half, float r) {
    Vec2 q = glm::abs(p) - half + Vec2(r);
    return glm::length(glm::max(q, Vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - r;
}

// Unsigned distance to the line from a to b, which must not coincide.
float Segment(Vec2 p, Vec2 a, Vec2 b) {
    Vec2 pa = p - a, ba = b - a;
    float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
    return glm::length(pa - ba * h);
}

// Signed distance, negative inside, for either winding: `s` flips the side tests to match. The
// componentwise minimum keeps the smallest squared distance in x and, in y, a value that is
// positive only when p is on the inner side of all three edges.
float Triangle(Vec2 p, Vec2 p0, Vec2 p1, Vec2 p2) {
    Vec2 e0 = p1 - p0, e1 = p2 - p1, e2 = p0 - p2;
    Vec2 v0 = p - p0, v1 = p - p1, v2 = p - p2;
    Vec2 q0 = v0 - e0 * std::clamp(glm::dot(v0, e0) / glm::dot(e0, e0), 0.0f, 1.0f);
    Vec2 q1 = v1 - e1 * std::clamp(glm::dot(v1, e1) / glm::dot(e1, e1), 0.0f, 1.0f);
    Vec2 q2 = v2 - e2 * std::clamp(glm::dot(v2, e2) / glm::dot(e2, e2), 0.0f, 1.0f);
    float s = e0.x * e2.y - e0.y * e2.x > 0 ? 1.0f : -1.0f;
    Vec2 d = glm::min(glm::min(Vec2(glm::dot(q0, q0), s * (v0.x * e0.y - v0.y * e0.x)),
                               Vec2(glm::dot(q1, q1), s * (v1.x * e1.y - v1.y * e1.x))),
                      Vec2(glm::dot(q2, q2), s * (v2.x * e2.y - v2.y * e2.x)));
    return -std::sqrt(d.x) * (d.y > 0 ? 1.0f : -1.0f);
}

/// Five-pointed star, a point up; `r` outer radius, `rf` inner/outer ratio.
float Star(Vec2 p, float r, float rf) {
    // Mirroring about the vertical axis and along k1 and k2 folds the plane, so that one edge
    // stands for all ten.
    const Vec2 k1{0.809016994f, -0.587785252f}, k2{-k1.x, k1.y};
    p.x = std::fabs(p.x);
    p -= 2.0f * std::max(glm::dot(k1, p), 0.0f) * k1;
    p -= 2.0f * std::max(glm::dot(k2, p), 0.0f) * k2;
    p.x = std::fabs(p.x);
    p.y -= r;
    Vec2 ba = rf * Vec2(-k1.y, k1.x) - Vec2(0, 1);
    float h = std::clamp(glm::dot(p, ba) / glm::dot(ba, ba), 0.0f, r);
    return glm::length(p - ba * h) * ((p.y * ba.x - p.x * ba.y) > 0 ? 1.0f : -1.0f);
}

Color Coin(Vec2 p, Vec2 size) {
    Vec2 c = size * 0.5f;
    // A 128 pixel cell gives 62, which leaves 2 pixels clear for the soft edge.
    float R = c.x - 2.0f;
    Vec2 d = p - c;
    float r = glm::length(d);
    float v = std::clamp((d.y / R + 1.0f) * 0.5f, 0.0f, 1.0f); // 0 bottom, 1 top
    const Color outline{0.52f, 0.29f, 0.03f, 1}, rimLo{0.86f, 0.50f, 0.05f, 1}, rimHi{0.99f, 0.74f, 0.20f, 1};
    const Color faceLo{0.98f, 0.70f, 0.12f, 1}, faceHi{1.0f, 0.90f, 0.38f, 1}, groove{0.78f, 0.45f, 0.04f, 1};
    const Color emboss{0.93f, 0.60f, 0.08f, 1};
    Color col = outline;
    col = Mix(col, Mix(rimLo, rimHi, v), Smooth(R - 3.5f, R - 2.5f, R - r)); // rim inside the outline
    // With R = 62 the groove reaches out to about 45.9 and the face to 42.9, leaving a ring 3
    // pixels wide.
    float inner = R * 0.74f;
    col = Mix(col, groove, Smooth(-0.8f, 0.8f, inner - r));                      // groove ring
    col = Mix(col, Mix(faceLo, faceHi, v), Smooth(-0.8f, 0.8f, inner - 3.0f - r)); // face
    // Adding to d moves the star 2 pixels down. The bevel samples it 1.5 pixels higher and keeps
    // only what lies outside this one.
    float star = Star(d + Vec2(0, 2.0f), R * 0.40f, 0.5f);
    col = Mix(col, emboss, Coverage(star));
    // Bevel of the star: light on its upper edge.
    col = Mix(col, faceHi, Coverage(std::fabs(Star(d + Vec2(0, 0.5f), R * 0.40f, 0.5f)) - 0.8f) * 0.6f *
                               (star > 0 ? 1.0f : 0.0f));
    // Shine: a soft highlight towards the top left.
    Vec2 h = (d - Vec2(-R * 0.32f, R * 0.38f)) / Vec2(R * 0.34f, R * 0.2f);
    float shine = std::exp(-glm::dot(h, h) * 1.6f) * 0.55f;
    col = Mix(col, Color(1, 1, 1, 1), shine);
    // Set last, because the mixes above blend alpha too.
    col.a = Coverage(r - R);
    return col;
}

// Painters get y counted upwards. A 9-slice border must enclose the curved corner: "rounded" is
// inset by 1 with radius 48, so its curve ends at 49, within the border of 50.
const std::vector<Def>& Defs() {
    static const std::vector<Def> defs = {
        {"white", 8, 8, {0, 0, 0, 0}, [](Vec2, Vec2) { return White(1); }},
        {"rounded", 128, 128, {50, 50, 50, 50},
         [](Vec2 p, Vec2 s) { return White(Coverage(RoundBox(p - s * 0.5f, s * 0.5f - Vec2(1), 48))); }},
        {"roundedSmall", 64, 64, {18, 18, 18, 18},
         [](Vec2 p, Vec2 s) { return White(Coverage(RoundBox(p - s * 0.5f, s * 0.5f - Vec2(1), 16))); }},
        // The focus frame: a rounded outline 7 px thick, 9-sliced like "rounded".
        {"frame", 128, 128, {50, 50, 50, 50},
         [](Vec2 p, Vec2 s) {
             // The absolute value turns the filled box into a line, 3.5 pixels to each side of its
             // outline: from 1.5 to 8.5 pixels inside the cell.
             return White(Coverage(std::fabs(RoundBox(p - s * 0.5f, s * 0.5f - Vec2(5), 44)) - 3.5f));
         }},
        {"shadow", 192, 192, {92, 92, 92, 92},
         [](Vec2 p, Vec2 s) {
             // The box sits 40 pixels inside the cell to leave room for the blur. Alpha is 0.5
             // along a straight side of the box and falls to about 0.006 at the cell's edge.
             float d = RoundBox(p - s * 0.5f, s * 0.5f - Vec2(40), 48);
             return White(0.5f * std::erfc(d / (16.0f * 1.41421356f)));
         }},
        {"circle", 128, 128, {0, 0, 0, 0},
         [](Vec2 p, Vec2 s) { return White(Coverage(glm::length(p - s * 0.5f) - 62.0f)); }},
        {"ring", 128, 128, {0, 0, 0, 0},
         [](Vec2 p, Vec2 s) { return White(Coverage(std::fabs(glm::length(p - s * 0.5f) - 55.0f) - 7.0f)); }},
        {"coin", 128, 128, {0, 0, 0, 0}, Coin},
        {"star", 128, 128, {0, 0, 0, 0},
         [](Vec2 p, Vec2 s) { return White(Coverage(Star(p - s * 0.5f + Vec2(0, 4), 60.0f, 0.48f) - 1.0f)); }},
        {"play", 64, 64, {0, 0, 0, 0},
         [](Vec2 p, Vec2) { return White(Coverage(Triangle(p, {14, 8}, {14, 56}, {56, 32}) - 4.0f)); }},
        {"check", 64, 64, {0, 0, 0, 0},
         [](Vec2 p, Vec2) {
             // The smaller distance joins both strokes, and taking 6 off it makes them 12 pixels
             // thick with round ends.
             float d = std::min(Segment(p, {10, 32}, {26, 16}), Segment(p, {26, 16}, {54, 48}));
             return White(Coverage(d - 6.0f));
         }},
        {"arrow", 64, 64, {0, 0, 0, 0},
         [](Vec2 p, Vec2) { return White(Coverage(Triangle(p, {8, 32}, {54, 56}, {54, 8}) - 2.0f)); }},
        {"gloss", 16, 64, {0, 0, 0, 0}, [](Vec2 p, Vec2 s) { return White(Smooth(0, s.y, p.y)); }},
    };
    return defs;
}

struct Entry {
    std::string name;
    std::shared_ptr<Sprite> sprite;
};

struct State {
    std::vector<uint8_t> pixels; // painted on the first upload
    std::vector<std::pair<int, int>> cells; // atlas corner of each entry of Defs()
    std::vector<Entry> sprites;
    std::vector<SpritePtr> richText;
    uint32_t texture = 0;
    bool built = false;
} S;

} // namespace

namespace {

#ifndef NIMBREL_UI_SPRITES_SOURCE_HASH
#define NIMBREL_UI_SPRITES_SOURCE_HASH 0ull
#endif

/// Paints every cell into the atlas at the places Build gave them, or reads the atlas back from the
/// disk cache when this build painted it before (the key covers this file and the compiler).
void PaintAtlas() {
    S.pixels.assign(static_cast<size_t>(kAtlas) * kAtlas * 4, 0);
    const int size = kAtlas;
    const uint64_t key = DiskCache::Hash(&size, sizeof size, DiskCache::HashText(__VERSION__, NIMBREL_UI_SPRITES_SOURCE_HASH));
    if (DiskCache::Load("textures/UiAtlas", key, S.pixels.data(), S.pixels.size())) return;
    size_t cell = 0;
    for (const Def& d : Defs()) {
        // Build stops early when the atlas is full, which leaves fewer cells than definitions.
        if (cell >= S.cells.size()) break;
        const auto [x, y] = S.cells[cell++];
        Vec2 size(static_cast<float>(d.w), static_cast<float>(d.h));
        // The gap around each cell repeats its edge so linear filtering never reaches a neighbour.
        for (int py = -2; py < d.h + 2; ++py)
            for (int px = -2; px < d.w + 2; ++px) {
                int cx = std::clamp(px, 0, d.w - 1), cy = std::clamp(py, 0, d.h - 1);
                // Painters are sampled at pixel centres: the first pixel of a cell is (0.5, 0.5).
                Color c = d.paint(Vec2(static_cast<float>(cx) + 0.5f, static_cast<float>(cy) + 0.5f), size);
                uint8_t* o = &S.pixels[(static_cast<size_t>(y + py) * kAtlas + static_cast<size_t>(x + px)) * 4];
                for (int k = 0; k < 4; ++k)
                    o[k] = static_cast<uint8_t>(std::lround(std::clamp(c[k], 0.0f, 1.0f) * 255.0f));
            }
    }
    DiskCache::Store("textures/UiAtlas", key, S.pixels.data(), S.pixels.size());
}

} // namespace

// Packs the cells in rows, left to right. After "frame" x is 358; "shadow" would need 358 + 192 +
// 6 = 556, more than 512, so it starts a new row at y = 6 + 128 + 6 = 140.
void UiSprites::Build() {
    if (S.built) return;
    int x = kGap, y = kGap, rowH = 0;
    for (const Def& d : Defs()) {
        if (x + d.w + kGap > kAtlas) {
            x = kGap;
            y += rowH + kGap;
            rowH = 0;
        }
        if (y + d.h + kGap > kAtlas) {
            Log::Error("ui: the sprite atlas is full at \"{}\"", d.name);
            break;
        }
        Vec2 size(static_cast<float>(d.w), static_cast<float>(d.h));
        S.cells.push_back({x, y});
        auto s = std::make_shared<Sprite>();
        const float a = static_cast<float>(kAtlas);
        float inset = std::string_view(d.name) == "white" ? 2.0f : 0.0f; // sample its middle only
        s->uv = {(static_cast<float>(x) + inset) / a, (static_cast<float>(y) + inset) / a,
                 (static_cast<float>(x + d.w) - inset) / a, (static_cast<float>(y + d.h) - inset) / a};
        s->size = size;
        s->border = d.border;
        s->pixelsPerUnit = 100.0f;
        s->name = d.name;
        S.sprites.push_back({d.name, s});
        x += d.w + kGap;
        rowH = std::max(rowH, d.h);
    }
    // Replaces the whole table, so entries set before the first Build are lost.
    S.richText = {Get("coin")};
    // Has to come before EnsureTexture, which returns at once until it is set.
    S.built = true;
    EnsureTexture();
}

void UiSprites::EnsureTexture() {
    if (!S.built || S.texture || !UiRenderer::hasContext()) return;
    // Painted only once there is a GPU to show it: headless runs never pay for it.
    if (S.pixels.empty()) PaintAtlas();
    S.texture = UiRenderer::CreateTexture(kAtlas, kAtlas, S.pixels.data(), false);
    // Callers share these sprite objects, so those already handed out get the new texture as well.
    for (auto& e : S.sprites) e.sprite->texture = S.texture;
}

// The painted pixels stay in memory, so the next upload needs neither the painters nor the cache.
void UiSprites::ReleaseTexture() {
    UiRenderer::DeleteTexture(S.texture);
    S.texture = 0;
    for (auto& e : S.sprites) e.sprite->texture = 0;
}

// Drops the sprites, pixels and rich-text table too; Build has to run again before Get can find
// anything.
void UiSprites::Release() {
    UiRenderer::DeleteTexture(S.texture);
    S = State{};
}

SpritePtr UiSprites::White() { return Get("white"); }

SpritePtr UiSprites::Get(std::string_view name) {
    for (const auto& e : S.sprites)
        if (e.name == name) return e.sprite;
    Log::Error("UiSprites: no sprite \"{}\"{}", name, S.built ? "" : " (Build has not run)");
    return nullptr;
}

// Null for an index outside the table and for an entry that was never set.
SpritePtr UiSprites::RichTextSprite(int index) {
    return index >= 0 && index < static_cast<int>(S.richText.size()) ? S.richText[static_cast<size_t>(index)]
                                                                     : nullptr;
}

void UiSprites::SetRichTextSprite(int index, SpritePtr sprite) {
    if (index < 0 || index > 255) {
        Log::Error("UiSprites::SetRichTextSprite: index {} is outside 0..255", index);
        return;
    }
    // The gap is filled with nulls: setting index 5 in a table of one makes six entries, with 1 to
    // 4 null.
    if (static_cast<size_t>(index) >= S.richText.size()) S.richText.resize(static_cast<size_t>(index) + 1);
    S.richText[static_cast<size_t>(index)] = std::move(sprite);
}

int UiSprites::richTextSpriteCount() { return static_cast<int>(S.richText.size()); }

} // namespace engine
