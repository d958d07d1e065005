/*
 * Runs one match from start to result. Play readies the hero, fills the arena and, after a short
 * delay, releases the enemies and sets isPlaying, which lets Update move the indicators. Deaths
 * come in through OnFighterDied and lead to CheckWin or Lose; both set checkWin, after which enemy
 * deaths no longer count. Boosters act on the current hero, and the super-attack one replaces it
 * through SetPlayer, which also redirects the camera and the food.
 */
#include "battle/match/GameConfig.h"
#include "battle/variants/ShieldProtected.h"

#include "battle/fighters/BattleSettings.h"
#include "battle/camera/CameraFollow.h"
#include "battle/fighters/Character.h"
#include "battle/pickups/CollectableFood.h"
#include "battle/pickups/FoodMagnet.h"
#include "foundation/IndicatorManager.h"
#include "battle/levels/LevelEvent.h"
#include "battle/levels/LevelGenerator.h"
#include "battle/levels/MapController.h"
#include "battle/match/MatchRules.h"
#include "battle/match/MatchScreens.h"
#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Prefs.h"
#include "engine/tween/Tweening.h"
#include "foundation/Model.h"
#include "foundation/MonoEx.h"
#include "foundation/VfxController.h"
#include "persistence/DataController.h"
#include "progression/OutfitManager.h"

#include <algorithm>

using engine::Log;
using OutfitManager = Nimbrel::Application::Manager::OutfitManager;

namespace {
constexpr const char* kChestPath = "Prefabs/WeaponChest";
constexpr const char* kShieldPath = ShieldProtected::kPrefabPath;
/// The free-space probe: a sphere dropped from kProbeHeight over kProbeDistance, world units.
constexpr float kProbeRadius = 0.3f;
constexpr float kProbeHeight = 2.0f;
// The sphere's centre stops at 2.0 - 1.5 = 0.5 and its lowest point at 0.2, so ground at height 0
// does not count as an obstacle.
constexpr float kProbeDistance = 1.5f;
/// The super-attack hero's entrance: the old hero flies up, the new one drops from this height.
constexpr float kDropHeight = 20.0f;
constexpr float kDropSeconds = 0.5f;
constexpr float kLandShakeSeconds = 1.0f;
} // namespace

void GameConfig::Awake() {
    Manager = this;
    Current = this;
    engine::Time::SetTargetFrameRate(60);
    collectableFoodTemplate = engine::Resources::LoadPrefab(CollectableFood::PrefabPath);
    BattleSettings::healthPercent = healthPercent;
    // Tables assigned beforehand are kept. A missing one only logs a warning here; without the
    // hero table, GetData returns a row of zeros.
    if (!upgradeTable) upgradeTable = engine::Resources::Load<UpgradeTable>(kHeroTablePath);
    if (!enemyStatsTable) enemyStatsTable = engine::Resources::Load<UpgradeTable>(kEnemyTablePath);
    if (!upgradeTable) Log::Warning("GameConfig: no hero table at {}", kHeroTablePath);
    if (!enemyStatsTable) Log::Warning("GameConfig: no enemy table at {}", kEnemyTablePath);
}

void GameConfig::OnDestroy() {
    // Each pointer is cleared only while it still names this object, so a newer config that has
    // replaced it stays registered.
    if (Manager.get() == this) Manager = nullptr;
    if (Current.get() == this) Current = nullptr;
}

// The one place where the hero changes. A null hero clears the food's target but leaves the camera
// as it was.
void GameConfig::SetPlayer(Character* hero) {
    player_ = hero;
    CollectableFood::target = hero ? hero->transform() : nullptr; // magnet-pulled food flies to the hero
    if (hero && CameraFollow::Manager) CameraFollow::Manager->Init(hero->transform());
}

void GameConfig::AddEnemy(Character* enemy) {
    if (!enemy) {
        Log::Warning("GameConfig::AddEnemy: null enemy");
        return;
    }
    // Add each fighter once: OnKilled erases a single entry, so a second one for the same fighter
    // would stay in the list.
    allEnemy.emplace_back(enemy);
}

bool GameConfig::HasBooster(Booster booster) const {
    switch (booster) {
    case Booster::SuperMan: return isSuperMan;
    case Booster::Shield: return haveShield;
    case Booster::SpeedUp: return haveSpeedUp;
    case Booster::DoubleFood: return isDoubleFood;
    }
    return false;
}

