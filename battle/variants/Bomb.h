#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/tween/InlineFunction.h"

namespace engine {
class Prefab;
class Renderer;
} // namespace engine
class Character;

/// A bomb carrier's bomb. Lit, its emission blinks to red seven times over `duration`, then it
/// explodes: the hero within explosionRadius takes `damage` (the shield booster does not help),
/// other enemies are knocked away unhurt, loose bodies are pushed, and it goes out.
class Bomb : public engine::Behaviour {
public:
    static constexpr int kBlinks = 7;
    /// Impulse on a loose body in reach, per unit of flat direction.
    static constexpr float kPush = 10.0f;
    /// Fighters and bodies one blast can reach at most.
    static constexpr int kMaxStruck = 64;

    engine::Ref<engine::Renderer> renderer;
    /// The explosion effect (not owned).
    const engine::Prefab* bombEffect = nullptr;
    /// Fuse, seconds of game time.
    float duration = 2.0f;
    float explosionRadius = 3.0f;
    int layerMask = ~0;
    float damage = 0.0f;
    bool isExplode = false;

    void Init(float value) { damage = value; }
    /// Lights the fuse once; `ignore` is not touched by the blast, `onBoom` runs at the blast.
    void StartExplode(Character* ignore, engine::InlineFunction<void(), 32> onBoom);
    /// The fuse burnt and the blast went off (the bomb is out).
    bool hasExploded() const { return exploded_; }
    /// The blast itself, now.
    void Explode();

private:
    engine::Ref<Character> ignore_;
    engine::InlineFunction<void(), 32> onBoom_;
    bool exploded_ = false;
};
