#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class Bomb;
class Character;

/// Makes its fighter a bomb carrier: once within distanceExplosion of the hero it stops and lights
/// its bomb, and the blast kills it. A carrier that dies first drops its bomb, unlit.
class EnemyBomb : public engine::Behaviour {
public:
    /// The dropped bomb falls to this height over kDropSeconds.
    static constexpr float kDropHeight = 0.25f;
    static constexpr float kDropSeconds = 0.5f;

    engine::Ref<Character> character;
    /// World units from the hero at which the fuse is lit.
    float distanceExplosion = 2.5f;
    engine::Ref<Bomb> bomb;

    bool CanMove() const;
    void SetCanMove(bool move);

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Arm();
    void OnCarrierDead();
    void OnBoom();
    bool armed_ = false;
};
