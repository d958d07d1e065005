// The match start: level generation, food and chest placement, the start delay and the outcome.
#include "battle/fighters/Character.h"
#include "battle/pickups/CollectableFood.h"
#include "battle/match/GameConfig.h"
#include "foundation/IndicatorManager.h"
#include "battle/levels/LevelData.h"
#include "battle/levels/LevelGenerator.h"
#include "battle/levels/MapController.h"
#include "battle/fighters/UpgradeTable.h"
#include "persistence/DataController.h"
#include "tests/testkit/TestApp.h"

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Resources.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiBuilder.h"
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Runs a match from building its level to its outcome. The fixture registers the prefabs, and
// BuildMatch puts a hero and a LevelGenerator beside GameConfig. Play fills the arena from the
// saved level, so tests that depend on a level save it before calling Play. After the start delay
// GameConfig releases the enemies, and deaths reported through InvokeKill, together with a jail
// still standing, decide the end. TestJail is an empty behaviour that InitJail can register.
class TestJail : public Behaviour {};

/// A fighter body: kinematic, a solid and a trigger capsule, on the fighters' layer.
GameObject* FighterBody(const char* name) {
    GameObject* go = GameObject::Create(name);
    go->SetLayer(LayerMask::Player);
    auto* body = go->AddComponent<Rigidbody>();
    body->SetIsKinematic(true);
    body->SetUseGravity(false);
    // Adds the solid capsule first, then a trigger 0.1 wider, which meets another fighter before
    // the solids touch.
    for (bool trigger : {false, true}) {
        auto* c = go->AddComponent<CapsuleCollider>();
        c->SetRadius(trigger ? 0.5f : 0.4f);
        c->SetHeight(2.0f);
        c->SetCenter(Vec3(0.0f, 1.0f, 0.0f));
        c->SetIsTrigger(trigger);
    }
    return go;
}

class MatchTest : public testkit::TestApp {
protected:
    void SetUp() override {
        TestApp::SetUp();
        PhysicsWorld::Install();
        Prefab::Register("Test/Enemy", [] {
            GameObject* go = FighterBody("Enemy");
            auto* f = go->AddComponent<Character>();
            f->isEnemy = true;
            f->isCharge = true;
            return go;
        });
        Prefab::Register("Prefabs/WeaponChest", [] {
            GameObject* go = GameObject::Create("WeaponChest");
            go->AddComponent<BoxCollider>()->SetSize(Vec3(1.0f));
            return go;
        });
        Prefab::Register(CollectableFood::PrefabPath, [] {
            GameObject* go = GameObject::Create("Food");
            go->AddComponent<CollectableFood>();
            return go;
        });
        GameObject* floor = GameObject::Create("Floor");
        floor->transform()->SetPosition(Vec3(0.0f, -0.5f, 0.0f));
        // Reaches 10 units each way, one past the arena's bounds, with its top at y 0.
        floor->AddComponent<BoxCollider>()->SetSize(Vec3(20.0f, 1.0f, 20.0f));
    }
    void TearDown() override {
        TestApp::TearDown();
        UiSystem::Uninstall();
    }

