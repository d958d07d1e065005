// Weapons: the catalogue, hits saved at once, the hero's indicator and swing with its live window,
// the spent weapon leaving, and the chest's offer hook.
#include "battle/fighters/BattleSettings.h"
#include "battle/fighters/Character.h"
#include "battle/levels/MapController.h"
#include "battle/match/GameConfig.h"
#include "battle/pickups/FoodChecking.h"
#include "battle/pickups/WeaponChest.h"
#include "battle/weapons/CharacterWeapon.h"
#include "battle/weapons/IWeaponCarousel.h"
#include "battle/weapons/Weapon.h"
#include "battle/weapons/WeaponEffect.h"
#include "battle/weapons/WeaponsManager.h"
#include "content/game/WeaponPrefabs.h"
#include "foundation/Events.h"
#include "tests/testkit/TestApp.h"

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Prefs.h"

#include <set>
#include <vector>

using namespace engine;
using Nimbrel::Application::Manager::WeaponsManager;
using Nimbrel::Scripts::Application::Data::CharacterWeaponCollection;
using Nimbrel::Scripts::Application::Data::WeaponData;
using Nimbrel::Scripts::Application::Data::WeaponType;

namespace {

/// Records what the weapon holder asks of the carousel.
class FakeCarousel : public IWeaponCarousel {
public:
    // Filled in call order, so a test can check both how often a weapon was given back and which
    // one.
    std::vector<WeaponData*> removed;
    Character* hero = nullptr;
    void SetCharacter(Character* h) override { hero = h; }
    void RemoveWeapon(WeaponData* d) override { removed.push_back(d); }

protected:
    // Publishes the fake as Current when its object wakes. A test that wants a carousel creates it
    // before Hero(), because the hero is expected to have been handed over by the time Hero()
    // returns.
    void Awake() override { Current = this; }
};

// Shared ground for the weapon tests: a floor, a match object with its configuration, a freshly
// fetched catalogue and a record of each selection event. Bodies are built by hand through Body()
// and Hero(), so a test holds just the fighters it asks for.
class WeaponsTest : public testkit::TestApp {
protected:
    // The order matters. Old listeners go first, since a ClearAll after the Subscribe at the end
    // would drop this fixture's own recorder, and the manager and resource cache are reset before
    // the catalogue pointer is taken, so the tests do not hold a pointer from before the reset.
    void SetUp() override {
        TestApp::SetUp();
        Nimbrel::Events::ClearAll();
        content::RegisterWeaponPrefabs();
        WeaponsManager::Reset();
        Resources::ClearCache();
        catalogue = WeaponsManager::GetWeaponCollection();
        ASSERT_NE(catalogue, nullptr);
        PhysicsWorld::Install();
        GameObject* floor = GameObject::Create("Floor");
        floor->transform()->SetPosition(Vec3(0.0f, -0.5f, 0.0f));
        // One unit high and centred at y = -0.5, so its top face lies at y = 0, the height at
        // which the fighters are placed.
        floor->AddComponent<BoxCollider>()->SetSize(Vec3(40.0f, 1.0f, 40.0f));
        GameObject* match = GameObject::Create("Match");
        match->AddComponent<MapController>();
        config = match->AddComponent<GameConfig>();
        // Writes the same 10 to the static setting and to the match's own copy, so the two cannot
        // disagree whichever one is read.
        config->healthPercent = BattleSettings::healthPercent = 10.0f;
        // The callback captures the fixture, so it must not outlive it; the ClearAll in TearDown
        // removes it.
        Nimbrel::Events::WeaponSelected.Subscribe(Nimbrel::BusEvent<WeaponData*>::Callback([this](WeaponData* d) {
            selections.push_back(d);
        }));
    }
    void TearDown() override {
        Nimbrel::Events::ClearAll();
        // The hook is static and the chest test points it at its own lambdas, so it is cleared
        // here or the next test would start with an offer in place.
        WeaponChest::openOffer = nullptr;
        TestApp::TearDown();
    }

