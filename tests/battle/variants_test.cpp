// The enemy kinds and hero add-ons on their real templates: shield bearers, mages and their
// fireballs, bomb carriers, the boomerang shield, web lines, the chaser, the shot and the bubble.
#include "battle/fighters/BattleSettings.h"
#include "battle/fighters/Character.h"
#include "battle/match/GameConfig.h"
#include "battle/fighters/HealBarController.h"
#include "battle/levels/MapController.h"
#include "battle/fighters/Ragdoll.h"
#include "battle/match/Slow.h"
#include "battle/variants/Bomb.h"
#include "battle/variants/Captain.h"
#include "battle/variants/CharacterMage.h"
#include "battle/variants/CharacterShield.h"
#include "battle/variants/Enemy.h"
#include "battle/variants/EnemyBomb.h"
#include "battle/variants/EnemyMageFireBall.h"
#include "battle/variants/EnemyShield.h"
#include "battle/variants/EnemyShieldHealthBar.h"
#include "battle/variants/Shield.h"
#include "battle/variants/ShieldProtected.h"
#include "battle/variants/SpiderMan.h"
#include "content/game/ArenaPrefabs.h"
#include "content/game/BattleFeedbackPrefabs.h"
#include "content/game/OutfitPrefabs.h"
#include "content/game/VariantPrefabs.h"
#include "foundation/Events.h"
#include "foundation/Text.h"
#include "progression/OutfitManager.h"
#include "tests/testkit/TestApp.h"

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using namespace engine;
using OutfitManager = Nimbrel::Application::Manager::OutfitManager;

namespace {

/// A hero whose stick the test holds.
class StickHero : public Character {
public:
    // Keeps its value across frames until the test changes it: holding it charges a dash or shot,
    // and setting it back to zero releases it.
    Vec2 stick{0.0f};

protected:
    // The one override that replaces player input; charging, release and dash stay those of
    // Character.
    Vec2 ReadStick() const override { return stick; }
};

/// A shield bearer struck by an armed hero: each strike counts as three.
class ArmedStrikes : public CharacterShield {
protected:
    int ShieldHitsPerStrike() const override { return kBreakHits; }
};

// Round numbers keep the expected health easy to follow: a fireball with attack 1 takes a hero
// from 100 to 99, a blast with attack 4 takes it to 96. Speed is zero, so the tests measure knocks
// and dashes and not walking speed.
UpgradeTable::Data Stats(float health = 10.0f, float attack = 1.0f) {
    UpgradeTable::Data d;
    d.Health = health;
    d.Attack = attack;
    d.Speed = 0.0f;
    d.Charge = 5.0f;
    d.MinStrength = 2.0f;
    d.MaxStrength = 6.0f;
    return d;
}

/// A fighter body at `pos` facing +z: kinematic, a solid and a trigger capsule.
GameObject* Body(const char* name, const Vec3& pos) {
    GameObject* go = GameObject::Create(name);
    go->SetLayer(LayerMask::Player);
    go->transform()->SetPosition(pos);
    auto* body = go->AddComponent<Rigidbody>();
    body->SetIsKinematic(true);
    body->SetUseGravity(false);
    // The trigger is a little wider than the solid capsule, 0.5 against 0.4, so it encloses it.
    // With height 2 and the centre at y 1, both reach from the body's origin up to y 2, which puts
    // the feet on the floor.
    for (bool trigger : {false, true}) {
        auto* c = go->AddComponent<CapsuleCollider>();
        c->SetRadius(trigger ? 0.5f : 0.4f);
        c->SetHeight(2.0f);
        c->SetCenter(Vec3(0.0f, 1.0f, 0.0f));
        c->SetIsTrigger(trigger);
    }
    return go;
}

// Fixture for the whole file. Prefabs are registered once per suite, while floor, match object and
// managers are built anew for each test. Tests place fighters with Hero and Spawn, drive them
// through Hit, SetEnemyRun or the stick, and let frames pass before they read the result.
class VariantsTest : public testkit::TestApp {
protected:
    static void SetUpTestSuite() {
        content::RegisterOutfitPrefabs();
        content::RegisterArenaPrefabs();
        content::RegisterBattleFeedbackPrefabs();
    }
    void SetUp() override {
        TestApp::SetUp();
        PhysicsWorld::Install();
        OutfitManager::Reset();
        GameObject* floor = GameObject::Create("Floor");
        // Half of the box's height of 1 lies above its centre, so the floor's top is at y 0, where
        // the fighters stand.
        floor->transform()->SetPosition(Vec3(0.0f, -0.5f, 0.0f));
        floor->AddComponent<BoxCollider>()->SetSize(Vec3(40.0f, 1.0f, 40.0f));
        GameObject* match = GameObject::Create("Match");
        match->AddComponent<MapController>(); // bounds -9..9 on x and z
        slow = match->AddComponent<Slow>();
        match->AddComponent<HealBarController>();
        config = match->AddComponent<GameConfig>();
        // The same 10 goes to the component and to the static BattleSettings value. The static
        // outlives a test, so each SetUp writes it again.
        config->healthPercent = BattleSettings::healthPercent = 10.0f;
        if (const Prefab* vfx = Resources::LoadPrefab(content::ArenaPaths::kVfx)) Object::Instantiate(vfx);
    }
    void TearDown() override {
        // Time scale, outfits and event listeners are global and would carry over: a test that
        // ends in a slow or a freeze would otherwise hand its scale to the next. The base class is
        // torn down last, the reverse of SetUp.
        Time::SetTimeScale(1.0f);
        OutfitManager::Reset();
        Nimbrel::Events::ClearAll();
        TestApp::TearDown();
    }

