#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class ParticleSystem;
class Prefab;
class Transform;
} // namespace engine
struct AnimalData;

/// The cage of "Prefabs/Jail": holds one animal and the match's win until the hero's dash breaks
/// it. Breaking frees the animal for good (unlock marks written in the same step), bursts the
/// pieces, hearts and dust, and asks the match to check for a win.
class Jail : public engine::Behaviour {
public:
    static constexpr const char* kPrefabPath = "Prefabs/Jail";
    /// Seconds the broken pieces shrink before they go.
    static constexpr float kPiecesSeconds = 3.0f;

    AnimalData* data = nullptr;
    engine::Ref<engine::Transform> parent;
    engine::Ref<engine::ParticleSystem> breakEffect;
    engine::Ref<engine::GameObject> jailBreak;
    const engine::Prefab* effectHeart = nullptr;

    /// Registers the cage with the match and shows the animal inside. A null animal registers
    /// nothing and deactivates the cage (logged), so the level stays winnable.
    void Init(AnimalData* animalData);
    /// Frees the animal; a second call does nothing.
    void Break();
    /// true: the animal is gained; false: it is marked missing (the lab offers it for a video).
    void Unlock(bool b);
    bool isBroken() const { return broken_; }
    bool isInit() const { return init_; }

    /// The current level's cage at `position`: spawned and initialised when the level's animalJail
    /// names a species with an asset, else nothing is spawned (logged) and null is returned.
    static Jail* SpawnForCurrentLevel(const engine::Vec3& position, const engine::Quat& rotation);

protected:
    /// A cage spawned from the template takes the current level's animal as it wakes, so the level
    /// generator needs no animal of its own to give it.
    void Awake() override;
    void OnDestroy() override;

private:
    bool broken_ = false;
    bool init_ = false;
};
