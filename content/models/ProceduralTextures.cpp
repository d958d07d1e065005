/*
 * Paints the floor, water and crate textures in code. Hash2() feeds Lattice, Fbm sums lattices,
 * and small painter functions mix that noise with palette colours for one pixel at a time. Paint()
 * wraps a painter in a texture whose pixels are made on demand, trying the disk cache first. The
 * public getters each keep their textures in statics, so repeated calls share them.
 */
#include "content/models/ProceduralTextures.h"

#include "content/models/Palette.h"
#include "engine/platform/DiskCache.h"
#include "engine/render/Texture.h"

#include <array>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace content {

using namespace engine;

namespace {
constexpr int kSize = 256;

// Unsigned arithmetic lets the products wrap, where signed overflow would be undefined. The low 16
// bits divided by 65535 give a repeatable value from 0 to 1, both ends included.
float Hash2(int x, int y, int seed) {
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
                 static_cast<uint32_t>(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xffffu) / 65535.0f;
}

/// Tiling value noise: `period` cells across the texture, the lattice values hashed once into a
/// table so a pixel costs four lookups per octave.
class Lattice {
public:
    Lattice(int period, int seed) : period_(period), values_(static_cast<size_t>(period) * period) {
        for (int j = 0; j < period; ++j)
            for (int i = 0; i < period; ++i)
                values_[static_cast<size_t>(j) * period + i] = Hash2(i, j, seed);
    }
    // Blends the four lattice values around a point. With period 4, u = 0.9 gives x = 3.6, between
    // column 3 and column 4, which wraps to 0; that is why the right edge meets the left.
    float At(float u, float v) const {
        float x = u * period_, y = v * period_;
        int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
        float fx = x - x0, fy = y - y0;
        // Eases the fraction so the slope is zero at lattice points and no creases show: 0.25
        // becomes about 0.156.
        fx = fx * fx * (3 - 2 * fx);
        fy = fy * fy * (3 - 2 * fy);
        // The row indices are already multiplied by the period, so adding a column gives the table
        // index.
        const int i0 = Wrap(x0), i1 = Wrap(x0 + 1), j0 = Wrap(y0) * period_, j1 = Wrap(y0 + 1) * period_;
        float a = values_[static_cast<size_t>(j0 + i0)], b = values_[static_cast<size_t>(j0 + i1)];
        float c = values_[static_cast<size_t>(j1 + i0)], d = values_[static_cast<size_t>(j1 + i1)];
        // Bilinear blend multiplied out; at fx = fy = 1 it reduces to d.
        return a + (b - a) * fx + (c - a) * fy + (a - b - c + d) * fx * fy;
    }

private:
    // C++ remainders keep the sign, so -1 % 4 is -1; adding the period turns it into 3.
    int Wrap(int i) const { return ((i % period_) + period_) % period_; }
    int period_;
    std::vector<float> values_;
};

/// Four octaves of lattice noise, each twice the cells of the last, normalised to [0, 1].
class Fbm {
public:
    // Period 4 gives lattices of 4, 8, 16 and 32 cells. Whole-number periods keep the sum tiling.
    Fbm(int period, int seed)
        : octaves_{
              {{period, seed}, {period << 1, seed + 1}, {period << 2, seed + 2}, {period << 3, seed + 3}}} {}
    float operator()(float u, float v) const {
        float s = 0, amp = 0.5f, norm = 0;
        for (const Lattice& o : octaves_) {
            s += o.At(u, v) * amp;
            norm += amp;
            amp *= 0.5f;
        }
        // The weights 0.5, 0.25, 0.125 and 0.0625 add up to 0.9375, so dividing restores the full
        // range.
        return s / norm;
    }

private:
    std::array<Lattice, 4> octaves_;
};

/// One noise per plank, seeds counting up from `seed`.
template <size_t N> std::array<Fbm, N> PerPlank(int period, int seed) {
    // Fbm has no default constructor, so the array is filled by expanding an index pack: six
    // planks from seed 61 get seeds 61 to 66.
    return [&]<size_t... I>(std::index_sequence<I...>) {
        return std::array<Fbm, N>{Fbm(period, seed + static_cast<int>(I))...};
    }
    (std::make_index_sequence<N>{});
}

#ifndef NIMBREL_TEXTURE_SOURCE_HASH
// Starting value of the cache key in Paint(). With this fallback, the key varies only with the
// compiler version, the name and the size.
#define NIMBREL_TEXTURE_SOURCE_HASH 0ull
#endif

/// A texture painted by `f(u, v, x, y)`, made by `makePainter()`, when first needed (never headless), or read
/// back from the disk cache when this build painted it before; the cache key covers this file, the palette,
/// the compiler, the name and the size.
template <typename MakePainter> std::shared_ptr<Texture> Paint(const char* name, MakePainter makePainter) {
    auto t = std::make_shared<Texture>(kSize, kSize, name);
    // Only the pointer `name` is captured, so it must outlive the texture; the callers pass string
    // literals.
    t->SetPixelMaker([name, makePainter](std::vector<uint8_t>& px) {
        uint64_t key = DiskCache::HashText(__VERSION__, NIMBREL_TEXTURE_SOURCE_HASH);
        key = DiskCache::HashText(name, key);
        const int size[2] = {kSize, kSize};
        key = DiskCache::Hash(size, sizeof size, key);
        const std::string entry = std::string("textures/") + name;
        // Expects `px` to arrive already sized for four bytes a pixel. A hit returns before
        // makePainter() runs, which saves building the noise tables.
        if (DiskCache::Load(entry, key, px.data(), px.size())) return;
        const auto f = makePainter();
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                // Samples pixel centres, so u and v stay strictly between 0 and 1. Painters rely
                // on this: int(u * 6) never exceeds 5, the last plank. Clamping keeps the byte
                // conversion in range when a painter overshoots.
                Color c =
                    glm::clamp(f((x + 0.5f) / kSize, (y + 0.5f) / kSize, x, y), Color(0.0f), Color(1.0f));
                uint8_t* p = &px[(static_cast<size_t>(y) * kSize + x) * 4];
                for (int k = 0; k < 4; ++k)
                    p[k] = static_cast<uint8_t>(c[k] * 255.0f + 0.5f);
            }
        DiskCache::Store(entry, key, px.data(), px.size());
    });
    t->SetFilterMode(FilterMode::Trilinear);
    return t;
}