    static UpgradeTable::Data Stats(float attack) {
        UpgradeTable::Data d;
        d.Health = 10.0f;
        d.Attack = attack;
        d.Speed = 0.0f;
        d.Charge = 5.0f;
        d.MinStrength = 2.0f;
        d.MaxStrength = 6.0f;
        return d;
    }
    // Builds a fighter without a prefab. The body is kinematic and ignores gravity, so a test
    // places it by its transform. The capsule is 2 high with its centre at y = 1, which puts its
    // foot at the object's origin. The side is set before Init and InitHealth, so both run on a
    // fighter that already knows whether it is an enemy.
    Character* Body(const char* name, bool isEnemy, const Vec3& pos, float attack = 1.0f) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(pos);
        auto* body = go->AddComponent<Rigidbody>();
        body->SetIsKinematic(true);
        body->SetUseGravity(false);
        auto* solid = go->AddComponent<CapsuleCollider>();
        solid->SetRadius(0.4f);
        solid->SetHeight(2.0f);
        solid->SetCenter(Vec3(0.0f, 1.0f, 0.0f));
        auto* f = go->AddComponent<Character>();
        f->isEnemy = isEnemy;
        f->Init(Stats(attack));
        f->InitHealth();
        return f;
    }
    /// The hero with its weapon holder (zones and indicators as in the game), facing +z.
    Character* Hero() {
        // The holder is added first, then one step gives the new components a frame, and only then
        // are the weapons set up.
        Character* hero = Body("Hero", false, Vec3(0.0f));
        content::AddWeaponHolder(hero);
        Step();
        hero->characterWeapon->InitWeapons();
        return hero;
    }
    // The name must be in the catalogue: a function that returns a value cannot use ASSERT, so a
    // missing entry is reported by EXPECT and the reference is still formed.
    WeaponData& Weapon(const char* name) {
        WeaponData* d = catalogue->Find(name);
        EXPECT_NE(d, nullptr) << name;
        return *d;
    }
    // An unset reference counts as not shown. Only the object's own flag is read, so a hidden
    // parent makes no difference here.
    static bool Shown(const Ref<Transform>& t) { return t && t->gameObject()->activeSelf(); }

    CharacterWeaponCollection* catalogue = nullptr;
    GameConfig* config = nullptr;
    std::vector<WeaponData*> selections;
};

TEST_F(WeaponsTest, CatalogueHoldsFourDistinctWeaponsWithTheirTemplatesAndAnEconomyPrice) {
    ASSERT_GE(catalogue->weaponDatas.size(), 4u);
    std::set<int> ids;
    std::set<std::string> names;
    for (const WeaponData& d : catalogue->weaponDatas) {
        ids.insert(d.id);
        names.insert(d.name);
        EXPECT_NE(d.weaponType, WeaponType::None) << d.name;
        EXPECT_GE(d.hitQty, 1) << d.name;
        // A chest first appears after two wins (about 330 coins): the cheapest is within reach.
        EXPECT_GE(d.price, 100) << d.name;
        EXPECT_LE(d.price, 400) << d.name;
        EXPECT_NE(d.weapon, nullptr) << d.name << ": no model";
        EXPECT_NE(d.weaponEffect, nullptr) << d.name << ": no effect";
        EXPECT_FALSE(d.weaponSprite.empty()) << d.name;
    }
    // The set folds repeated ids, so this pins which ids are in use, not that each is used once.
    // Repeated rows are caught by the comparison of name count and row count below.
    EXPECT_EQ(ids, (std::set<int>{1, 2, 3, 4})) << "the animator's WeaponAttackInt variants";
    EXPECT_EQ(names.size(), catalogue->weaponDatas.size());
}

// Each row breaks one rule and is otherwise well formed, so a throw can be put down to that rule.
// In the second row the ids and kinds differ (1 and 2), which leaves the shared name as the cause.
TEST_F(WeaponsTest, BrokenCatalogueRowsAreRefused) {
    const char* rows[] = {
        R"({"weaponDatas":[{"id":1,"weaponType":1,"name":"A","price":1,"hitQty":0}]})",                     // no hits
        R"({"weaponDatas":[{"id":1,"weaponType":1,"name":"A","price":1,"hitQty":2},
                           {"id":2,"weaponType":2,"name":"A","price":1,"hitQty":2}]})",                      // name twice
        R"({"weaponDatas":[{"id":1,"weaponType":7,"name":"A","price":1,"hitQty":2}]})",                     // no such kind
        R"({"weaponDatas":[{"id":1,"weaponType":1,"name":"","price":1,"hitQty":2}]})",                      // no name
    };
    for (const char* row : rows) {
        // A new collection for each row, so nothing read from an earlier row can cause the throw.
        CharacterWeaponCollection c;
        EXPECT_ANY_THROW(from_json(nlohmann::json::parse(row), c)) << row;
    }
}

