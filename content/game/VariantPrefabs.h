#pragma once

namespace engine {
class GameObject;
}

namespace content {

/// Paths of the arena's enemy kinds and add-on pieces.
struct VariantPaths {
    static constexpr const char* kEnemyBomb = "Prefabs/Enemy Bomb";
    static constexpr const char* kEnemyMage = "Prefabs/Enemy Mage";
    static constexpr const char* kEnemyShield = "Prefabs/Enemy Shield";
    static constexpr const char* kFireBall = "Prefabs/Enemy Mage Fire Ball";
    static constexpr const char* kCaptainShield = "Prefabs/Captain Shield";
    static constexpr const char* kBombExplosion = "Prefabs/Vfx/Bomb Explosion";
};

/// Registers the enemy kinds (bomb carrier, mage, shield bearer) with their ragdolls, the mage's
/// fireball, the bomb's blast, the thrown boomerang shield and the shield booster's bubble
/// ("Prefabs/shield v2"). Run after RegisterArenaPrefabs (it reuses the fighter root).
void RegisterVariantPrefabs();

/// Puts the hero add-ons on the hero templates: web lines on "Prefabs/Hero" and the boomerang
/// shield on the super-attack hero. Takes a built template root.
void AddWebLines(engine::GameObject* hero);
void AddCaptain(engine::GameObject* hero);

} // namespace content