// Blends alpha too, and does not clamp `t`.
Color Lerp(const Color& a, const Color& b, float t) {
    return a + (b - a) * t;
}

std::shared_ptr<Texture> MakeFloor(FloorLook look) {
    switch (look) {
    case FloorLook::Sand:
        return Paint("FloorSand", [] {
            return [noise = Fbm(4, 11), warp = Fbm(2, 5)](float u, float v, int x, int y) {
                float n = noise(u, v);
                // Ten whole waves fit across v, so the ripples join at the seam; the warp, which
                // also tiles, bends them.
                float ripple = 0.5f + 0.5f * std::sin((v * 10 + warp(u, v) * 2.5f) * 6.2831853f);
                Color c = Lerp(Palette::sandDark, Palette::sand, 0.45f + 0.4f * n + 0.12f * ripple);
                // Lightens about 1.5% of the pixels as single grains.
                if (Hash2(x, y, 3) > 0.985f) c = Lerp(c, Palette::cream, 0.6f);
                return c;
            };
        });
    case FloorLook::Grass:
        return Paint("FloorGrass", [] {
            return [noise = Fbm(4, 21)](float u, float v, int x, int y) {
                float n = noise(u, v);
                // Alternates 0 and 1 over eight bands; the even count keeps the alternation going
                // across the seam.
                float stripe = std::fmod(std::floor(v * 8), 2.0f);
                Color c = Lerp(Palette::meadowDark, Palette::meadow, 0.35f + 0.45f * n + 0.12f * stripe);
                if (Hash2(x, y, 7) > 0.99f) c = Lerp(c, Palette::pastelLemon, 0.7f);
                return c;
            };
        });
    case FloorLook::PastelTiles:
        return Paint("FloorTiles", [] {
            return [noise = Fbm(8, 31)](float u, float v, int, int) {
                const Color tiles[4] = {Palette::pastelPink, Palette::pastelMint, Palette::pastelBlue,
                                        Palette::pastelLemon};
                int tx = static_cast<int>(u * 4), ty = static_cast<int>(v * 4);
                float fx = u * 4 - tx, fy = v * 4 - ty;
                // Shifts the colour order by one each row: 0 1 2 3, then 3 0 1 2. Tiles that share
                // a side therefore differ, even across the seam.
                Color c = tiles[(tx + ty * 3) % 4];
                c = Lerp(c, Palette::white, 0.1f * noise(u, v));
                // Distance to the nearest tile side, in tile widths: below 0.035 is a white joint,
                // then a shaded rim up to 0.07.
                float edge = std::min({fx, fy, 1 - fx, 1 - fy});
                if (edge < 0.035f)
                    c = Palette::white;
                else if (edge < 0.07f)
                    c = Lerp(c, c * Color(0.85f, 0.85f, 0.88f, 1), 0.8f);
                return c;
            };
        });
    case FloorLook::Stone:
        return Paint("FloorStone", [] {
            return [noise = Fbm(8, 43)](float u, float v, int, int) {
                int row = static_cast<int>(v * 6);
                // Odd rows move by half a stone, 0.125 of the texture, and fmod carries the
                // overhang round to the first column. Six rows, an even number, keep the pattern
                // going across the seam.
                float shift = (row % 2) * 0.5f / 4;
                float uu = std::fmod(u + shift, 1.0f);
                int col = static_cast<int>(uu * 4);
                float fx = uu * 4 - col, fy = v * 6 - row;
                float tone = Hash2(col, row, 41);
                Color c = Lerp(Palette::stoneDark, Palette::stone, 0.5f + 0.3f * tone + 0.2f * noise(u, v));
                // The limits differ because stones are 1/4 wide but 1/6 high: 0.04 / 4 and 0.06 /
                // 6 are both 0.01 of the texture, so joints are equally thick.
                if (std::min({fx, 1 - fx}) < 0.04f || std::min(fy, 1 - fy) < 0.06f)
                    c = Palette::stoneDark * Color(0.85f, 0.85f, 0.85f, 1);
                return c;
            };
        });
    case FloorLook::Snow:
        return Paint("FloorSnow", [] {
            return [noise = Fbm(4, 51)](float u, float v, int x, int y) {
                float n = noise(u, v);
                Color c = Lerp(Color(0.82f, 0.88f, 0.96f, 1), Palette::white, 0.4f + 0.6f * n);
                if (Hash2(x, y, 9) > 0.99f) c = Color(1, 1, 1, 1);
                return c;
            };
        });
    case FloorLook::Wood:
        return Paint("FloorWood", [] {
            return [grains = PerPlank<6>(8, 61)](float u, float v, int, int) {
                int plank = static_cast<int>(u * 6);
                float fx = u * 6 - plank;
                // A separate noise per plank stops the grain running on into its neighbour.
                // Scaling u by 0.3 stretches the grain along v.
                float grain = grains[static_cast<size_t>(plank)](u * 0.3f, v);
                Color c = Lerp(Palette::woodDark, Palette::wood,
                               0.55f + 0.3f * grain + 0.15f * Hash2(plank, 0, 63));
                if (fx < 0.04f || fx > 0.96f) c = Palette::woodDark * Color(0.8f, 0.8f, 0.8f, 1);
                return c;
            };
        });
    }
    // A look without a case above gets plain white.
    return Texture::White();
}
} // namespace

