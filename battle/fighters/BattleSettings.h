#pragma once
#include <memory>

namespace engine {
class Material;
} // namespace engine

/// Match-wide values read by the damage feedback. The match manager will own them (its
/// `healthPercent` and `gray`) and write them here when it wakes.
struct BattleSettings {
    /// Shown health and damage = internal value times this.
    static inline float healthPercent = 10.0f;
    /// The material put on ragdolls; null until the scene sets one or Gray() makes the default.
    static inline std::shared_ptr<engine::Material> gray;

    /// An internal health or damage amount as the player reads it: times healthPercent, rounded to
    /// a whole number, halves away from zero (bars and damage numbers agree).
    static long long Shown(float amount);

    /// `gray`, made on first use as a flat light grey Lit material when the scene set none.
    static const std::shared_ptr<engine::Material>& Gray();
};