    // Unlike Spawn, this builds a bare body instead of copying a template, and calls InitHealth
    // itself after Init has supplied the stats. The default health of 10 suits tests where the
    // hero is only a target far away; those that count fireball or blast damage pass 100.
    StickHero* Hero(const Vec3& pos, float health = 10.0f) {
        auto* hero = Body("Hero", pos)->AddComponent<StickHero>();
        hero->Init(Stats(health));
        hero->InitHealth();
        return hero;
    }
    /// A copy of the template at `pos` facing +z with stats given, as the level generator does.
    template <typename T = Character> T* Spawn(const std::string& path, const Vec3& pos, const UpgradeTable::Data& s) {
        const Prefab* prefab = Resources::LoadPrefab(path);
        // EXPECT and not ASSERT, because ASSERT can only be used in a function returning void. A
        // missing prefab or component is reported with its path, and the function returns null.
        EXPECT_NE(prefab, nullptr) << path;
        GameObject* go = prefab ? Object::Instantiate(prefab, pos, QuatIdentity) : nullptr;
        T* f = go ? go->GetComponent<T>() : nullptr;
        EXPECT_NE(f, nullptr) << path;
        if (f) f->Init(s);
        return f;
    }
    /// Turns `f` to face `at`.
    static void Face(Character* f, const Vec3& at) {
        // Height is dropped from the direction so that the fighter turns about the vertical axis
        // and stays upright. `at` must therefore differ from the fighter's position on x or z, or
        // there is no direction to look in.
        const Vec3 d = at - f->transform()->position();
        f->transform()->SetRotation(Quaternion::LookRotation(Vec3(d.x, 0.0f, d.z)));
    }
    /// The one ragdoll a death leaves: it comes 0.1 s of game time later, slowed by the finish, and
    /// is thrown far at once, so it is caught on its first frame.
    Ragdoll* WaitForRagdoll() {
        // Up to 120 frames, two seconds of real time, checked after each one. Null means that none
        // came or that more than one was found, so a test that waits twice has to destroy the
        // first ragdoll before the second wait.
        for (int i = 0; i < 120; ++i) {
            Step();
            const std::vector<Ragdoll*> found = Object::FindObjectsOfType<Ragdoll>();
            if (!found.empty()) return found.size() == 1 ? found.front() : nullptr;
        }
        return nullptr;
    }
    // Reads the number from the bar's text and not from the bearer's own counter, so the checks
    // cover what the player sees. It gives -1 when the bar is not a shield bar or has no text, a
    // value no expected count matches.
    static int ShownHits(CharacterShield* bearer) {
        auto* bar = dynamic_cast<EnemyShieldHealthBar*>(bearer->healthyBar.get());
        if (!bar || !bar->shieldHitText) return -1;
        return std::stoi(bar->shieldHitText->GetValue());
    }