const std::shared_ptr<Texture>& ProceduralTextures::Floor(FloorLook look) {
    static std::shared_ptr<Texture> cache[kFloorLooks];
    // The look's value is the slot index, so it must stay below kFloorLooks.
    auto& t = cache[static_cast<int>(look)];
    if (!t) {
        t = MakeFloor(look);
        // One mip level a pixel: half the texel reads of trilinear on the widest surface drawn,
        // and seen from one pitch the level seams do not show.
        t->SetFilterMode(FilterMode::Bilinear);
    }
    return t;
}

const std::shared_ptr<Texture>& ProceduralTextures::Water() {
    static const std::shared_ptr<Texture> t = [] {
        auto tex = Paint("Water", [] {
            return [noise = Fbm(3, 71)](float u, float v, int, int) {
                float n = noise(u, v);
                // Raising the sine to the 12th power leaves thin bright lines: 0.8 falls to about
                // 0.07. The power is even, so without the max the negative half would make lines
                // too.
                float streak = std::pow(std::max(0.0f, std::sin((u + n * 0.8f) * 6.2831853f * 3.0f)), 12.0f);
                // Can reach 1.22 at a streak's peak; Paint() clamps it to white.
                float light = 0.82f + 0.1f * n + 0.3f * streak;
                return Color(light, light, light, 1.0f);
            };
        });
        tex->SetFilterMode(FilterMode::Bilinear);
        return tex;
    }();
    return t;
}

const std::shared_ptr<Texture>& ProceduralTextures::CrateFace() {
    static const std::shared_ptr<Texture> t = [] {
        auto tex = Paint("CrateFace", [] {
            return [frameGrain = Fbm(8, 81), grains = PerPlank<4>(8, 83)](float u, float v, int, int) {
                const float frame = 0.11f;
                bool edge = u < frame || v < frame || u > 1 - frame || v > 1 - frame;
                // The brace runs corner to corner, a little wider than the frame.
                bool brace = std::abs(u - v) < frame * 0.75f;
                if (edge || brace) {
                    float grain = frameGrain(u, v * 0.2f);
                    return Lerp(Palette::woodDark, Palette::wood * Color(0.85f, 0.85f, 0.85f, 1),
                                0.3f * grain);
                }
                // Four planks stacked along v, each with its own grain stretched along u.
                int plank = static_cast<int>(v * 4);
                float fv = v * 4 - plank;
                Color c = Lerp(Palette::wood, Palette::cream * Color(0.95f, 0.85f, 0.7f, 1),
                               0.25f * grains[static_cast<size_t>(plank)](u * 0.25f, v));
                if (fv < 0.05f) c = Palette::woodDark;
                return c;
            };
        });
        // The face is not meant to repeat, so clamping stops filtering at a border from mixing in
        // the opposite side.
        tex->SetWrapMode(TextureWrapMode::Clamp);
        return tex;
    }();
    return t;
}

} // namespace content
