#include "battle/fighters/HealBarController.h"

#include "battle/fighters/HealthyBar.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"

using namespace engine;

void HealBarController::Awake() {
    Manager = this;
    if (!playerBar) playerBar = Resources::LoadPrefab(kPlayerBarPath);
    if (!enemyBar) enemyBar = Resources::LoadPrefab(kEnemyBarPath);
    if (!enemyShieldBar) enemyShieldBar = Resources::LoadPrefab(kEnemyShieldBarPath);
}

void HealBarController::OnDestroy() {
    if (Manager.get() == this) Manager = nullptr;
}

HealthyBar* HealBarController::GetBar(bool isEnemy, const Vec3& offset, Transform* parent) {
    return Spawn(isEnemy ? enemyBar : playerBar, offset, parent);
}

HealthyBar* HealBarController::GetBarEnemyShield(const Vec3& offset, Transform* parent) {
    return Spawn(enemyShieldBar, offset, parent);
}

HealthyBar* HealBarController::Spawn(const Prefab* bar, const Vec3& offset, Transform* parent) {
    if (!bar) {
        Log::Error("HealBarController: no health bar template");
        return nullptr;
    }
    GameObject* go = Object::Instantiate(bar, parent);
    if (!go) return nullptr;
    go->transform()->SetLocalPosition(offset);
    HealthyBar* healthy = go->GetComponent<HealthyBar>();
    if (!healthy) {
        Log::Error("HealBarController: template \"{}\" has no HealthyBar", bar->path());
        Object::Destroy(go);
    }
    return healthy;
}
