#pragma once
#include "battle/fighters/Character.h"

#include <vector>

namespace engine {
struct AnimationEvent;
}
class EnemyAttackListener;
class EnemyMageFireBall;

/// A fighter that stands still, keeps turning to the hero and casts fireballs. Its animation
/// drives the casting: the idle clip's "OnFoor" event starts the cast ("MageAttack"), whose clip
/// raises "OnAttack" at the throw through the model's EnemyAttackListener, and a fireball leaves
/// attackTransform along the mage's forward. Fireballs come from a pool that grows when all fly.
class CharacterMage : public Character {
public:
    static constexpr const char* kCastEvent = "OnFoor";
    /// Fireballs made on wake.
    static constexpr int kPoolSize = 10;
    /// Share of the way to the hero's bearing the mage turns per physics step.
    static constexpr float kTurn = 0.1f;

    engine::Ref<EnemyAttackListener> attackListener;
    engine::Ref<engine::Transform> attackTransform;
    /// The fireball template (not owned).
    const engine::Prefab* fireBallTemplate = nullptr;
    std::vector<engine::Ref<EnemyMageFireBall>> fireBalls;

    /// Starts the cast animation.
    void Attack();
    /// The idle clip's cue: casts while alive, released and allowed to attack.
    void OnFoor();
    /// The throw: a fireball from the pool at attackTransform, flying along the mage's forward.
    void OnAttack();
    /// The first idle fireball, or a new one added to the pool when every one flies.
    EnemyMageFireBall* GetFireBall();
    /// Turns a tenth of the way towards the hero while released.
    void FollowPlayer();

    void Init(Model* m) override;
    using Character::Init;

protected:
    void Awake() override;
    void OnDestroy() override;
    /// Never winds up a dash.
    void Update() override;
    void FixedUpdate() override;

private:
    EnemyMageFireBall* NewFireBall();
    void OnAnimationEvent(const engine::AnimationEvent& e);
    void Listen(bool on);
    engine::Ref<engine::Animator> listened_;
};