// Enemy deaths after the match is decided are dropped whole: no list change and no OnKill. For the
// last enemy, with no jail left, OnWin is raised before OnKill.
void GameConfig::OnFighterDied(Character* character) {
    if (character->isEnemy) {
        if (checkWin) return;
        OnKilled(character); // raises OnWin when it was the last
        OnKill.Invoke(character);
    } else {
        Lose();
        OnLose.Invoke();
    }
}

// Takes the enemy off the list before checking for a win, so it no longer counts. A fighter that
// is not listed changes nothing but still triggers the check.
void GameConfig::OnKilled(Character* enemy) {
    auto it = std::find_if(allEnemy.begin(), allEnemy.end(),
                           [enemy](const engine::Ref<Character>& e) { return e.get() == enemy; });
    if (it != allEnemy.end()) {
        ReleaseIndicator(enemy);
        allEnemy.erase(it);
    }
    CheckWin();
}

void GameConfig::RemoveJail() {
    // CheckWin refuses to decide while jail is set, so it is cleared first. If the last enemy is
    // already dead, this call wins the match.
    jail = nullptr;
    CheckWin();
}

bool GameConfig::StrikeCage(const engine::GameObject* touched) {
    // Only the cage's own object matches; touching one of its children returns false. A strike
    // just raises the event, and the jail keeps blocking the win until RemoveJail.
    if (!jail || !touched || jail->gameObject() != touched) return false;
    OnCageStruck.Invoke();
    return true;
}

void GameConfig::CheckWin() {
    // Decided once: a second check (a cage broken in the step that killed the last enemy, a
    // death after a loss) neither raises OnWin again nor pays again.
    if (checkWin) return;
    if (TotalEnemy() > 0 || jail) return;
    // Stops Update from moving the indicators that are about to be reset.
    isPlaying = false;
    if (IndicatorManager::instance) IndicatorManager::instance->ResetIndicator();
    // Set before OnWin is raised, so a listener that leads back here returns at once.
    checkWin = true;
    OnWin.Invoke();
    OutfitManager::SetCurrentProgress(OutfitManager::currentProgress() + MatchRules::kWinProgress);
    MonoEx::WaitForSec(this, kWinPanelDelay, [] { MatchScreens::Call(MatchScreens::showWin); });
    MatchScreens::Call(MatchScreens::hideWeapons);
}

void GameConfig::Lose() {
    isPlaying = false;
    if (IndicatorManager::instance) IndicatorManager::instance->ResetIndicator();
    // Comes before the fail panel's delay is started, so that delay is not among the coroutines
    // stopped.
    StopAllCoroutines();
    // Marks the match as decided, so enemies dying after the hero cannot turn the loss into a win.
    checkWin = true;
    OutfitManager::SetCurrentProgress(OutfitManager::currentProgress() + MatchRules::kLoseProgress);
    MonoEx::WaitForSec(this, kFailPanelDelay, [] { MatchScreens::Call(MatchScreens::showFail); });
    MatchScreens::Call(MatchScreens::hideWeapons);
    engine::Prefs::SetInt("is_play_again", 1);
}

// Hides the enemy's indicator and forgets the pair. A second call finds no entry and does nothing,
// so both OnKilled and UpdateIndicators may call it for the same enemy. The pointer serves only as
// a key and is not dereferenced.
void GameConfig::ReleaseIndicator(const Character* enemy) {
    auto it = pairIndicators.find(enemy);
    if (it == pairIndicators.end()) return;
    if (it->second) it->second->gameObject()->SetActive(false);
    pairIndicators.erase(it);
}

// ---- the match start ----

