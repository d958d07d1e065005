#include "content/models/ProceduralTextures.h"

#include "content/models/Palette.h"
#include "engine/render/Texture.h"

#include <cmath>
#include <functional>

namespace content {

using namespace engine;

namespace {
constexpr int kSize = 256;

float Hash2(int x, int y, int seed) {
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
                 static_cast<uint32_t>(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xffffu) / 65535.0f;
}

/// Tiling value noise: `period` cells across the texture.
float Noise(float u, float v, int period, int seed) {
    float x = u * period, y = v * period;
    int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    float fx = x - x0, fy = y - y0;
    fx = fx * fx * (3 - 2 * fx);
    fy = fy * fy * (3 - 2 * fy);
    auto at = [&](int i, int j) { return Hash2(((i % period) + period) % period, ((j % period) + period) % period, seed); };
    float a = at(x0, y0), b = at(x0 + 1, y0), c = at(x0, y0 + 1), d = at(x0 + 1, y0 + 1);
    return a + (b - a) * fx + (c - a) * fy + (a - b - c + d) * fx * fy;
}

float Fbm(float u, float v, int period, int seed) {
    float s = 0, amp = 0.5f, norm = 0;
    for (int o = 0; o < 4; ++o) {
        s += Noise(u, v, period << o, seed + o) * amp;
        norm += amp;
        amp *= 0.5f;
    }
    return s / norm;
}

std::shared_ptr<Texture> Paint(const char* name, const std::function<Color(float, float, int, int)>& f) {
    auto t = std::make_shared<Texture>(kSize, kSize, name);
    std::vector<uint8_t> px(static_cast<size_t>(kSize) * kSize * 4);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            Color c = glm::clamp(f((x + 0.5f) / kSize, (y + 0.5f) / kSize, x, y), Color(0.0f), Color(1.0f));
            uint8_t* p = &px[(static_cast<size_t>(y) * kSize + x) * 4];
            for (int k = 0; k < 4; ++k) p[k] = static_cast<uint8_t>(c[k] * 255.0f + 0.5f);
        }
    t->SetPixels(std::move(px));
    t->SetFilterMode(FilterMode::Trilinear);
    return t;
}

Color Lerp(const Color& a, const Color& b, float t) { return a + (b - a) * t; }

std::shared_ptr<Texture> MakeFloor(FloorLook look) {
    switch (look) {
    case FloorLook::Sand:
        return Paint("FloorSand", [](float u, float v, int x, int y) {
            float n = Fbm(u, v, 4, 11);
            float ripple = 0.5f + 0.5f * std::sin((v * 10 + Fbm(u, v, 2, 5) * 2.5f) * 6.2831853f);
            Color c = Lerp(Palette::sandDark, Palette::sand, 0.45f + 0.4f * n + 0.12f * ripple);
            if (Hash2(x, y, 3) > 0.985f) c = Lerp(c, Palette::cream, 0.6f);
            return c;
        });
    case FloorLook::Grass:
        return Paint("FloorGrass", [](float u, float v, int x, int y) {
            float n = Fbm(u, v, 4, 21);
            float stripe = std::fmod(std::floor(v * 8), 2.0f);
            Color c = Lerp(Palette::meadowDark, Palette::meadow, 0.35f + 0.45f * n + 0.12f * stripe);
            if (Hash2(x, y, 7) > 0.99f) c = Lerp(c, Palette::pastelLemon, 0.7f);
            return c;
        });
    case FloorLook::PastelTiles:
        return Paint("FloorTiles", [](float u, float v, int, int) {
            const Color tiles[4] = {Palette::pastelPink, Palette::pastelMint, Palette::pastelBlue, Palette::pastelLemon};
            int tx = static_cast<int>(u * 4), ty = static_cast<int>(v * 4);
            float fx = u * 4 - tx, fy = v * 4 - ty;
            Color c = tiles[(tx + ty * 3) % 4];
            c = Lerp(c, Palette::white, 0.1f * Fbm(u, v, 8, 31));
            float edge = std::min({fx, fy, 1 - fx, 1 - fy});
            if (edge < 0.035f) c = Palette::white;
            else if (edge < 0.07f) c = Lerp(c, c * Color(0.85f, 0.85f, 0.88f, 1), 0.8f);
            return c;
        });
    case FloorLook::Stone:
        return Paint("FloorStone", [](float u, float v, int, int) {
            int row = static_cast<int>(v * 6);
            float shift = (row % 2) * 0.5f / 4;
            float uu = std::fmod(u + shift, 1.0f);
            int col = static_cast<int>(uu * 4);
            float fx = uu * 4 - col, fy = v * 6 - row;
            float tone = Hash2(col, row, 41);
            Color c = Lerp(Palette::stoneDark, Palette::stone, 0.5f + 0.3f * tone + 0.2f * Fbm(u, v, 8, 43));
            if (std::min({fx, 1 - fx}) < 0.04f || std::min(fy, 1 - fy) < 0.06f) c = Palette::stoneDark * Color(0.85f, 0.85f, 0.85f, 1);
            return c;
        });
    case FloorLook::Snow:
        return Paint("FloorSnow", [](float u, float v, int x, int y) {
            float n = Fbm(u, v, 4, 51);
            Color c = Lerp(Color(0.82f, 0.88f, 0.96f, 1), Palette::white, 0.4f + 0.6f * n);
            if (Hash2(x, y, 9) > 0.99f) c = Color(1, 1, 1, 1);
            return c;
        });
    case FloorLook::Wood:
        return Paint("FloorWood", [](float u, float v, int, int) {
            int plank = static_cast<int>(u * 6);
            float fx = u * 6 - plank;
            float grain = Fbm(u * 0.3f, v, 8, 61 + plank);
            Color c = Lerp(Palette::woodDark, Palette::wood, 0.55f + 0.3f * grain + 0.15f * Hash2(plank, 0, 63));
            if (fx < 0.04f || fx > 0.96f) c = Palette::woodDark * Color(0.8f, 0.8f, 0.8f, 1);
            return c;
        });
    }
    return Texture::White();
}
} // namespace

