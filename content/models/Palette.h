/*
 * Holds the shared colours as red, green, blue and alpha values from 0 to 1. Being inline
 * constants, they can be included from many source files without duplicate definitions. Several
 * come as a light and dark pair that the procedural textures blend between, so changing one also
 * changes painted floors and crates.
 */
#pragma once
#include "engine/core/MathTypes.h"

namespace content {

using engine::Color;

/// The game's colours: saturated but soft, never pure black.
namespace Palette {
inline constexpr Color heroBlue{0.20f, 0.52f, 0.95f, 1};
inline constexpr Color heroBlueDark{0.12f, 0.30f, 0.66f, 1};
inline constexpr Color enemyRed{0.93f, 0.30f, 0.25f, 1};
inline constexpr Color enemyOrange{0.98f, 0.58f, 0.20f, 1};
inline constexpr Color bossPurple{0.40f, 0.22f, 0.55f, 1};
inline constexpr Color bombBlack{0.16f, 0.16f, 0.19f, 1};
inline constexpr Color bombYellow{0.99f, 0.83f, 0.18f, 1};
inline constexpr Color shieldSteel{0.62f, 0.66f, 0.72f, 1};
inline constexpr Color mageViolet{0.62f, 0.38f, 0.90f, 1};
inline constexpr Color gold{1.00f, 0.80f, 0.25f, 1};
inline constexpr Color goldDark{0.85f, 0.58f, 0.12f, 1};
inline constexpr Color foodGreen{0.45f, 0.82f, 0.30f, 1};

inline constexpr Color skin{1.00f, 0.82f, 0.66f, 1};
inline constexpr Color skinTan{0.86f, 0.62f, 0.44f, 1};
inline constexpr Color eye{0.10f, 0.09f, 0.12f, 1};
inline constexpr Color eyeShine{0.95f, 0.97f, 1.00f, 1};
inline constexpr Color blush{1.00f, 0.62f, 0.62f, 1};
inline constexpr Color hairBrown{0.45f, 0.28f, 0.16f, 1};
inline constexpr Color hairDark{0.20f, 0.16f, 0.15f, 1};
inline constexpr Color hairBlond{0.98f, 0.82f, 0.42f, 1};
// Slightly below full white, which lets the snow floor's pure white sparkles stand out against it.
inline constexpr Color white{0.97f, 0.97f, 0.95f, 1};
inline constexpr Color cream{0.99f, 0.93f, 0.80f, 1};
inline constexpr Color charcoal{0.22f, 0.22f, 0.26f, 1};
inline constexpr Color pink{1.00f, 0.68f, 0.74f, 1};

// The sand floor blends from `sandDark` towards this, so the two set its contrast.
inline constexpr Color sand{0.96f, 0.84f, 0.60f, 1};
inline constexpr Color sandDark{0.86f, 0.70f, 0.46f, 1};
inline constexpr Color grass{0.50f, 0.80f, 0.36f, 1};
inline constexpr Color grassDark{0.36f, 0.64f, 0.28f, 1};
/// The arena's grass floor: deeper and cooler than the food's green, so pickups read on it.
inline constexpr Color meadow{0.30f, 0.62f, 0.40f, 1};
// Dark end of the grass floor's blend; `meadow` is the light end.
inline constexpr Color meadowDark{0.20f, 0.47f, 0.32f, 1};
inline constexpr Color leaf{0.36f, 0.72f, 0.32f, 1};
inline constexpr Color leafLight{0.55f, 0.85f, 0.40f, 1};
// Used with `woodDark` by both the plank floor and the crate face.
inline constexpr Color wood{0.72f, 0.50f, 0.30f, 1};
inline constexpr Color woodDark{0.52f, 0.34f, 0.20f, 1};
inline constexpr Color stone{0.66f, 0.66f, 0.70f, 1};
inline constexpr Color stoneDark{0.50f, 0.50f, 0.56f, 1};
inline constexpr Color roofRed{0.90f, 0.38f, 0.32f, 1};
inline constexpr Color roofBlue{0.36f, 0.58f, 0.88f, 1};
inline constexpr Color wall{0.98f, 0.93f, 0.84f, 1};
inline constexpr Color metal{0.55f, 0.58f, 0.64f, 1};
// The one entry with alpha below 1; it looks see-through only with a material that blends.
inline constexpr Color water{0.25f, 0.80f, 0.90f, 0.78f};
inline constexpr Color waterDeep{0.12f, 0.58f, 0.78f, 1};
// Pink, mint, blue and lemon colour the tile floor, and lemon also tints the flecks in the grass.
inline constexpr Color pastelPink{1.00f, 0.78f, 0.82f, 1};
inline constexpr Color pastelMint{0.72f, 0.94f, 0.84f, 1};
inline constexpr Color pastelBlue{0.74f, 0.85f, 1.00f, 1};
inline constexpr Color pastelLemon{1.00f, 0.95f, 0.70f, 1};
inline constexpr Color pastelLilac{0.86f, 0.78f, 0.98f, 1};
} // namespace Palette

} // namespace content