TEST_F(WeaponsTest, HitsAreSavedAtOnceAndTellOnlyALivePanel) {
    WeaponData& sword = Weapon("Sword");
    int told = 0;
    GameObject* panel = GameObject::Create("Panel");
    // Counts through a pointer to the test's local variable, so the total can still be read once
    // the panel and this component are destroyed.
    struct Counter : Nimbrel::Node {
        int* n = nullptr;
        void Tell() { ++*n; }
    };
    auto* c = panel->AddComponent<Counter>();
    c->n = &told;
    sword.CurrentHitChanged = Delegate<void()>::Bind(c, &Counter::Tell);
    // Unlocking fills the hits up to hitQty, and that single write is expected to both save the
    // value and tell the panel once.
    sword.UnlockWeapon();
    EXPECT_EQ(Prefs::GetInt("CurrentHit_Sword"), sword.hitQty);
    EXPECT_EQ(told, 1);
    // The step lets the destruction take effect before the next write, so the delegate really
    // faces a target that is gone.
    Object::Destroy(panel);
    Step();
    sword.SetCurrentHit(3); // after the panel went (a scene reload): nothing freed is called
    EXPECT_EQ(told, 1);
    EXPECT_EQ(Prefs::GetInt("CurrentHit_Sword"), 3);
    // The delegate sits in the catalogue's entry, not in the panel, so it is emptied by hand
    // before the counter goes out of scope.
    sword.CurrentHitChanged = {};
}

TEST_F(WeaponsTest, OnlyTheChosenKindsIndicatorShowsAndGrowsWithTheHold) {
    struct Case {
        const char* weapon;
        bool sword; // the sword's indicator, else the scythe's
    } cases[] = {{"Sword", true}, {"Spear", true}, {"Scythe", false}, {"Hammer", false}};
    Character* hero = Hero();
    CharacterWeapon* holder = hero->characterWeapon.get();
    // The same hero goes through the four weapons without being emptied in between, so each
    // selection must also undo the one before. Sword to Spear keeps the indicator and swaps the
    // model; Spear to Scythe swaps both.
    for (const Case& c : cases) {
        WeaponData& w = Weapon(c.weapon);
        w.UnlockWeapon();
        Nimbrel::Events::OnWeaponSelected(&w);
        EXPECT_EQ(hero->currentWeaponData, &w);
        EXPECT_EQ(Shown(holder->swordAttackUI), c.sword) << c.weapon;
        EXPECT_EQ(Shown(holder->scytheAttackUI), !c.sword) << c.weapon;
        ASSERT_TRUE(holder->currentWeapon) << c.weapon;
        EXPECT_EQ(holder->currentWeapon->data, &w);
        EXPECT_TRUE(holder->currentWeapon->gameObject()->activeSelf());
        int models = 0;
        for (const auto& m : holder->weapons) models += m->gameObject()->activeSelf() ? 1 : 0;
        EXPECT_EQ(models, 1) << "one model in hand";
        // A hold of 2.5 must show as scale 0.5, which fits a share of a MaxPower of 5. The
        // indicator of the other kind must not move with it.
        hero->power = 2.5f;
        hero->UpdateWeaponAttackZone(hero->power, Character::MaxPower);
        const Transform* shown = (c.sword ? holder->swordAttackUI : holder->scytheAttackUI).get();
        const Transform* hidden = (c.sword ? holder->scytheAttackUI : holder->swordAttackUI).get();
        EXPECT_NEAR(shown->localScale().x, 0.5f, 1e-4f) << c.weapon;
        EXPECT_NEAR(hidden->localScale().x, 0.0f, 1e-4f) << c.weapon << ": the other kind stays at 0";
        hero->ResetPower();
        EXPECT_NEAR(shown->localScale().x, 0.0f, 1e-4f);
    }
    // A null selection means empty hands: the data, both indicators and the model in hand all have
    // to go.
    Nimbrel::Events::OnWeaponSelected(nullptr);
    EXPECT_EQ(hero->currentWeaponData, nullptr);
    EXPECT_FALSE(Shown(holder->swordAttackUI));
    EXPECT_FALSE(Shown(holder->scytheAttackUI));
    EXPECT_FALSE(holder->currentWeapon);
}