const std::shared_ptr<Texture>& ProceduralTextures::Floor(FloorLook look) {
    static std::shared_ptr<Texture> cache[kFloorLooks];
    auto& t = cache[static_cast<int>(look)];
    if (!t) t = MakeFloor(look);
    return t;
}

const std::shared_ptr<Texture>& ProceduralTextures::Water() {
    static const std::shared_ptr<Texture> t = Paint("Water", [](float u, float v, int, int) {
        float n = Fbm(u, v, 3, 71);
        float streak = std::pow(std::max(0.0f, std::sin((u + n * 0.8f) * 6.2831853f * 3.0f)), 12.0f);
        float light = 0.82f + 0.1f * n + 0.3f * streak;
        return Color(light, light, light, 1.0f);
    });
    return t;
}

const std::shared_ptr<Texture>& ProceduralTextures::CrateFace() {
    static const std::shared_ptr<Texture> t = [] {
        auto tex = Paint("CrateFace", [](float u, float v, int, int) {
            const float frame = 0.11f;
            bool edge = u < frame || v < frame || u > 1 - frame || v > 1 - frame;
            // The brace runs corner to corner, a little wider than the frame.
            bool brace = std::abs(u - v) < frame * 0.75f;
            if (edge || brace) {
                float grain = Fbm(u, v * 0.2f, 8, 81);
                return Lerp(Palette::woodDark, Palette::wood * Color(0.85f, 0.85f, 0.85f, 1), 0.3f * grain);
            }
            int plank = static_cast<int>(v * 4);
            float fv = v * 4 - plank;
            Color c = Lerp(Palette::wood, Palette::cream * Color(0.95f, 0.85f, 0.7f, 1), 0.25f * Fbm(u * 0.25f, v, 8, 83 + plank));
            if (fv < 0.05f) c = Palette::woodDark;
            return c;
        });
        tex->SetWrapMode(TextureWrapMode::Clamp);
        return tex;
    }();
    return t;
}

} // namespace content