    // Set by SetUp to the component on the Match object. Tests switch boosters and the super
    // attack through its flags, which takes effect for every fighter in the scene.
    GameConfig* config = nullptr;
    Slow* slow = nullptr;
};

// ---- shield bearers ----

TEST_F(VariantsTest, TheShieldTakesThreeHitsWithoutDamageThenTheBearerIsHurt) {
    Hero(Vec3(0.0f, 0.0f, -8.0f));
    auto* bearer = Spawn<CharacterShield>(content::VariantPaths::kEnemyShield, Vec3(0.0f), Stats(10.0f));
    Step(2);
    ASSERT_NE(bearer->healthyBar.get(), nullptr);
    EXPECT_EQ(ShownHits(bearer), 3);
    const Vec3 knock(1.0f, 0.0f, 0.0f);
    struct Blow {
        int hitsLeft;
        float health;
        CharacterShield::State state;
        float knockedAtLeast; // jump + 1-unit slide along x
    } blows[] = {
        {2, 10.0f, CharacterShield::State::Shield, 1.4f},
        {1, 10.0f, CharacterShield::State::Shield, 1.4f},
        {0, 10.0f, CharacterShield::State::FreeMove, 1.4f}, // the breaking hit deals nothing either
        {0, 9.0f, CharacterShield::State::FreeMove, 2.0f},
    };
    // The blows share one bearer, so each row starts from the state the row before left: the count
    // goes 3, 2, 1, 0, and only the fourth blow reaches health, 10 - 1 = 9.
    for (const Blow& b : blows) {
        // Back to the origin before each blow, so that the x read after 0.75 s is the length of
        // this knock alone and not the sum of the earlier ones.
        bearer->transform()->SetPosition(Vec3(0.0f));
        bearer->Hit(knock, 1.0f, false);
        EXPECT_EQ(ShownHits(bearer), b.hitsLeft);
        EXPECT_FLOAT_EQ(bearer->currentHeal, b.health);
        EXPECT_EQ(bearer->currentState, b.state);
        StepSeconds(0.75f);
        EXPECT_GE(bearer->transform()->position().x, b.knockedAtLeast) << b.hitsLeft;
        StepSeconds(2.5f);
        EXPECT_TRUE(bearer->isFollow) << "back in play after its recovery";
    }
    EXPECT_EQ(bearer->shield->transform()->parent(), nullptr) << "the broken shield left the bearer";
    // Held, the shield follows the bearer; once broken off its body must be non-kinematic, or
    // physics could not make it fly and fall.
    EXPECT_FALSE(bearer->shield->shieldBody->isKinematic());
}

TEST_F(VariantsTest, ARealDashOnTheBlockingBearerCountsOnItsShield) {
    // Four units from the bearer, less than the 5 units a full charge gives, so the dash is long
    // enough to arrive.
    StickHero* hero = Hero(Vec3(0.0f, 0.0f, -4.0f));
    auto* bearer = Spawn<CharacterShield>(content::VariantPaths::kEnemyShield, Vec3(0.0f), Stats());
    Step(2);
    bearer->SetEnemyRun();
    Step();
    EXPECT_EQ(bearer->currentShieldState, CharacterShield::ShieldState::ShieldBlock) << "the hero is within view";
    hero->stick = Vec2(0.0f, 1.0f);
    // The stick is held for one second of frames to charge; the dash starts only when it goes back
    // to zero below. One strike then takes the count from 3 to 2 and leaves health alone.
    Step(60); // full power: 5 units
    hero->stick = Vec2(0.0f);
    StepSeconds(0.5f);
    EXPECT_EQ(ShownHits(bearer), 2);
    EXPECT_FLOAT_EQ(bearer->currentHeal, 10.0f);
}

TEST_F(VariantsTest, OneArmedHitOrOneSuperAttackHitBreaksTheShield) {
    struct Case {
        bool armed;
        bool superMan;
        float damage;
        float healthAfter; // the super-attack hit deals its damage at once
    } cases[] = {{true, false, 1.0f, 10.0f}, {false, true, 3.3f, 6.7f}};
    // The two cases differ in what happens to the damage of the breaking hit. An armed strike uses
    // up all the hits at once but its 1 damage is swallowed, so health stays at 10. The super
    // attack breaks the shield and still deals its damage, 10 - 3.3 = 6.7, compared with a
    // tolerance because of float rounding.
    for (const Case& c : cases) {
        Hero(Vec3(0.0f, 0.0f, -8.0f));
        config->isSuperMan = c.superMan;
        CharacterShield* bearer = nullptr;
        if (c.armed) {
            // The armed bearer is built by hand, since the template carries a plain
            // CharacterShield and not the test's subclass. Its shield needs the parts a break
            // works on: a child object with a kinematic body to release and a collider that is off
            // while held. Both are in place before Init runs.
            GameObject* go = Body("Armed Target", Vec3(0.0f));
            bearer = go->AddComponent<ArmedStrikes>();
            GameObject* held = GameObject::Create("Enemy Shield", go->transform());
            held->AddComponent<Rigidbody>()->SetIsKinematic(true);
            held->AddComponent<BoxCollider>()->SetEnabled(false);
            bearer->shield = held->AddComponent<EnemyShield>();
            bearer->isEnemy = true;
            bearer->Init(Stats());
        } else {
            bearer = Spawn<CharacterShield>(content::VariantPaths::kEnemyShield, Vec3(0.0f), Stats());
        }
        Step(2);
        bearer->Hit(Vec3(1.0f, 0.0f, 0.0f), c.damage, false);
        EXPECT_TRUE(bearer->isShieldBroken());
        EXPECT_EQ(bearer->currentState, CharacterShield::State::FreeMove) << "free movement whatever broke it";
        EXPECT_EQ(bearer->shield->transform()->parent(), nullptr);
        EXPECT_NEAR(bearer->currentHeal, c.healthAfter, 1e-4f);
        // Only the template's bearer is asked for its shown count; the hand-built one was given no
        // shield bar here.
        if (!c.armed) {
            EXPECT_EQ(ShownHits(bearer), 0);
        }
        StepSeconds(1.0f);
        EXPECT_TRUE(bearer->isFollow) << "moving again half a second after the break";
        // The flag belongs to the shared config, so it is cleared before the next case chooses its
        // own.
        config->isSuperMan = false;
    }
}

TEST_F(VariantsTest, ASuperAttackKillKeepsTheShieldOnTheRagdollAndTheBiteWaitsForTheBreak) {
    Hero(Vec3(0.0f, 0.0f, -8.0f));
    auto* bitten = Spawn<CharacterShield>(content::VariantPaths::kEnemyShield, Vec3(-4.0f, 0.0f, 0.0f), Stats());
    auto* killed = Spawn<CharacterShield>(content::VariantPaths::kEnemyShield, Vec3(4.0f, 0.0f, 0.0f), Stats());
    Step(2);
    // The overload without a direction is the bite: it neither counts as a shield hit nor gets
    // through while the shield is up, so health stays at 10.
    bitten->Hit(5.0f); // the pet's bite
    EXPECT_FLOAT_EQ(bitten->currentHeal, 10.0f) << "no bite gets through a shield";
    config->isSuperMan = true;
    // 33 damage against 10 health, so the blow that would break the shield also kills. The bearer
    // dies still holding it, which decides how its ragdoll looks.
    killed->Hit(Vec3(1.0f, 0.0f, 0.0f), 33.0f, true);
    EXPECT_TRUE(killed->IsDead());
    Ragdoll* fallen = WaitForRagdoll();
    ASSERT_NE(fallen, nullptr);
    // The true includes inactive children. The ragdoll has its own shield object in both deaths
    // and only its active flag differs, so the second search would find nothing without it.
    EnemyShield* onRagdoll = fallen->gameObject()->GetComponentInChildren<EnemyShield>(true);
    ASSERT_NE(onRagdoll, nullptr);
    const bool shieldOnRagdoll = onRagdoll->gameObject()->activeSelf();
    EXPECT_TRUE(shieldOnRagdoll) << "killed in one blow, it fell with its shield";
    // Zero damage breaks the shield without touching health, so the drop from 10 to 5 that follows
    // is the bite's alone.
    bitten->Hit(Vec3(1.0f, 0.0f, 0.0f), 0.0f, false); // breaks it (super attack)
    bitten->Hit(5.0f);
    EXPECT_FLOAT_EQ(bitten->currentHeal, 5.0f) << "the bite hurts once the shield is off";
    // Killed after the break, it falls without the shield that flew off.
    Object::Destroy(fallen->gameObject());
    Step();
    bitten->Hit(Vec3(1.0f, 0.0f, 0.0f), 33.0f, true);
    fallen = WaitForRagdoll();
    ASSERT_NE(fallen, nullptr);
    EnemyShield* left = fallen->gameObject()->GetComponentInChildren<EnemyShield>(true);
    ASSERT_NE(left, nullptr);
    EXPECT_FALSE(left->gameObject()->activeSelf());
}

TEST_F(VariantsTest, AShieldBrokenAtTheEdgeIsBlownOffToo) {
    Hero(Vec3(0.0f, 0.0f, -8.0f));
    // One unit inside the arena's bounds of 9 on both axes, far from the centre. A push measured
    // from the arena's origin would be weak out here, while one centred on the shield is as strong
    // as anywhere.
    auto* bearer = Spawn<CharacterShield>(content::VariantPaths::kEnemyShield, Vec3(8.0f, 0.0f, 8.0f), Stats());
    Step(2);
    config->isSuperMan = true;
    bearer->Hit(Vec3(-1.0f, 0.0f, 0.0f), 1.0f, false);
    Step(3);
    const Vec3 v = bearer->shield->shieldBody->velocity();
    EXPECT_GT(glm::length(v), 0.5f) << "the push is centred on the shield, not on the arena";
    const Vec3 p = bearer->shield->transform()->position();
    EXPECT_FALSE(std::isnan(p.x) || std::isnan(p.y) || std::isnan(p.z));
}

// ---- mages and fireballs ----

TEST_F(VariantsTest, TheMageCastsFromItsClipAndItsPoolGrowsPastTen) {
    // The hero stands in front of the mage, which faces +z, with 100 health so that several casts
    // at 1 damage each cannot kill it before the pool is tested.
    StickHero* hero = Hero(Vec3(0.0f, 0.0f, 4.0f), 100.0f);
    auto* mage = Spawn<CharacterMage>(content::VariantPaths::kEnemyMage, Vec3(0.0f), Stats(10.0f, 1.0f));
    ASSERT_EQ(mage->fireBalls.size(), 10u);
    Step(2);
    mage->SetEnemyRun();
    // Only the animation casts: the idle clip's cue starts the cast, whose clip throws.
    StepSeconds(4.0f);
    EXPECT_LT(hero->currentHeal, 100.0f) << "a fireball from the clip's cast reached the hero";
    // Ten in flight (away from the hero), then an eleventh.
    Face(mage, Vec3(0.0f, 0.0f, -10.0f));
    // No frame passes between the calls, so no fireball can land or go out and return to the pool
    // in the meantime. The next cast finds none free and has to add one.
    for (int i = 0; i < 10; ++i) mage->OnAttack();
    Face(mage, hero->transform()->position());
    // Read after the clip's own casts have done their damage, so the check below measures the
    // eleventh fireball alone: before - 1.
    const float before = hero->currentHeal;
    mage->canAttack = false; // no more cues from the clip
    mage->OnAttack();
    EXPECT_EQ(mage->fireBalls.size(), 11u);
    StepSeconds(1.0f);
    EXPECT_NEAR(hero->currentHeal, before - 1.0f, 1e-4f) << "the new fireball strikes like the others";
}

TEST_F(VariantsTest, FireballsKeepTheirSpeedInAHitStopHoldWhileFrozenAndGoOutAfterFifteenSeconds) {
    StickHero* hero = Hero(Vec3(0.0f, 0.0f, 3.0f), 100.0f);
    auto* mage = Spawn<CharacterMage>(content::VariantPaths::kEnemyMage, Vec3(0.0f), Stats());
    Step(2);
    // Stops the clip's cues from adding fireballs of their own. Calling OnAttack directly still
    // throws, so the test knows which ball is in flight.
    mage->canAttack = false;
    mage->OnAttack();
    EnemyMageFireBall* ball = mage->fireBalls.front().get();
    ASSERT_TRUE(ball->gameObject()->activeSelf());
    const float z0 = ball->transform()->position().z;
    slow->SlowDown(5.0f, 0.1f); // a long slow finish
    // Six frames are 0.1 s of real time, so the ball should cover speed * 0.1. If it followed the
    // scale of 0.1 it would cover only about a tenth of that, far outside the tolerance at any
    // real flying speed.
    Step(6);
    EXPECT_NEAR(ball->transform()->position().z - z0, ball->speed * 6.0f / 60.0f, 0.02f) << "real time, not scaled";
    slow->SlowDown(1e13f, 0.0f); // a tutorial panel's freeze
    // One frame passes before the position is noted, so that the freeze is in force and the two
    // seconds after it must not move the ball at all.
    Step();
    const float frozenAt = ball->transform()->position().z;
    StepSeconds(2.0f);
    EXPECT_FLOAT_EQ(ball->transform()->position().z, frozenAt) << "no flight while contacts cannot step";
    EXPECT_FLOAT_EQ(hero->currentHeal, 100.0f) << "no hit behind the panel";
    // A zero duration at scale 1 ends the freeze, which would otherwise never run out. The ball
    // flies on from where it stopped and takes 1 health, 100 to 99.
    slow->SlowDown(0.0f, 1.0f);
    StepSeconds(1.0f);
    EXPECT_FLOAT_EQ(hero->currentHeal, 99.0f) << "resumed, it meets the hero instead of passing through";
    // Shot away from everything, it goes out on its own.
    Face(mage, Vec3(0.0f, 0.0f, -10.0f));
    mage->OnAttack();
    EnemyMageFireBall* lost = nullptr;
    // Searches the pool for the ball that is in flight, since the cast may reuse any free entry
    // and its index is not fixed.
    for (auto& b : mage->fireBalls)
        if (b->gameObject()->activeSelf()) lost = b.get();
    ASSERT_NE(lost, nullptr);
    // The two waits bracket the 15 second life: still lit at 14.5 s, out by 15.5 s.
    StepSeconds(14.5f);
    EXPECT_TRUE(lost->gameObject()->activeSelf());
    StepSeconds(1.0f);
    EXPECT_FALSE(lost->gameObject()->activeSelf());
}

TEST_F(VariantsTest, AFireballUnderTheShieldBoosterDealsNothingButStillKnocks) {
    StickHero* hero = Hero(Vec3(0.0f, 0.0f, 3.0f), 100.0f);
    // Only the booster's flag is set, without SetShield, so no bubble is put up and the fireball
    // reaches the hero's body. Damage is cancelled but the knock is not: the hero starts at z 3
    // and must pass z 4.
    config->haveShield = true;
    auto* mage = Spawn<CharacterMage>(content::VariantPaths::kEnemyMage, Vec3(0.0f), Stats());
    Step(2);
    mage->canAttack = false;
    mage->OnAttack();
    StepSeconds(1.0f);
    EXPECT_FLOAT_EQ(hero->currentHeal, 100.0f);
    EXPECT_GT(hero->transform()->position().z, 4.0f) << "knocked along the fireball's flight";
}

// ---- bomb carriers ----

TEST_F(VariantsTest, TheBlastHurtsTheHeroEvenUnderTheBubbleShovesEnemiesUnhurtAndKillsTheCarrier) {
    // The same scene runs without and with the booster and must end alike: attack 4 takes the hero
    // from 100 to 96 both times. Unlike a fireball's, a blast's damage is not cancelled by
    // haveShield.
    for (bool booster : {false, true}) {
        StickHero* hero = Hero(Vec3(0.0f, 0.0f, 2.0f), 100.0f);
        config->haveShield = booster;
        if (booster) hero->SetProtect(); // its solid capsule goes: only the strike trigger is left
        Character* carrier = Spawn(content::VariantPaths::kEnemyBomb, Vec3(0.0f), Stats(10.0f, 4.0f));
        Character* other = Spawn(content::ArenaPaths::kEnemy, Vec3(1.5f, 0.0f, 0.0f), Stats(10.0f, 1.0f));
        // Fetched while the carrier is alive and kept, because the test goes on asking the bomb
        // after the carrier has died.
        Bomb* bomb = carrier->GetComponent<EnemyBomb>()->bomb.get();
        Step(2);
        carrier->SetEnemyRun();
        Step();
        EXPECT_TRUE(bomb->isExplode) << "lit within reach of the hero";
        EXPECT_FALSE(carrier->isFollow) << "it stands while the fuse burns";
        // Waits for the bomb's own fuse time plus a small margin, so a changed duration does not
        // break the test.
        StepSeconds(bomb->duration + 0.1f);
        EXPECT_TRUE(bomb->hasExploded());
        EXPECT_FLOAT_EQ(hero->currentHeal, 96.0f) << "booster " << booster;
        EXPECT_FLOAT_EQ(other->currentHeal, 10.0f);
        EXPECT_GT(other->transform()->position().x, 2.5f) << "shoved away unhurt";
        EXPECT_TRUE(carrier->IsDead()) << "its own blast kills the carrier";
        StepSeconds(0.5f);
        EXPECT_FALSE(bomb->gameObject()->activeSelf()) << "a bomb that went off stays out";
        // The second pass needs a scene without the first pass's fighters, as a leftover one would
        // stand in the new blast. The cast gives the braced list a single element type, which
        // mixed StickHero and Character pointers would not have.
        for (Character* c : {static_cast<Character*>(hero), carrier, other}) Object::Destroy(c->gameObject());
        Step();
    }
}

TEST_F(VariantsTest, ACarrierKilledFirstDropsItsBombUnlit) {
    Hero(Vec3(0.0f, 0.0f, -8.0f));
    Character* carrier = Spawn(content::VariantPaths::kEnemyBomb, Vec3(0.0f), Stats(1.0f, 4.0f));
    Bomb* bomb = carrier->GetComponent<EnemyBomb>()->bomb.get();
    Step(2);
    // 5 damage against 1 health kills before any fuse is lit; the hero is 8 units away, out of the
    // carrier's reach.
    carrier->Hit(Vec3(0.0f, 0.0f, 1.0f), 5.0f, false);
    StepSeconds(1.0f);
    EXPECT_TRUE(bomb->gameObject()->activeInHierarchy()) << "left on the ground, not with the ragdoll";
    EXPECT_EQ(bomb->transform()->parent(), nullptr);
    EXPECT_NEAR(bomb->transform()->position().y, EnemyBomb::kDropHeight, 1e-3f);
    // Four seconds after the death in all, so a fuse started late by the drop would show here.
    StepSeconds(3.0f);
    EXPECT_FALSE(bomb->isExplode);
}

// ---- hero add-ons ----

TEST_F(VariantsTest, TheBoomerangShieldFliesOutAndBackWhileTheHandIsEmpty) {
    const Prefab* prefab = Resources::LoadPrefab(content::ArenaPaths::kSuperHero);
    GameObject* go = Object::Instantiate(prefab, Vec3(0.0f, 0.0f, -6.0f), QuatIdentity);
    auto* captain = go->GetComponent<Captain>();
    ASSERT_NE(captain, nullptr);
    ASSERT_NE(captain->shootPos.get(), nullptr);
    go->GetComponent<Character>()->Init(Stats());
    Step(2);
    GameObject* hand = captain->shootPos->gameObject();
    const Vec3 from = hand->transform()->position();
    captain->Shoot(5.0f);
    // Just past the 0.1 s wait before the throw, so the shield is already out and can be found in
    // the scene.
    StepSeconds(0.15f);
    EXPECT_FALSE(hand->activeSelf());
    Shield* thrown = Object::FindObjectOfType<Shield>();
    ASSERT_NE(thrown, nullptr);
    // The largest z is kept over the frames because the loop runs to 0.65 s, a little past the
    // turn at 0.6 s, when the shield is already on its way back.
    float farthest = thrown->transform()->position().z;
    for (int i = 0; i < 30; ++i) { // out: 0.1 s wait + 0.5 s flight
        Step();
        farthest = std::max(farthest, thrown->transform()->position().z);
    }
    EXPECT_NEAR(farthest, from.z + 5.0f, 0.1f);
    EXPECT_FALSE(hand->activeSelf());
    // Now 1.05 s after the throw. The wait, flight out and flight back add up to 1.1 s, so the
    // hand is still empty here and full again at the next check, at 1.2 s.
    StepSeconds(0.4f);
    EXPECT_FALSE(hand->activeSelf()) << "hidden for the whole second";
    StepSeconds(0.15f);
    EXPECT_TRUE(hand->activeSelf());
    EXPECT_FALSE(thrown->gameObject()->activeSelf()) << "back in the pool";
}

TEST_F(VariantsTest, TheBoomerangTurnsAtACrateAndStillReturnsWhenStruckOnTheWayBack) {
    const Prefab* prefab = Resources::LoadPrefab(content::ArenaPaths::kSuperHero);
    GameObject* go = Object::Instantiate(prefab, Vec3(0.0f, 0.0f, -6.0f), QuatIdentity);
    auto* captain = go->GetComponent<Captain>();
    go->GetComponent<Character>()->Init(Stats(10.0f, 2.0f));
    GameObject* crate = GameObject::Create("Crate");
    // The crate's near face is at z -3.9, about 2 units ahead of the thrower, so the shield meets
    // it well before the 5 units it was thrown for.
    crate->transform()->SetPosition(Vec3(0.0f, 1.0f, -3.5f));
    crate->AddComponent<BoxCollider>()->SetSize(Vec3(0.8f));
    auto* crateBody = crate->AddComponent<Rigidbody>();
    Step(2);
    GameObject* hand = captain->shootPos->gameObject();
    captain->Shoot(5.0f);
    StepSeconds(0.45f);
    EXPECT_GT(glm::length(crateBody->velocity()), 0.5f) << "the crate was pushed";
    // 1.05 s after the throw, the moment at which a full flight still leaves the hand empty in the
    // test above. A filled hand here means the shield turned early at the crate.
    StepSeconds(0.6f);
    EXPECT_TRUE(hand->activeSelf()) << "turned back at the crate, home before a full flight's time";
    Object::Destroy(crate);
    // An enemy steps into the shield's way back: struck towards the thrower, the shield still lands.
    auto* enemy = Spawn(content::ArenaPaths::kEnemy, Vec3(6.0f, 0.0f, 0.0f), Stats());
    Step(2);
    captain->Shoot(5.0f);
    // Past the turn at 0.6 s and before the landing at 1.1 s, so the shield is on its way back,
    // which the isBack check confirms.
    StepSeconds(0.7f);
    Shield* thrown = Object::FindObjectOfType<Shield>();
    ASSERT_NE(thrown, nullptr);
    ASSERT_TRUE(thrown->isBack);
    const Vec3 at = thrown->transform()->position();
    // Placed under the shield's current x and z, with its feet on the floor, so that contact
    // follows within the next frames. Attack 2 then takes it from 10 to 8.
    enemy->transform()->SetPosition(Vec3(at.x, 0.0f, at.z));
    Step(3);
    EXPECT_FLOAT_EQ(enemy->currentHeal, 8.0f);
    StepSeconds(0.5f);
    EXPECT_LT(enemy->transform()->position().z, at.z) << "knocked towards the thrower";
    StepSeconds(0.3f);
    EXPECT_TRUE(hand->activeSelf()) << "a contact on the way back does not stop the return";
}

TEST_F(VariantsTest, WebLinesRunToTheTargetUntilTheDashEndsOrTheHeroWins) {
    // SetUp leaves the outfit manager reset, so it is initialized here before the hero template is
    // copied.
    OutfitManager::Initialize();
    const Prefab* prefab = Resources::LoadPrefab(content::ArenaPaths::kHero);
    GameObject* go = Object::Instantiate(prefab, Vec3(0.0f, 0.0f, -6.0f), QuatIdentity);
    auto* web = go->GetComponent<SpiderMan>();
    ASSERT_NE(web, nullptr);
    auto* hero = go->GetComponent<Character>();
    GameObject* target = GameObject::Create("Target");
    target->transform()->SetPosition(Vec3(0.0f, 0.0f, -2.0f));
    Step(2);
    // Point 1 is the line's far end. It is the point compared throughout: at the target while the
    // web is out, at zero once it is withdrawn.
    const auto end = [&](LineRenderer* l) { return l->GetPosition(1); };
    // The dash events are raised by hand, so the web is tested without a real dash. The lines end
    // 1 unit above the target's origin: (0, 0, -2) becomes (0, 1, -2).
    hero->onBeginDash.Invoke(4.0f, target->transform());
    Step();
    for (LineRenderer* l : {web->lineRenderer.get(), web->lineRenderer2.get()})
        EXPECT_EQ(end(l), Vec3(0.0f, 1.0f, -2.0f));
    hero->onDashDone.Invoke();
    Step();
    EXPECT_EQ(end(web->lineRenderer.get()), Vec3(0.0f));
    // Sends the lines out again first; they were just withdrawn, so without this the check after
    // onWin would pass even if winning did nothing.
    hero->onBeginDash.Invoke(4.0f, target->transform());
    Step();
    hero->onWin.Invoke();
    Step();
    EXPECT_EQ(end(web->lineRenderer2.get()), Vec3(0.0f));
}

TEST_F(VariantsTest, TheChaserKeepsTwoToThreeUnitsOff) {
    GameObject* target = GameObject::Create("Target");
    target->transform()->SetPosition(Vec3(0.0f, 0.0f, 6.0f));
    GameObject* go = GameObject::Create("Chaser");
    auto* chaser = go->AddComponent<Enemy>();
    chaser->target = target->transform();
    chaser->speed = 3.0f;
    Step();
    EXPECT_TRUE(chaser->isFollow);
    // At speed 3 the chaser could cover 12 units in this time and needs only 3 to 4 to come into
    // its band, so what is measured is where it settles. The 0.2 allows for overshoot within a
    // frame.
    StepSeconds(4.0f);
    const float d = glm::length(target->transform()->position() - go->transform()->position());
    EXPECT_GE(d, Enemy::kNear - 0.2f);
    EXPECT_LE(d, Enemy::kFar + 0.2f);
    // Puts the target half a unit away, well inside kNear, to test the retreat as well as the
    // approach.
    target->transform()->SetPosition(go->transform()->position() + Vec3(0.5f, 0.0f, 0.0f));
    StepSeconds(2.0f);
    EXPECT_GE(glm::length(target->transform()->position() - go->transform()->position()), Enemy::kNear - 0.2f)
        << "backs off when too near";
}

// ---- the shot and the bubble ----

TEST_F(VariantsTest, AShotStandsFiresAtWhatIsAheadAndSlowsTheGame) {
    StickHero* hero = Hero(Vec3(0.0f, 0.0f, -6.0f));
    hero->isShot = true;
    // The 0.25 is the scale expected below once the shot has begun.
    hero->beginDash = SlowProfile{"Shot", 0.3f, 0.25f};
    GameObject* crate = GameObject::Create("Crate");
    // 3 units straight ahead, inside the 5 unit reach of a full charge, so the shot has something
    // to aim at and must report this crate's transform.
    crate->transform()->SetPosition(Vec3(0.0f, 0.5f, -3.0f));
    crate->AddComponent<BoxCollider>()->SetSize(Vec3(1.0f));
    float shotDistance = 0.0f;
    Transform* shotAt = nullptr;
    int done = 0;
    // The callbacks write to the test's locals, so they hold what the event passed: the charged
    // distance and the target. The counter below checks that the shot ends exactly once.
    hero->onBeginDash.AddListener(Event<float, Transform*>::Callback([&](float d, Transform* t) {
        shotDistance = d;
        shotAt = t;
    }));
    hero->onDashDone.AddListener(Event<>::Callback([&] { ++done; }));
    Step();
    hero->stick = Vec2(0.0f, 1.0f);
    Step(60);
    // Noted before the release, so the comparison at the end covers the whole shot. A dash at this
    // power would move the hero about 5 units; a shot must keep it within 0.3.
    const Vec3 before = hero->transform()->position();
    hero->stick = Vec2(0.0f);
    Step();
    EXPECT_FLOAT_EQ(shotDistance, 5.0f);
    EXPECT_EQ(shotAt, crate->transform());
    EXPECT_TRUE(hero->isAttack);
    EXPECT_FALSE(hero->canMove);
    // The slow is read one frame after the shot begins, as Slow applies it to the time scale in
    // its own update.
    Step();
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.25f) << "the shot's slow profile";
    StepSeconds(2.0f);
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(hero->canMove);
    EXPECT_LT(glm::length(hero->transform()->position() - before), 0.3f) << "a shot does not dash";
}

