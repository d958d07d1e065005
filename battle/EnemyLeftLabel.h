#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Text;
}
class Character;

/// "Enemies left: N" over the arena, N from the match manager's living enemies. Starts counting
/// 1 s after it starts (the match has registered its enemies by then) and rewrites on every kill.
class EnemyLeftLabel : public engine::Behaviour {
public:
    /// Seconds between start and the first count.
    static constexpr float kStartDelay = 1.0f;

    /// Its label; the text component on its own object when unset.
    engine::Ref<engine::Text> text;

    /// GameConfig::OnKill handler; `character` may be null (the first count).
    void OnKill(Character* character);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine Begin();
    bool subscribed_ = false;
};