// The waits add up to a timeline from the release: at 0.2 s the zone is still closed, at 0.3 s it
// is open, at 0.4 s it is closed again, and by 0.7 s the hero can move. Changing one wait shifts
// every later check.
TEST_F(WeaponsTest, ASwingSpendsOneHitAtOnceOpensItsZoneBrieflyAndKnocksAwayFromTheHero) {
    Character* hero = Hero();
    // Behind and to the side: the scythe's ring reaches all round, whichever way the hero faces.
    Character* enemy = Body("Enemy", true, Vec3(1.5f, 0.0f, -1.0f));
    Step();
    WeaponData& scythe = Weapon("Scythe");
    scythe.UnlockWeapon();
    Nimbrel::Events::OnWeaponSelected(&scythe);
    // Fetched before the release, so the same zone object can be watched through the whole swing.
    GameObject* zone = hero->characterWeapon->scytheAttackZone.get();
    hero->OnPointerUp();
    EXPECT_EQ(Prefs::GetInt("CurrentHit_Scythe"), scythe.hitQty - 1) << "saved at the release";
    EXPECT_FALSE(hero->canMove);
    EXPECT_TRUE(hero->isAttack);
    EXPECT_FALSE(zone->activeSelf());
    StepSeconds(0.2f);
    EXPECT_FALSE(zone->activeSelf()) << "not live before 0.25 s";
    StepSeconds(0.1f);
    EXPECT_TRUE(zone->activeSelf()) << "live between 0.25 and 0.35 s";
    StepSeconds(0.1f);
    EXPECT_FALSE(zone->activeSelf());
    EXPECT_LT(enemy->currentHeal, enemy->maxHeal) << "the ring struck the enemy behind the hero";
    StepSeconds(0.3f);
    EXPECT_TRUE(hero->canMove);
    EXPECT_FALSE(hero->isAttack);
    // Extra time for the knock to carry the enemy before its position is measured.
    StepSeconds(0.5f);
    // Knocked away from the hero: further out along the line from the hero to it.
    const Vec3 p = enemy->transform()->position();
    // The enemy starts sqrt(1.5² + 1²), about 1.80, from the hero at the origin and must end
    // beyond about 2.80. The two checks below add the direction: both x and z have to move
    // outwards, which a push to one side would not do.
    EXPECT_GT(glm::length(Vec3(p.x, 0.0f, p.z)), glm::length(Vec3(1.5f, 0.0f, -1.0f)) + 1.0f);
    EXPECT_GT(p.x, 1.5f);
    EXPECT_LT(p.z, -1.0f);
}

TEST_F(WeaponsTest, TheLastHitIsStillSwungThenTheWeaponLeavesAndTheHeroDashesAgain) {
    // With a carousel, the spent weapon is reported to it; without one, the holder itself
    // announces an empty selection. Both ways must keep the same delay.
    struct Case {
        bool carousel;
    } cases[] = {{true}, {false}};
    for (const Case& c : cases) {
        FakeCarousel* carousel = c.carousel ? GameObject::Create("Carousel")->AddComponent<FakeCarousel>() : nullptr;
        Character* hero = Hero();
        // Without a carousel this compares null with null and passes by itself; it says something
        // only in the first round.
        EXPECT_EQ(carousel ? carousel->hero : nullptr, carousel ? hero : nullptr) << "the holder hands the hero over";
        WeaponData& sword = Weapon("Sword");
        // Set to 1 directly instead of unlocking, so that a single swing uses the weapon up.
        sword.SetCurrentHit(1);
        Nimbrel::Events::OnWeaponSelected(&sword);
        // Selecting the sword has just been recorded as well, so the list is emptied to leave only
        // what the swing causes.
        selections.clear();
        hero->OnPointerUp();
        EXPECT_EQ(sword.CurrentHit(), 0);
        EXPECT_TRUE(hero->isSwinging()) << "the last hit is swung";
        // The two waits reach 0.4 s and 0.6 s after the release, on either side of the 0.5 s at
        // which the weapon leaves.
        StepSeconds(0.4f);
        EXPECT_TRUE(carousel ? carousel->removed.empty() : selections.empty()) << "not before 0.5 s";
        StepSeconds(0.2f);
        if (carousel) {
            ASSERT_EQ(carousel->removed.size(), 1u);
            EXPECT_EQ(carousel->removed[0], &sword);
        } else {
            // No carousel: the hero is told directly that it holds nothing.
            ASSERT_EQ(selections.size(), 1u);
            EXPECT_EQ(selections[0], nullptr);
            EXPECT_EQ(hero->currentWeaponData, nullptr);
        }
        // Hero and carousel both go before the next round, which needs a scene without a carousel
        // and with no second hero listening for selections.
        Object::Destroy(hero->gameObject());
        if (carousel) Object::Destroy(carousel->gameObject());
        Step();
    }
}