    /// The match objects; the hero stands at its start point, the generator spawns "Test/Enemy".
    void BuildMatch() {
        GameObject* match = GameObject::Create("Match");
        match->AddComponent<MapController>();
        config = match->AddComponent<GameConfig>();
        generator = match->AddComponent<LevelGenerator>();
        generator->enemy = Resources::LoadPrefab("Test/Enemy");
        // The boss shares the enemy prefab and is counted in TotalEnemy like the others.
        generator->boss = generator->enemy;
        hero = FighterBody("Hero")->AddComponent<Character>();
        hero->transform()->SetPosition(MapController::kHeroStart);
        Step(2);
    }
    /// An indicator pool of `n` under a screen canvas.
    void BuildIndicators(int n) {
        // A failed ASSERT returns from this helper only; the calling test goes on.
        ASSERT_TRUE(UiSystem::Install());
        Camera* camera = GameObject::Create("Camera")->AddComponent<Camera>();
        camera->transform()->SetPosition(Vec3(0.0f, 12.0f, -12.0f));
        camera->transform()->LookAt(Vec3(0.0f));
        Canvas* canvas = Canvas::Create("Canvas");
        auto* im = GameObject::Create("Indicators")->AddComponent<IndicatorManager>();
        im->root = UiBuilder::AddRect(canvas->GetComponent<RectTransform>(), "Root", {1000, 1800});
        im->camera = camera;
        for (int i = 0; i < n; ++i) im->CreateIndicator(Indicator::IndicatorType::Enemy);
        // Made apart from the n enemy indicators, so it adds nothing to the number the enemies can
        // use.
        im->chestIndicator = im->CreateIndicator(Indicator::IndicatorType::Chest);
    }
    int Count(bool includeInactive = false) const {
        return static_cast<int>(Object::FindObjectsOfType<CollectableFood>(includeInactive).size());
    }

    GameConfig* config = nullptr;
    LevelGenerator* generator = nullptr;
    Character* hero = nullptr;
};

// The level table is read by index from 0, the enemy table by level number from 1: saved level 9
// takes row 9 for the counts and level 10 for the stats. Spawn points are random, so each enemy's
// place is checked.
TEST_F(MatchTest, PlaySpawnsTheRowsEnemiesWithTheirLevelsStats) {
    const LevelData* table = Resources::Load<LevelData>("Level Data");
    ASSERT_NE(table, nullptr);
    const int level = 9; // a plain enemy row with a boss
    DataController::SetCurrentLevel(level);
    BuildMatch();
    config->Play();
    Step(2);
    const LevelData::Data& row = (*table)[level];
    ASSERT_EQ(config->TotalEnemy(), row.Enemy1 + row.Boss);
    const UpgradeTable* enemyTable = Resources::Load<UpgradeTable>("Tables/Enemy");
    const UpgradeTable::Data& expected = enemyTable->GetDatByLevel(level + 1);
    Character* first = config->allEnemy.front().get();
    EXPECT_EQ(first->GetMaxHealth(), expected.Health);
    EXPECT_EQ(first->speed, expected.Speed);
    for (const auto& e : config->allEnemy) {
        const Vec3 p = e->transform()->position();
        EXPECT_TRUE(MapController::Manager->IsInSideMap(p));
        EXPECT_GE(glm::length(p - MapController::kHeroStart), 4.0f);
    }
    // The hero's stats come from its saved levels through the hero table.
    EXPECT_EQ(hero->GetMaxHealth(), (*Resources::Load<UpgradeTable>("Tables/Hero"))[0].Health);
}

// The enemies exist at 0.9 s but stand still, and by 1.1 s they are released. The release must
// also cope with a pool that runs dry: the third enemy follows the hero although it has no
// indicator.
TEST_F(MatchTest, EnemiesWaitOutTheStartDelayThenChaseWithIndicators) {
    DataController::SetCurrentLevel(3);
    BuildIndicators(2);
    BuildMatch();
    config->Play();
    StepSeconds(0.9f);
    ASSERT_EQ(config->TotalEnemy(), 3);
    EXPECT_FALSE(config->isPlaying);
    for (const auto& e : config->allEnemy) EXPECT_FALSE(e->isFollow);
    StepSeconds(0.2f);
    EXPECT_TRUE(config->isPlaying);
    for (const auto& e : config->allEnemy) EXPECT_TRUE(e->isFollow);
    // Two indicators for three enemies: the third goes without one.
    int withIndicator = 0;
    for (const auto& [enemy, indicator] : config->pairIndicators) withIndicator += indicator ? 1 : 0;
    EXPECT_EQ(withIndicator, 2);
}

