#pragma once
#include "battle/fighters/HealthyBar.h"

namespace Nimbrel {
class Node;
class Text;
} // namespace Nimbrel

/// A shield bearer's bar: the health bar plus a shield icon with the hits its shield still takes.
class EnemyShieldHealthBar : public HealthyBar {
public:
    /// Hits a fresh shield takes.
    static constexpr int kShieldHits = 3;

    engine::Ref<Nimbrel::Node> shieldNode;
    /// Its template takes the count as "{0}".
    engine::Ref<Nimbrel::Text> shieldHitText;

    /// The base bar, then the count at kShieldHits.
    void Init(float max) override;
    /// Shows `num` hits left; at 0 or below the icon goes.
    virtual void UpdateHitText(int num);
};
