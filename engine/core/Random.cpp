/*
 * Keeps one process-wide generator state, expanded from a 64-bit seed, and derives floats,
 * integers, vectors and rotations from NextUInt. All of them consume the same stream, so one extra
 * draw changes every later result. The rejection loops for spheres and circles use a varying
 * number of draws.
 */
#include "engine/core/Random.h"

#include "engine/core/Mathf.h"

#include <cmath>

namespace engine {

namespace {
uint32_t s[4];
uint64_t g_seed = 0;
bool g_init = false;

uint32_t Rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// Makes a draw before any InitState behave like seed 0.
void EnsureInit() {
    if (!g_init) Random::InitState(0);
}
} // namespace

void Random::InitState(uint64_t seed) {
    g_seed = seed;
    // SplitMix advances x and maps distinct inputs to distinct outputs, so a and b cannot both be
    // zero. An all-zero state would make NextUInt return 0 for ever.
    uint64_t x = seed;
    uint64_t a = SplitMix(x), b = SplitMix(x);
    s[0] = static_cast<uint32_t>(a);
    s[1] = static_cast<uint32_t>(a >> 32);
    s[2] = static_cast<uint32_t>(b);
    s[3] = static_cast<uint32_t>(b >> 32);
    g_init = true;
}

uint64_t Random::seed() { return g_seed; }

uint64_t Random::StateDigest() {
    EnsureInit();
    return (static_cast<uint64_t>(s[0] ^ Rotl(s[2], 7)) << 32) | (s[1] ^ Rotl(s[3], 13));
}

uint32_t Random::NextUInt() {
    EnsureInit();
    uint32_t result = Rotl(s[1] * 5, 7) * 9;
    uint32_t t = s[1] << 9;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 11);
    return result;
}

float Random::value() {
    // 24 random bits over 2^24 - 1 so both ends are reachable.
    return static_cast<float>(NextUInt() >> 8) / 16777215.0f;
}

float Random::Range(float min, float max) { return min + (max - min) * value(); }

int Random::Range(int min, int max) {
    // An empty range returns without drawing, so the stream does not advance.
    if (max <= min) return min;
    uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(max) - min);
    // Scales the 32-bit draw to 0..span-1 without a modulo: with span 6, a draw of 0x80000000
    // gives 3.
    return min + static_cast<int>(static_cast<uint64_t>(NextUInt()) * span >> 32);
}

Vec3 Random::insideUnitSphere() {
    for (;;) {
        // Drawn one by one (z, y, x): draws inside one argument list come in any order.
        const float z = Range(-1.0f, 1.0f), y = Range(-1.0f, 1.0f), x = Range(-1.0f, 1.0f);
        Vec3 p(x, y, z);
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

Vec3 Random::onUnitSphere() {
    for (;;) {
        Vec3 p = insideUnitSphere();
        float l = glm::length(p);
        // Points very near the centre are redrawn, as dividing by a tiny length would give a poor
        // direction.
        if (l > 1e-4f) return p / l;
    }
}

Vec2 Random::insideUnitCircle() {
    for (;;) {
        const float y = Range(-1.0f, 1.0f), x = Range(-1.0f, 1.0f);
        Vec2 p(x, y);
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

Quat Random::rotation() {
    // Uniform rotation (Shoemake).
    float u1 = value(), u2 = value() * 2.0f * Mathf::PI, u3 = value() * 2.0f * Mathf::PI;
    // value() never exceeds 1, so neither root gets a negative argument, and a² + b² = 1 gives a
    // unit quaternion.
    float a = std::sqrt(1.0f - u1), b = std::sqrt(u1);
    return glm::normalize(Quat(b * std::cos(u3), a * std::sin(u2), a * std::cos(u2), b * std::sin(u3)));
}

} // namespace engine
