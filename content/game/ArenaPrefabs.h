#pragma once
#include "engine/render/ParticleSystem.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {
class GameObject;
class Prefab;
class Transform;
} // namespace engine
class Character;

namespace content {

struct HumanoidLook;

/// Paths of the templates the "Gameplay" scene places.
struct ArenaPaths {
    static constexpr const char* kHero = "Prefabs/Hero";
    static constexpr const char* kSuperHero = "Prefabs/Character Grand Brawler";
    static constexpr const char* kEnemy = "Prefabs/Enemy";
    static constexpr const char* kBoss = "Prefabs/Boss";
    static constexpr const char* kVfx = "Prefabs/Vfx";
};

/// Registers the arena's templates: the fighters ("Prefabs/Hero", "Prefabs/Character Grand
/// Brawler", "Prefabs/Enemy", "Prefabs/Boss"), a grey ragdoll per look ("Prefabs/Ragdolls/..."),
/// the effect registry "Prefabs/Vfx" and its effects ("Prefabs/Vfx/..."), the food pickup, magnet,
/// sparkle and sensor, the weapon chest and the decoration ("Prefabs/Environment/...").
void RegisterArenaPrefabs();

/// The decoration templates in a fixed order (rocks, crates, barrels, bushes, pillar, stump);
/// empty before RegisterArenaPrefabs.
std::vector<const engine::Prefab*> EnvironmentTemplates();

/// A world-space burst of `count` fading particles from a sphere, kept for its owner to play (it
/// does not play on its own).
engine::ParticleSystem* BuildBurst(const char* name, engine::Transform* parent, int count,
                                   engine::ParticleSystem::Range lifetime, engine::ParticleSystem::Range speed,
                                   engine::ParticleSystem::Range size, engine::ParticleSystem::ColorRange color);

/// A fighter model: the humanoid rig in `look` with its Model (animator, weapon and food roots)
/// naming the template at `ragdollPath` (may be unregistered yet: it is looked up now).
engine::GameObject* BuildFighterModel(const HumanoidLook& look, const std::string& ragdollPath);

/// Adds the fighter component (a Character or one of its kinds) to a template's root.
using FighterFactory = Character* (*)(engine::GameObject* root);

/// "Prefabs/Ragdolls/<look>": the grey body a fighter of that look leaves.
std::string RagdollPath(std::string_view look);

/// An enemy template: the fighter root (layer, kinematic body, solid and strike capsules, hidden
/// charge arrow) with the fighter `addFighter` adds (a plain Character when null), the model of
/// `look` naming its ragdoll, and the pickup sparkle and food sensor. Stats come from the level
/// generator.
Character* BuildEnemyTemplate(const char* name, const HumanoidLook& look, float scale, FighterFactory addFighter);
/// The plain and boss enemy: an enemy template that charges while it walks and dashes.
engine::GameObject* BuildChargingEnemy(const char* name, const HumanoidLook& look, float scale);

/// The body a fighter of `look` leaves: the same rig with kinematic bones, joints, a Ragdoller and
/// a battle Ragdoll naming its hips and head.
engine::GameObject* BuildRagdoll(const HumanoidLook& look);

} // namespace content