TEST_F(WeaponsTest, AReleaseWithoutAWeaponKindOrWhileFrozenSwingsNothing) {
    Character* hero = Hero();
    // Three hits are left and the hero is free to move, so the untouched weaponType is what has to
    // stop the swing.
    WeaponData blank;
    blank.name = "Blank";
    blank.hitQty = 3;
    blank.SetCurrentHit(3);
    // Calls the hero's handler directly, so the selection event is not raised and the weapon
    // holder gets no notice through it.
    hero->OnWeaponSelected(&blank);
    hero->OnPointerUp();
    EXPECT_EQ(blank.CurrentHit(), 3) << "no kind, no zone: nothing spent";
    EXPECT_TRUE(hero->canMove);
    EXPECT_FALSE(hero->isAttack);

    WeaponData& sword = Weapon("Sword");
    sword.UnlockWeapon();
    hero->OnWeaponSelected(&sword);
    hero->canMove = false; // under the chest's pause or mid-swing
    hero->OnPointerUp();
    EXPECT_EQ(sword.CurrentHit(), sword.hitQty);
    // SetCurrentHit saved a value under this made-up weapon's name, so it is put back to 0.
    Prefs::SetInt("CurrentHit_Blank", 0);
}

// The dash starts with empty hands and the weapon arrives while it runs. If the end of a dash were
// skipped for an armed hero, canMove would stay false and isAttack true.
TEST_F(WeaponsTest, AChosenWeaponStillLetsARunningDashEnd) {
    Character* hero = Hero();
    hero->power = 2.0f;
    hero->Dash();
    WeaponData& sword = Weapon("Sword");
    sword.UnlockWeapon();
    Nimbrel::Events::OnWeaponSelected(&sword); // chosen on the carousel mid-dash
    StepSeconds(1.0f);
    EXPECT_TRUE(hero->canMove) << "the dash ended although a weapon is in hand";
    EXPECT_FALSE(hero->isAttack);
}

TEST_F(WeaponsTest, TheChestPausesOnlyThroughAnOfferThatCanResumeIt) {
    struct Case {
        bool offer;    // an offer is in the scene
        bool accepts;  // and it could open
    } cases[] = {{false, false}, {true, false}, {true, true}};
    for (const Case& c : cases) {
        // Static because the offers below are plain function pointers: a lambda converts to one
        // only if it captures nothing, so it cannot reach an ordinary local.
        static int shown;
        shown = 0;
        WeaponChest::openOffer = nullptr;
        // The comma in each lambda counts the call first and then returns whether the offer
        // opened, so a refused offer is counted too.
        if (c.offer)
            WeaponChest::openOffer = c.accepts ? +[] { return ++shown, true; } : +[] { return ++shown, false; };
        GameObject* chestObject = GameObject::Create("Chest");
        chestObject->transform()->SetPosition(Vec3(0.0f, 0.0f, 2.0f));
        chestObject->AddComponent<BoxCollider>()->SetSize(Vec3(1.0f));
        auto* chest = chestObject->AddComponent<WeaponChest>();
        Character* hero = Body("Hero", false, Vec3(0.0f, 0.0f, -2.0f));
        // The sensor is a child of the hero, so moving the hero carries it along. It has its own
        // kinematic body and a trigger box one unit wide.
        GameObject* sensor = GameObject::Create("food.checking", hero->transform());
        auto* sensorBody = sensor->AddComponent<Rigidbody>();
        sensorBody->SetIsKinematic(true);
        auto* sphere = sensor->AddComponent<BoxCollider>();
        sphere->SetIsTrigger(true);
        sphere->SetSize(Vec3(1.0f));
        sphere->SetCenter(Vec3(0.0f, 0.5f, 0.0f));
        sensor->AddComponent<FoodChecking>();
        // Run while the hero is still at z = -2, clear of the chest, so the contact begins with
        // the move and not at creation.
        Step();
        // The chest's box covers z 1.5 to 2.5. At 1.8 the sensor covers 1.3 to 2.3, so the two
        // overlap.
        hero->transform()->SetPosition(Vec3(0.0f, 0.0f, 1.8f));
        Step(3);
        // The overlap lasts for several steps, so a count of exactly 1 also shows that the offer
        // is not asked again while the hero stands there.
        EXPECT_EQ(shown, c.offer ? 1 : 0);
        EXPECT_FALSE(chest->GetComponent<BoxCollider>()->enabled()) << "the chest opens once either way";
        Object::Destroy(chestObject);
        Object::Destroy(hero->gameObject());
        Step();
    }
}

} // namespace