TEST_F(VariantsTest, AnEnemyDashBouncesOffTheBubbleWhichRipplesOnThatSide) {
    StickHero* hero = Hero(Vec3(0.0f, 0.0f, 0.0f));
    Character* enemy = Spawn(content::ArenaPaths::kEnemy, Vec3(4.0f, 0.0f, 0.0f), Stats());
    Step(2);
    config->SetShield(); // the booster: the bubble guards the hero, whose solid capsule goes
    auto* bubble = Object::FindObjectOfType<ShieldProtected>();
    ASSERT_NE(bubble, nullptr);
    EXPECT_EQ(bubble->character.get(), hero);
    int solid = 0;
    // Counts capsules that are both solid and enabled. The trigger capsule is left out, as it
    // stays on to receive strikes.
    for (CapsuleCollider* c : hero->gameObject()->GetComponents<CapsuleCollider>()) solid += !c->isTrigger() && c->enabled();
    EXPECT_EQ(solid, 0);
    Step();
    Face(enemy, hero->transform()->position());
    // Power is set directly and released, which skips the charging. 4 units would carry the enemy
    // from x 4 right to the hero, so it has to meet the bubble on the way.
    enemy->power = 4.0f;
    enemy->ReleasePower();
    StepSeconds(0.4f);
    EXPECT_FLOAT_EQ(hero->currentHeal, 10.0f);
    EXPECT_FLOAT_EQ(enemy->currentHeal, 10.0f) << "bounced off unhurt";
    StepSeconds(0.6f);
    EXPECT_GT(enemy->transform()->position().x, 2.0f) << "thrown back the way it came";
    Material* mat = bubble->meshRenderer->material().get();
    const Vec3 euler = Quaternion::EulerAngles(bubble->meshRenderer->transform()->localRotation());
    // Adding 360 before the remainder brings a negative angle into range: -90 becomes 270, and 270
    // stays 270. Without it the same turn could fail depending on how the angles come out.
    EXPECT_NEAR(std::fmod(euler.z + 360.0f, 360.0f), 270.0f, 1.0f) << "turned to the side the enemy came from";
    EXPECT_NEAR(mat->GetColor("_TintColor").a, 0.0f, 1e-3f) << "the ripple has faded";
    // The hero's own dash never strikes its bubble.
    hero->onBeginDash.Invoke(3.0f, nullptr);
    EXPECT_FALSE(bubble->collider->enabled());
    hero->onDashDone.Invoke();
    EXPECT_TRUE(bubble->collider->enabled());
}

} // namespace