void GameConfig::Play() {
    // Everything below needs the hero, so without one the match does not start and OnPlay is not
    // raised.
    Character* hero = player();
    if (!hero) {
        Log::Error("GameConfig::Play: no hero in the scene");
        return;
    }
    // The companion pet takes the hero as its target on OnPlay.
    hero->SetupPlayer();
    if (haveSpeedUp && VfxController::Manager && VfxController::Manager->speedUpTrail)
        engine::Object::Instantiate(VfxController::Manager->speedUpTrail, hero->transform());
    OnPlay.Invoke();
    // A custom arena skips the generator but still gets food and, where the level has one, a
    // chest.
    if (!isCustom) {
        if (LevelGenerator::Manager) LevelGenerator::Manager->Generator();
        else Log::Warning("GameConfig::Play: no level generator; the arena stays as built");
    }
    // Food and chest come after the generator, so the free-space probe can meet what it placed on
    // the probed layers.
    GenerateFoods();
    CreateChest();
    if (engine::Prefs::GetInt("is_show_tutorials") != 1)
        MonoEx::WaitForSec(this, kStartDelay, [] { MatchScreens::Call(MatchScreens::showTutorials); });
    // The chest level of the first world teaches the chest and the swing, once.
    if (DataController::CurrentLevelDisplay() == kWeaponTutorialLevel && chest && !DataController::IsShowTutorialWeapon())
        MonoEx::WaitForSec(this, kStartDelay, [] { MatchScreens::Call(MatchScreens::showTutorialWeapon); });
    MatchScreens::Call(MatchScreens::showJoystick);
    // Enemies get their run call only when the delay ends. The list is read at that moment, so
    // fighters added in the meantime are included.
    MonoEx::WaitForSec(this, kStartDelay, [this] {
        for (const auto& e : allEnemy) {
            if (!e) continue;
            e->SetEnemyRun();
            // The speed booster also works on the other side, by slowing each enemy.
            if (haveSpeedUp) e->Slowdown();
        }
        AssignIndicators();
        // Set last, so the first UpdateIndicators already finds its pairs.
        isPlaying = true;
    });
    LevelEvent::StartLevel(DataController::CurrentLevelDisplay());
    if (!isSuperMan) MatchScreens::Call(MatchScreens::showWeapons);
}

void GameConfig::Update() {
    if (isPlaying) UpdateIndicators();
}

// ---- pickups ----

void GameConfig::GenerateFoods() {
    if (!collectableFoodTemplate) {
        Log::Warning("GameConfig: no food template at {}", CollectableFood::PrefabPath);
        return;
    }
    // The upper end is left out of the integer draw, so + 1 makes kMaxFood itself possible.
    const int count = engine::Random::Range(MatchRules::kMinFood, MatchRules::kMaxFood + 1);
    for (int i = 0; i < count; ++i) {
        const engine::Vec3 at = GetFreeSpace();
        const engine::Quat turn = engine::Quaternion::Euler(0.0f, engine::Random::Range(0.0f, 360.0f), 0.0f);
        engine::Object::Instantiate(collectableFoodTemplate, at, turn);
    }
}

engine::Vec3 GameConfig::GetFreeSpace() const {
    // One bit per layer: objects on layers other than these two do not block a point.
    const int mask = (1 << engine::LayerMask::Default) | (1 << engine::LayerMask::Player);
    engine::Vec3 p(0.0f);
    for (int i = 0; i < kMaxTries; ++i) {
        // Drawn one by one (z, then x): draws inside one argument list come in any order.
        const float z = engine::Random::Range(-kScatterHalfSide, kScatterHalfSide);
        const float x = engine::Random::Range(-kScatterHalfSide, kScatterHalfSide);
        p = engine::Vec3(x, 0.0f, z);
        engine::RaycastHit hit;
        if (!engine::Physics::SphereCast(p + engine::Vec3(0.0f, kProbeHeight, 0.0f), kProbeRadius,
                                         engine::Vec3(0.0f, -1.0f, 0.0f), hit, kProbeDistance, mask))
            return p;
    }
    Log::Warning("GameConfig::GetFreeSpace: no free point in {} draws", kMaxTries);
    // The last point drawn is returned although it was blocked, so callers always get a position
    // within the scatter square.
    return p;
}

engine::Vec3 GameConfig::GetChestPosition() const {
    // Each try can itself take up to kMaxTries probes inside GetFreeSpace.
    for (int i = 0; i < kMaxTries; ++i) {
        const engine::Vec3 p = GetFreeSpace();
        if (glm::length(p - MapController::kHeroStart) >= kChestClearance) return p;
    }
    Log::Warning("GameConfig::GetChestPosition: no free point clear of the hero");
    // Gives up the distance to the hero rather than the chest.
    return GetFreeSpace();
}

