#pragma once
#include "battle/fighters/Character.h"

class EnemyShield;
class EnemyShieldHealthBar;

/// A fighter behind a shield. While the shield holds it takes no damage: it wanders at a third of
/// its speed and, once the hero comes within viewDistance, stands and turns to face it. Three hits
/// break the shield (one armed hit, or any hit of the super-attack hero); the shield flies off and
/// the fighter moves freely and takes damage. Its bar shows the hits the shield still takes.
class CharacterShield : public Character {
public:
    enum class State { None = 0, Shield = 1, FreeMove = 2 };
    enum class ShieldState { None = 0, ShieldWalk = 1, ShieldBlock = 2, ShieldImpact = 3 };

    /// Hits that break a shield.
    static constexpr int kBreakHits = 3;
    /// Knock-back of a hit on the shield, world units; broken, it grows with the health lost.
    static constexpr float kBlockedKnock = 0.5f;
    static constexpr float kMinKnock = 1.0f;
    static constexpr float kMaxKnock = 3.0f;
    /// Recovery after a blocked hit and after a hit once broken, seconds.
    static constexpr float kBlockedRecover = 0.3f;
    static constexpr float kFreeRecover = 2.0f;
    /// The bearer moves again this long after its shield broke, seconds.
    static constexpr float kBreakRecover = 0.5f;
    /// Broken, it keeps this many times distanceFollow from the hero.
    static constexpr float kFreeFollowFactor = 1.35f;
    /// Share of the way to the hero's bearing the blocking bearer turns per step.
    static constexpr float kBlockTurn = 0.2f;

    ShieldState currentShieldState = ShieldState::None;
    State currentState = State::None;
    engine::Ref<EnemyShield> shield;
    /// Hits taken on the shield; kBreakHits or more means broken.
    int shieldHitted = 0;

    bool isShieldBroken() const { return shieldHitted >= kBreakHits; }

    void ChangeState(State state);
    void ChangeShieldState(ShieldState state);
    virtual void OnShieldState();
    virtual void OnFreeMoveState();
    virtual void OnShieldBlockState();
    virtual void OnShieldWalkState();
    virtual void FreeMove();
    virtual void ShieldBlock();
    virtual void ShieldMove();
    virtual void MoveWithShield(const engine::Vec3& dir);

    void Init(Model* m) override;
    using Character::Init;
    void InitHealth() override;
    void EnemyMoving() override;
    /// As a plain fighter's, kept a unit inside the arena's bounds.
    void Move(const engine::Vec3& dir) override;
    /// The pet's bite: nothing while the shield holds.
    void Hit(float damage) override;
    void Hit(const engine::Vec3& dir, float damage, bool isSlow) override;
    /// The ragdoll carries the shield only when the fighter still did.
    Ragdoll* ActiveRagdoll() override;

protected:
    /// Never winds up a dash.
    void Update() override;
    /// Moves whatever canMove: blocking and walking behind the shield are its own.
    void FixedUpdate() override;
    /// Hits a strike puts on the shield: an armed hero breaks it at once.
    virtual int ShieldHitsPerStrike() const;

private:
    void Break();
    EnemyShieldHealthBar* ShieldBar() const;
    /// Wanders towards nextPos (a new one once within a unit); the normalised heading.
    engine::Vec3 WanderDirection();
};
