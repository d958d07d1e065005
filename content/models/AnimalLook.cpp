/*
 * Holds the table of animal species and derives crossbreeds from it. The table is built on first
 * use and kept for the rest of the run. Find searches it by name and, for a compound name, looks
 * up both halves, mixes them through Hybrid and keeps the result. The order of the parents
 * matters, because Hybrid starts from the first and prefers the head features of the second.
 */
#include "content/models/AnimalLook.h"

#include "content/models/Palette.h"

#include <map>
#include <memory>

namespace content {

using engine::Color;
using engine::Vec3;

namespace {
// t = 0 gives a and t = 1 gives b; alpha is mixed like the other channels.
Color Mix(const Color& a, const Color& b, float t) { return a + (b - a) * t; }

// Fields a row leaves out keep the defaults of AnimalLook, and designated initialisers must follow
// the order in which the struct declares them. Names have to be unique, since Find stops at the
// first match, and should not contain "_x_", where Find splits a hybrid's name.
std::vector<AnimalLook> BuildTable() {
    using E = EarStyle;
    using S = SnoutStyle;
    using T = TailStyle;
    using P = PatternStyle;
    using W = WingStyle;
    using X = HeadExtra;
    using namespace Palette;
    // Used for both body and snout, so that the trunk matches the head.
    const Color elephantGrey(0.66f, 0.70f, 0.80f, 1);
    std::vector<AnimalLook> v = {
        {.name = "cat", .body = Color(0.98f, 0.66f, 0.30f, 1), .belly = cream, .accent = Color(0.85f, 0.45f, 0.18f, 1),
         .snout = pink, .pattern = P::Stripes},
        {.name = "dog", .body = Color(0.86f, 0.68f, 0.46f, 1), .belly = cream, .accent = woodDark, .snout = cream,
         .ears = E::Floppy, .snoutStyle = S::Long, .tail = T::Short},
        {.name = "pig", .body = pink, .belly = Color(1.0f, 0.80f, 0.84f, 1), .accent = Color(0.95f, 0.55f, 0.62f, 1),
         .snout = Color(0.98f, 0.55f, 0.64f, 1), .bodySize = Vec3(0.8f, 0.62f, 0.95f), .roundness = 0.45f,
         .ears = E::Round, .snoutStyle = S::Flat, .tail = T::Curly, .legLength = 0.24f},
        {.name = "cow", .body = white, .belly = white, .accent = charcoal, .snout = pink,
         .bodySize = Vec3(0.85f, 0.65f, 1.1f), .roundness = 0.25f, .ears = E::Round, .snoutStyle = S::Flat,
         .pattern = P::Patches, .extra = X::Horns, .legLength = 0.36f},
        {.name = "chicken", .body = white, .belly = cream, .accent = enemyRed, .snout = enemyOrange,
         .legs = enemyOrange, .bodySize = Vec3(0.55f, 0.55f, 0.6f), .roundness = 0.5f, .headSize = 0.48f,
         .ears = E::None, .snoutStyle = S::Beak, .tail = T::Puff, .wings = W::Small, .extra = X::Comb, .legCount = 2},
        {.name = "duck", .body = pastelLemon, .belly = white, .accent = enemyOrange, .snout = enemyOrange,
         .legs = enemyOrange, .bodySize = Vec3(0.6f, 0.5f, 0.7f), .roundness = 0.5f, .headSize = 0.48f,
         .ears = E::None, .snoutStyle = S::Beak, .tail = T::Short, .wings = W::Small, .legCount = 2,
         .legLength = 0.2f},
        {.name = "rabbit", .body = white, .belly = white, .accent = pink, .bodySize = Vec3(0.6f, 0.55f, 0.7f),
         .roundness = 0.5f, .ears = E::Long, .snoutStyle = S::None, .tail = T::Puff, .legLength = 0.2f},
        {.name = "fox", .body = Color(0.97f, 0.50f, 0.20f, 1), .belly = white, .accent = charcoal, .snout = white,
         .legs = charcoal, .snoutStyle = S::Long, .tail = T::Fluffy, .pattern = P::Belly},
        {.name = "bear", .body = Color(0.58f, 0.38f, 0.24f, 1), .belly = Color(0.80f, 0.62f, 0.44f, 1),
         .accent = woodDark, .snout = Color(0.86f, 0.70f, 0.52f, 1), .bodySize = Vec3(0.9f, 0.7f, 1.0f),
         .roundness = 0.45f, .headSize = 0.7f, .ears = E::Round, .tail = T::Short},
        {.name = "panda", .body = white, .belly = white, .accent = charcoal, .snout = white, .legs = charcoal,
         .bodySize = Vec3(0.9f, 0.72f, 0.95f), .roundness = 0.48f, .headSize = 0.7f, .ears = E::Round,
         .tail = T::Short, .pattern = P::Patches, .eyePatches = true},
        {.name = "tiger", .body = Color(0.98f, 0.56f, 0.16f, 1), .belly = white, .accent = charcoal, .snout = white,
         .bodySize = Vec3(0.72f, 0.58f, 1.05f), .ears = E::Round, .pattern = P::Stripes},
        {.name = "lion", .body = Color(0.96f, 0.76f, 0.38f, 1), .belly = cream, .accent = Color(0.72f, 0.40f, 0.16f, 1),
         .snout = cream, .bodySize = Vec3(0.72f, 0.6f, 1.0f), .ears = E::Round, .extra = X::Mane},
        {.name = "elephant", .body = elephantGrey, .belly = Color(0.74f, 0.78f, 0.86f, 1),
         .accent = Color(0.90f, 0.72f, 0.78f, 1), .snout = elephantGrey, .bodySize = Vec3(1.0f, 0.8f, 1.15f),
         .roundness = 0.4f, .headSize = 0.78f, .ears = E::Floppy, .snoutStyle = S::Trunk, .tail = T::Short,
         .legLength = 0.36f},
        {.name = "monkey", .body = Color(0.60f, 0.40f, 0.26f, 1), .belly = Color(0.96f, 0.80f, 0.62f, 1),
         .accent = woodDark, .snout = Color(0.96f, 0.80f, 0.62f, 1), .bodySize = Vec3(0.6f, 0.62f, 0.7f),
         .ears = E::Round, .snoutStyle = S::Short, .tail = T::Curly, .pattern = P::Belly},
        {.name = "penguin", .body = charcoal, .belly = white, .accent = enemyOrange, .snout = enemyOrange,
         .legs = enemyOrange, .bodySize = Vec3(0.6f, 0.8f, 0.55f), .roundness = 0.5f, .headSize = 0.5f,
         .ears = E::None, .snoutStyle = S::Beak, .tail = T::None, .wings = W::Small, .pattern = P::Belly,
         .legCount = 2, .legLength = 0.14f},
        {.name = "frog", .body = foodGreen, .belly = pastelLemon, .accent = grassDark,
         .bodySize = Vec3(0.75f, 0.45f, 0.7f), .roundness = 0.5f, .headSize = 0.66f, .ears = E::None,
         .snoutStyle = S::None, .tail = T::None, .pattern = P::Spots, .legLength = 0.18f},
        {.name = "sheep", .body = white, .belly = white, .accent = charcoal, .snout = charcoal, .legs = charcoal,
         .bodySize = Vec3(0.85f, 0.7f, 0.95f), .roundness = 0.5f, .ears = E::Floppy, .tail = T::Puff,
         .fluffy = true},
        {.name = "deer", .body = Color(0.78f, 0.52f, 0.32f, 1), .belly = cream, .accent = cream, .snout = cream,
         .bodySize = Vec3(0.62f, 0.55f, 0.95f), .snoutStyle = S::Long, .tail = T::Puff, .pattern = P::Spots,
         .extra = X::Antlers, .legLength = 0.42f},
        {.name = "owl", .body = Color(0.62f, 0.46f, 0.34f, 1), .belly = cream, .accent = Color(0.46f, 0.32f, 0.22f, 1),
         .snout = gold, .legs = gold, .bodySize = Vec3(0.62f, 0.7f, 0.55f), .roundness = 0.5f, .headSize = 0.62f,
         .ears = E::Tufts, .snoutStyle = S::Beak, .tail = T::Short, .wings = W::Small, .pattern = P::Belly,
         .legCount = 2, .legLength = 0.12f},
        {.name = "peacock", .body = Color(0.18f, 0.45f, 0.85f, 1), .belly = Color(0.30f, 0.70f, 0.70f, 1),
         .accent = Color(0.20f, 0.75f, 0.45f, 1), .snout = cream, .legs = stoneDark,
         .bodySize = Vec3(0.5f, 0.55f, 0.65f), .roundness = 0.5f, .headSize = 0.44f, .ears = E::None,
         .snoutStyle = S::Beak, .tail = T::Fan, .wings = W::Small, .extra = X::Crest, .legCount = 2,
         .legLength = 0.3f},
    };
    // Legs left at the default follow the body (no species has white legs under another colour).
    for (AnimalLook& l : v)
        if (l.legs == AnimalLook{}.legs) l.legs = l.body;
    // By now each row has its final leg colour, which Hybrid relies on when it mixes the parents'
    // legs.
    return v;
}

// Ranks tails for Hybrid, where a tie goes to the second parent: rabbit (Puff, 1) with dog (Short,
// 1) gets the Short tail, while cat (Long, 2) with dog keeps the Long one.
int Showy(TailStyle t) {
    switch (t) {
    case TailStyle::Fan: return 5;
    case TailStyle::Fluffy: return 4;
    case TailStyle::Curly: return 3;
    case TailStyle::Long: return 2;
    case TailStyle::Puff:
    case TailStyle::Short: return 1;
    case TailStyle::None: return 0;
    }
    return 0;
}
} // namespace

const std::vector<AnimalLook>& AnimalLook::Species() {
    static const std::vector<AnimalLook> table = BuildTable();
    return table;
}

// Copies the first parent, so whatever is not assigned below stays as it was there: body size,
// roundness, pattern, leg count and leg length.
AnimalLook AnimalLook::Hybrid(const AnimalLook& a, const AnimalLook& b) {
    AnimalLook h = a;
    h.name = a.name + "_x_" + b.name;
    // The body stays nearer the first parent: for cat with bear, red is 0.98 + (0.58 - 0.98) *
    // 0.35 = 0.84.
    h.body = Mix(a.body, b.body, 0.35f);
    h.belly = Mix(a.belly, b.belly, 0.5f);
    // The pattern comes from the first parent but is painted in this accent, so cat with dog has
    // stripes in the dog's accent colour.
    h.accent = b.accent;
    h.legs = Mix(a.legs, b.legs, 0.3f);
    h.headSize = (a.headSize + b.headSize) * 0.5f;
    // Ears and extras fall back to the first parent when the second has none: cat with duck keeps
    // Pointy ears. The snout has no such fallback, so cat with rabbit ends up with
    // SnoutStyle::None.
    h.ears = b.ears != EarStyle::None ? b.ears : a.ears;
    h.snoutStyle = b.snoutStyle;
    h.snout = b.snout;
    h.extra = b.extra != HeadExtra::None ? b.extra : a.extra;
    h.tail = Showy(b.tail) >= Showy(a.tail) ? b.tail : a.tail;
    // Independent of the leg count: cat with owl stands on four legs and has small wings.
    h.wings = b.wings != WingStyle::None ? b.wings : a.wings;
    h.fluffy = a.fluffy || b.fluffy;
    h.eyePatches = a.eyePatches || b.eyePatches;
    h.scale = (a.scale + b.scale) * 0.5f;
    return h;
}

const AnimalLook* AnimalLook::Find(const std::string& name) {
    for (const auto& s : Species())
        if (s.name == name) return &s;
    // Splits at the first marker, so "cat_x_dog_x_pig" is cat mixed with the hybrid "dog_x_pig".
    // Each half is shorter than the name, which ends the recursion, and an empty half, as in
    // "cat_x_", matches nothing and gives null.
    size_t x = name.find("_x_");
    if (x == std::string::npos) return nullptr;
    const AnimalLook* a = Find(name.substr(0, x));
    const AnimalLook* b = Find(name.substr(x + 3));
    // Tested before the map is touched, so that unknown names leave no empty entries behind.
    if (!a || !b) return nullptr;
    static std::map<std::string, std::unique_ptr<AnimalLook>> hybrids;
    // Map nodes stay in place and each look sits on the heap, so pointers returned earlier remain
    // valid when more hybrids are added.
    auto& slot = hybrids[name];
    if (!slot) slot = std::make_unique<AnimalLook>(Hybrid(*a, *b));
    return slot.get();
}

} // namespace content