// The hero dies at 0.5 s, halfway through the delay, and the wait then runs well past the moment
// of release. The match must stay unstarted, with no enemy following and the enemy indicators
// hidden.
TEST_F(MatchTest, HeroDyingDuringTheStartDelayCancelsTheRelease) {
    DataController::SetCurrentLevel(2);
    BuildIndicators(4);
    BuildMatch();
    config->Play();
    StepSeconds(0.5f);
    // SetDead marks the fighter only; the match learns of the death through the InvokeKill that
    // follows.
    hero->SetDead();
    GameConfig::InvokeKill(hero);
    StepSeconds(2.0f);
    EXPECT_TRUE(config->checkWin);
    EXPECT_FALSE(config->isPlaying);
    for (const auto& e : config->allEnemy) EXPECT_FALSE(e->isFollow);
    for (const auto& ind : IndicatorManager::instance->enemyIndicators) EXPECT_FALSE(ind->gameObject()->activeSelf());
    EXPECT_EQ(Prefs::GetInt("is_play_again"), 1);
}

// CreateChest is called directly for each saved level, so the arena is built once. The chest keeps
// 3 units from the hero's start, less than the 4 kept by enemies.
TEST_F(MatchTest, ChestOnlyOnItsLevelsAndClearOfTheHero) {
    struct Case {
        int level;
        bool chest;
    } cases[] = {{0, false}, {1, false}, {2, true},  {3, false}, {4, true},  {5, false},
                 {6, true},  {7, false}, {8, false}, {9, true},  {10, false}, {11, true}};
    DataController::SetCurrentLevel(0);
    BuildMatch();
    for (const Case& c : cases) {
        DataController::SetCurrentLevel(c.level);
        // Forgets the chest of the case before, which would otherwise pass for a new one on a
        // level without any.
        config->chest = nullptr;
        config->CreateChest();
        EXPECT_EQ(static_cast<bool>(config->chest), c.chest) << c.level;
        if (config->chest) {
            EXPECT_GE(glm::length(config->chest->transform()->position() - MapController::kHeroStart), 3.0f) << c.level;
        }
    }
}

// The crates cover x 0 to 10 over the whole depth of the arena, which leaves the left half free.
// Each round still has to place its 12 to 20 pieces there, so an occupied spot must not simply
// cost a piece.
TEST_F(MatchTest, FoodLandsOnFreeFloorInsideTheArena) {
    BuildMatch();
    // A wall of crates over the whole right half: no food may land there.
    GameObject* block = GameObject::Create("Crates");
    block->transform()->SetPosition(Vec3(5.0f, 0.5f, 0.0f));
    block->AddComponent<BoxCollider>()->SetSize(Vec3(10.0f, 1.0f, 20.0f));
    // Lets physics take in the crates before food is placed around them.
    Step();
    for (int round = 0; round < 5; ++round) {
        // Food of earlier rounds stays in the scene, so a round's number is the difference.
        const int before = Count();
        config->GenerateFoods();
        const int placed = Count() - before;
        EXPECT_GE(placed, 12);
        EXPECT_LE(placed, 20);
        Step();
    }
    for (const CollectableFood* f : Object::FindObjectsOfType<CollectableFood>()) {
        const Vec3 p = f->transform()->position();
        EXPECT_EQ(p.y, 0.0f);
        EXPECT_GE(p.x, -9.0f);
        EXPECT_LE(p.x, -0.29f) << "on the crates"; // the probe's 0.3 radius keeps it off their side
        EXPECT_LE(std::abs(p.z), 9.0f);
    }
}

// The saved level equals the row count, one past the last index. Waking the generator sends the
// level back to row 0 and leaves the displayed counter running on.
TEST_F(MatchTest, GeneratorWrapsPastTheLastRowAndDecorates) {
    const int rows = Resources::Load<LevelData>("Level Data")->Length();
    DataController::SetCurrentLevel(rows);
    DataController::SetCurrentLevelDisplay(rows);
    Prefab::Register("Test/Rock", [] { return GameObject::Create("Rock"); });
    GameObject* match = GameObject::Create("Match");
    match->AddComponent<MapController>();
    // Kept inactive while the generator is added, so that its environment list is filled before it
    // wakes.
    match->SetActive(false);
    auto* gen = match->AddComponent<LevelGenerator>();
    gen->environment = {Resources::LoadPrefab("Test/Rock")};
    match->SetActive(true);
    EXPECT_EQ(DataController::CurrentLevel(), 0);
    EXPECT_EQ(DataController::CurrentLevelDisplay(), rows); // the shown counter goes on
    gen->Generator();
    // Instances of the prefab are told apart by the suffix added to their name.
    int rocks = 0;
    for (const Transform* t : Object::FindObjectsOfType<Transform>())
        if (t->gameObject()->name() == "Rock(Clone)") ++rocks;
    EXPECT_GE(rocks, 3);
    EXPECT_LE(rocks, 5);
}

