/*
 * Extends the health bar with a count of shield hits. UpdateHitText only ever hides the icon, so
 * Init has to show it again when a bar is reused.
 */
#include "battle/variants/EnemyShieldHealthBar.h"

#include "engine/core/GameObject.h"
#include "foundation/Node.h"
#include "foundation/Text.h"

#include <algorithm>
#include <vector>

void EnemyShieldHealthBar::Init(float value) {
    HealthyBar::Init(value);
    if (Nimbrel::Node* icon = shieldNode.get()) icon->gameObject()->SetActive(true);
    UpdateHitText(kShieldHits);
}

void EnemyShieldHealthBar::UpdateHitText(int num) {
    // A count below zero is shown as 0, since one blow can take off more hits than were left.
    if (Nimbrel::Text* label = shieldHitText.get()) label->SetData(std::vector<int>{std::max(num, 0)});
    if (num <= 0)
        if (Nimbrel::Node* icon = shieldNode.get()) icon->gameObject()->SetActive(false);
}
