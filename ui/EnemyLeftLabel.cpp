#include "ui/EnemyLeftLabel.h"

#include "battle/fighters/Character.h"
#include "battle/match/GameConfig.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

#include <string>

using namespace engine;

void EnemyLeftLabel::Start() {
    if (!text) text = GetComponent<Text>();
    StartCoroutine(Begin());
}

Routine EnemyLeftLabel::Begin() {
    co_await WaitForSeconds(kStartDelay);
    GameConfig::OnKill.AddListener(Delegate<void(Character*)>::Bind(this, &EnemyLeftLabel::OnKill));
    subscribed_ = true;
    OnKill(nullptr);
}

void EnemyLeftLabel::OnKill(Character*) {
    // OnKill fires after the match manager dropped the dead enemy, so the count is already current.
    Show(GameConfig::Manager ? GameConfig::Manager->TotalEnemy() : 0);
}

void EnemyLeftLabel::Update() {
    // From the first frame, so the authored text never shows in a fight; only a changed count
    // rewrites the text, so an idle frame builds no string.
    if (GameConfig::Manager && GameConfig::Manager->TotalEnemy() != shown_)
        Show(GameConfig::Manager->TotalEnemy());
}

void EnemyLeftLabel::Show(int left) {
    shown_ = left;
    if (text) text->SetText("Enemies left: " + std::to_string(left));
}

void EnemyLeftLabel::OnDestroy() {
    if (subscribed_) GameConfig::OnKill.RemoveListener(Delegate<void(Character*)>::Bind(this, &EnemyLeftLabel::OnKill));
    subscribed_ = false;
}