// The booster is set before Play, because the enemies receive their speed when they are spawned.
// The hero is checked with at least 6, since the booster lifts slow heroes and leaves faster ones
// as they are.
TEST_F(MatchTest, SpeedBoosterSlowsEveryEnemyAndSpeedsTheHero) {
    DataController::SetCurrentLevel(3);
    BuildMatch();
    config->SetSpeedUp();
    config->Play();
    StepSeconds(1.1f);
    ASSERT_EQ(config->TotalEnemy(), 3);
    for (const auto& e : config->allEnemy) {
        EXPECT_EQ(e->speed, 0.5f);
        EXPECT_FALSE(e->canAttack);
    }
    EXPECT_GE(hero->speed, 6.0f);
}

// The swap has two parts: player() names the new hero at once, while the old one is gone by 0.6 s
// and the new one's body has come down by 1.2 s. The landing is read from child 0, the Body made
// in the prefab.
TEST_F(MatchTest, SuperAttackBoosterSwapsTheHeroAndRetiresTheOldOne) {
    Prefab::Register("Test/Super", [] {
        GameObject* go = FighterBody("Super");
        GameObject::Create("Body")->transform()->SetParent(go->transform(), false);
        go->AddComponent<Character>();
        return go;
    });
    BuildMatch();
    config->superman = Resources::LoadPrefab("Test/Super");
    GameObject* old = hero->gameObject();
    // Turns false when the old hero is destroyed. The raw pointer beside it serves only to compare
    // addresses.
    Ref<GameObject> oldRef = old;
    GameObject::Create("Model")->transform()->SetParent(old->transform(), false);
    config->SetSuperMan();
    EXPECT_TRUE(config->isSuperMan);
    ASSERT_NE(config->player(), nullptr);
    EXPECT_NE(config->player()->gameObject(), old) << "the camera follows the new hero at once";
    StepSeconds(0.6f);
    EXPECT_FALSE(oldRef) << "the old hero flew off and went";
    StepSeconds(0.6f);
    EXPECT_NEAR(config->player()->transform()->GetChild(0)->position().y, 0.0f, 1e-3f) << "landed";
}

// A win needs both no enemies and no jail, and whichever goes last raises it. With the jail broken
// first the kill wins; otherwise the kill leaves the count at 0 and RemoveJail brings it to 1.
TEST_F(MatchTest, AJailHoldsTheWinUntilBrokenInEitherOrder) {
    BuildMatch();
    int wins = 0;
    Event<>::Callback onWin([&wins] { ++wins; });
    GameConfig::OnWin.AddListener(onWin);
    for (bool jailFirst : {true, false}) {
        // The first round's win sets this, and a decided match would raise no second win.
        config->checkWin = false;
        GameObject* jail = GameObject::Create("Jail");
        config->InitJail(jail->AddComponent<TestJail>());
        Character* enemy = FighterBody("Enemy")->AddComponent<Character>();
        enemy->isEnemy = true;
        config->AddEnemy(enemy);
        wins = 0;
        if (jailFirst) config->RemoveJail();
        GameConfig::InvokeKill(enemy);
        EXPECT_EQ(wins, jailFirst ? 1 : 0);
        if (!jailFirst) config->RemoveJail();
        EXPECT_EQ(wins, 1) << jailFirst;
    }
    // The callback refers to a local counter and the event is static, so it has to be removed
    // before the test returns.
    GameConfig::OnWin.RemoveListener(onWin);
}

} // namespace