void GameConfig::CreateChest() {
    // On a level without a chest the member is not assigned, which is why the tutorial and the
    // indicators test it first.
    if (!MatchRules::HasChest(DataController::CurrentLevel())) return;
    const engine::Prefab* prefab = engine::Resources::LoadPrefab(kChestPath);
    if (!prefab) return;
    chest = engine::Object::Instantiate(prefab, GetChestPosition(), engine::QuatIdentity);
}

// ---- indicators ----

void GameConfig::AssignIndicators() {
    IndicatorManager* im = IndicatorManager::instance.get();
    if (!im) return;
    if (jail && im->animalIndicator) im->animalIndicator->gameObject()->SetActive(true);
    if (chest && im->chestIndicator) im->chestIndicator->gameObject()->SetActive(true);
    // Drops pairs from an earlier call, so the map holds only enemies now on the list.
    pairIndicators.clear();
    for (const auto& e : allEnemy)
        if (e) pairIndicators[e.get()] = im->GetAvailableEnemyIndicator();
}

// Points each indicator from the hero to its target. Enemies that are gone or have no pair are
// skipped, and a dead one still on the list loses its indicator here.
void GameConfig::UpdateIndicators() {
    const engine::Transform* hero = player() ? player()->transform() : nullptr;
    if (!hero) return;
    for (const auto& e : allEnemy) {
        Character* enemy = e.get();
        if (!enemy) continue;
        auto it = pairIndicators.find(enemy);
        if (it == pairIndicators.end()) continue;
        if (!enemy->isDead) {
            if (it->second) it->second->UpdatePosition(hero, enemy->transform());
        } else {
            // The loop walks allEnemy, so erasing from pairIndicators does not disturb it; the
            // iterator is not used again afterwards.
            ReleaseIndicator(enemy);
        }
    }
    IndicatorManager* im = IndicatorManager::instance.get();
    if (!im) return;
    if (jail && im->animalIndicator) im->animalIndicator->UpdatePosition(hero, jail->transform());
    if (chest && im->chestIndicator) {
        // The chest can be switched off while the pointer is still set; its indicator is then
        // hidden instead of moved.
        if (chest->activeInHierarchy()) im->chestIndicator->UpdatePosition(hero, chest->transform());
        else im->chestIndicator->gameObject()->SetActive(false);
    }
}

// ---- boosters ----

void GameConfig::SetSuperMan() {
    // The flag must be set first, because InitSuperMan returns at once without it.
    isSuperMan = true;
    InitSuperMan();
}

void GameConfig::SetShield() {
    haveShield = true;
    InitShield();
}

// Attaches the magnet to the hero as a child. Unlike the super-attack and shield boosters it sets
// no flag, and without a hero the call does nothing.
void GameConfig::SetSuperMagnet() {
    Character* hero = player();
    const engine::Prefab* magnet = engine::Resources::LoadPrefab(FoodMagnet::PrefabPath);
    if (hero && magnet) engine::Object::Instantiate(magnet, hero->transform());
}

// The bubble is created at the hero's position but not as its child; it learns whom it belongs to
// through Init.
void GameConfig::InitShield() {
    Character* hero = player();
    if (!hero) return;
    if (const engine::Prefab* shield = engine::Resources::LoadPrefab(kShieldPath))
        if (engine::GameObject* copy = engine::Object::Instantiate(shield, hero->transform()->position(), engine::QuatIdentity))
            if (ShieldProtected* bubble = copy->GetComponent<ShieldProtected>()) bubble->Init(hero);
    // Outside the prefab checks, so the hero gets this call even when no bubble could be made.
    hero->SetProtect();
}

namespace {
/// The part of a fighter that flies: its model, or its first child when it has none.
engine::Transform* BodyOf(const Character* fighter) {
    // May return null when there is neither a model nor a child; InitSuperMan then skips the
    // flight.
    if (const Model* m = fighter->GetModel()) return m->transform();
    return fighter->transform()->childCount() > 0 ? fighter->transform()->GetChild(0) : nullptr;
}
} // namespace

