#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Text;
}
class Character;

/// "Enemies left: N" over the arena, N from the match manager's living enemies: written from its
/// first frame and whenever the count changes (the level's enemies arrive with play), and on
/// every kill once it has subscribed to them, 1 s after it starts.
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
    void Update() override;
    void OnDestroy() override;

private:
    engine::Routine Begin();
    void Show(int left);
    bool subscribed_ = false;
    int shown_ = -1; ///< the count on the label; -1 before the first

};
