#pragma once
#include <string>
#include <vector>

namespace engine {
class GameObject;
class Prefab;
} // namespace engine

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

/// A fighter model: the humanoid rig in `look` with its Model (animator, weapon and food roots)
/// naming the template at `ragdollPath` (may be unregistered yet: it is looked up now).
engine::GameObject* BuildFighterModel(const HumanoidLook& look, const std::string& ragdollPath);

/// The body a fighter of `look` leaves: the same rig with kinematic bones, joints, a Ragdoller and
/// a battle Ragdoll naming its hips and head.
engine::GameObject* BuildRagdoll(const HumanoidLook& look);

} // namespace content