// Swaps the current hero for the super-attack one. Only the bodies fly: the old one rises and its
// object is destroyed at the top, while the new fighter's root already stands on the spot and its
// body drops onto it. Without an old hero, the new one appears at the start point.
void GameConfig::InitSuperMan() {
    if (!isSuperMan) return;
    if (!superman) {
        Log::Warning("GameConfig::InitSuperMan: no super-attack hero template");
        return;
    }
    // The new hero lands where the old one stood.
    engine::Vec3 at = MapController::kHeroStart;
    engine::Quat facing = engine::QuatIdentity;
    if (Character* old = player()) {
        at = old->transform()->position();
        facing = old->transform()->rotation();
        engine::GameObject* oldObject = old->gameObject();
        engine::Transform* body = BodyOf(old);
        if (body) {
            engine::DOMoveY(body, kDropHeight, kDropSeconds)
                .SetEase(engine::Ease::InQuad)
                .OnComplete([oldObject = engine::Ref<engine::GameObject>(oldObject)] {
                    // The object may be destroyed by something else during the flight, so a Ref is
                    // captured and tested instead of a plain pointer.
                    if (oldObject) engine::Object::Destroy(oldObject.get());
                });
        } else {
            // With nothing to animate there is no completion callback to wait for, so the old hero
            // goes at once.
            engine::Object::Destroy(oldObject);
        }
    }
    engine::GameObject* copy = engine::Object::Instantiate(superman, at, facing);
    Character* hero = copy ? copy->GetComponent<Character>() : nullptr;
    if (!hero) {
        Log::Error("GameConfig::InitSuperMan: the template has no Character");
        return;
    }
    if (engine::Transform* body = BodyOf(hero)) {
        // The landing height has to be read before the body is lifted to 20, or the drop would end
        // where it began.
        const float landY = body->position().y;
        const engine::Vec3 crackAt = copy->transform()->position();
        engine::Vec3 p = body->position();
        p.y = kDropHeight;
        body->SetPosition(p);
        // The delay equals the old hero's flight time: the old body rises from 0 to 0.5 seconds,
        // and the new one falls from 0.5 to 1.0.
        engine::DOMoveY(body, landY, kDropSeconds)
            .SetDelay(kDropSeconds)
            .SetEase(engine::Ease::InQuad)
            .OnComplete([h = engine::Ref<Character>(hero), crackAt] {
                // The new hero may be gone before it lands; then there is no trigger, crack or
                // shake.
                if (!h) return;
                if (engine::Animator* a = h->GetAnimator()) a->SetTrigger("PowerUp");
                if (VfxController::Manager && VfxController::Manager->groundCracker)
                    engine::Object::Instantiate(VfxController::Manager->groundCracker, crackAt, engine::QuatIdentity);
                if (CameraFollow::Manager) CameraFollow::Manager->Shake(kLandShakeSeconds);
            });
    }
    // Done without waiting for the landing, so the camera and the food turn to the new hero
    // straight away.
    SetPlayer(hero);
}

// Builds the hero's stats from five separate upgrade levels, each picking its own row: attack 3
// with speed 1 takes Attack from row 3 and Speed from row 1. The levels are used as row indexes,
// not matched against the Level column. Level and the prices stay 0 in the result.
UpgradeTable::Data GameConfig::GetData(const CharacterData& levels) const {
    UpgradeTable::Data d;
    if (!upgradeTable || upgradeTable->Length() == 0) {
        Log::Error("GameConfig::GetData: no hero table");
        return d;
    }
    const UpgradeTable& t = *upgradeTable;
    // A saved stat level outside the table (a damaged or older store) reads the nearest row.
    auto row = [&t](int level, const char* stat) -> const UpgradeTable::Data& {
        // With 10 rows, a saved 12 reads row 9 and -1 reads row 0. The clamp needs at least one
        // row, which the check above ensures.
        const int clamped = std::clamp(level, 0, t.Length() - 1);
        if (clamped != level)
            Log::Error("GameConfig::GetData: saved {} level {} is outside the hero table of {}", stat, level, t.Length());
        return t[clamped];
    };
    d.Attack = row(levels.attack, "attack").Attack;
    d.Charge = row(levels.charge, "charge").Charge;
    d.Health = row(levels.health, "health").Health;
    d.Speed = row(levels.speed, "speed").Speed;
    // One upgrade level sets both ends of the strength range, so they come from the same row.
    const UpgradeTable::Data& bounce = row(levels.bounce, "bounce");
    d.MaxStrength = bounce.MaxStrength;
    d.MinStrength = bounce.MinStrength;
    return d;
}
