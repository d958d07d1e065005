// The arena fighter: charge and dash, hits and knock-back, deaths and the match outcome.
#include "battle/fighters/BattleSettings.h"
#include "battle/fighters/Character.h"
#include "battle/match/GameConfig.h"
#include "battle/levels/MapController.h"
#include "content/game/OutfitPrefabs.h"
#include "foundation/AimAssist.h"
#include "foundation/Events.h"
#include "progression/OutfitManager.h"
#include "tests/testkit/TestApp.h"

#include "engine/core/GameObject.h"
#include "engine/core/Quaternion.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Prefs.h"

#include <cmath>
#include <string>
#include <vector>

using namespace engine;

namespace {

/// A fighter whose stick the test holds.
class StickFighter : public Character {
public:
    // Returned by ReadStick. Tests hold it non-zero to charge and set it back to zero to release.
    Vec2 stick{0.0f};
    bool byKeys = false;

protected:
    Vec2 ReadStick() const override { return stick; }
    bool StickHeldByKeys() const override { return byKeys; }
};

// Shares a floor, a match and a log of the match's outcome events. Tests place fighters with
// Fighter(), run a Step, then work the stick or call Hit and let the clock run at 60 frames a
// second.
class FighterTest : public testkit::TestApp {
protected:
    void SetUp() override {
        TestApp::SetUp();
        PhysicsWorld::Install();
        GameObject* floor = GameObject::Create("Floor");
        // Half its height below zero puts the top of the box at y 0, where fighters stand. It
        // reaches 20 units each way, past the 9-unit bounds, so a fighter knocked out of the arena
        // still has floor below.
        floor->transform()->SetPosition(Vec3(0.0f, -0.5f, 0.0f));
        floor->AddComponent<BoxCollider>()->SetSize(Vec3(40.0f, 1.0f, 40.0f));
        GameObject* match = GameObject::Create("Match");
        match->AddComponent<MapController>(); // bounds -9..9 on x and z
        config = match->AddComponent<GameConfig>();
        // The match hands its value to the feedback when it wakes; set after, it must go to both.
        config->healthPercent = BattleSettings::healthPercent = 10.0f;
        kill_ = Event<Character*>::Callback([this](Character*) { events.push_back("kill"); });
        GameConfig::OnKill.AddListener(kill_);
        GameConfig::OnWin.AddListener(win_);
        GameConfig::OnLose.AddListener(lose_);
    }
    // The three events are static in GameConfig, while the callbacks capture the fixture. Left
    // registered, an outcome raised in a later test would call into a destroyed object.
    void TearDown() override {
        GameConfig::OnKill.RemoveListener(kill_);
        GameConfig::OnWin.RemoveListener(win_);
        GameConfig::OnLose.RemoveListener(lose_);
        TestApp::TearDown();
    }

    /// A fighter standing at `pos` facing +z: a solid capsule, a kinematic body and a trigger capsule.
    StickFighter* Fighter(bool isEnemy, const Vec3& pos, const UpgradeTable::Data& stats) {
        GameObject* go = GameObject::Create(isEnemy ? "Enemy" : "Hero");
        go->transform()->SetPosition(pos);
        auto* body = go->AddComponent<Rigidbody>();
        body->SetIsKinematic(true);
        body->SetUseGravity(false);
        auto* solid = go->AddComponent<CapsuleCollider>();
        solid->SetRadius(0.4f);
        solid->SetHeight(2.0f);
        // The centre is half the height above the transform, so the capsule's foot is at y 0 when
        // the fighter stands on the floor.
        solid->SetCenter(Vec3(0.0f, 1.0f, 0.0f));
        auto* trigger = go->AddComponent<CapsuleCollider>();
        // Wider than the solid capsule by 0.1, so it meets another fighter's solid at 0.9 between
        // centres, before the two solids touch at 0.8.
        trigger->SetRadius(0.5f);
        trigger->SetHeight(2.0f);
        trigger->SetCenter(Vec3(0.0f, 1.0f, 0.0f));
        trigger->SetIsTrigger(true);
        auto* f = go->AddComponent<StickFighter>();
        f->isEnemy = isEnemy;
        f->Init(stats);
        if (!isEnemy) f->InitHealth();
        return f;
    }
    /// Stats: 10 health, 1 attack, standing still, 5 power a second, knock-back 2..6 units.
    static UpgradeTable::Data Stats() {
        UpgradeTable::Data d;
        d.Health = 10.0f;
        d.Attack = 1.0f;
        // Without walking speed, holding the stick charges on the spot, so the distances measured
        // come from dashes and hits.
        d.Speed = 0.0f;
        d.Charge = 5.0f;
        d.MinStrength = 2.0f;
        d.MaxStrength = 6.0f;
        return d;
    }

    GameConfig* config = nullptr;
    // Outcomes in the order they were raised. Comparing the whole list checks the order and that
    // nothing else was raised.
    std::vector<std::string> events;

private:
    Event<Character*>::Callback kill_;
    Event<>::Callback win_{[this] { events.push_back("win"); }};
    Event<>::Callback lose_{[this] { events.push_back("lose"); }};
};

// Holds the stick for some frames, lets go and measures the way covered once the hero is still.
// Twelve frames give 12 x 5 / 60 = 1 power: a dash of 1 and a slide of 0.4. A full charge gives 5
// + 2 = 7.
TEST_F(FighterTest, DashCoversThePowerThenSlidesTwoFifthsOfIt) {
    struct Case {
        int framesHeld; // at 60 frames a second, Charge 5
        float dash;     // world units; the slide adds 2 x dash / 5
    } cases[] = {
        {5, 0.0f},   // 0.42 power: under MinPower, no dash
        {12, 1.0f},
        {60, 5.0f},  // full charge in one second
        {90, 5.0f},  // held longer: capped at MaxPower
    };
    for (const Case& c : cases) {
        StickFighter* hero = Fighter(false, Vec3(0.0f, 0.0f, -8.0f), Stats());
        Step();
        hero->stick = Vec2(0.0f, 1.0f);
        Step(c.framesHeld);
        EXPECT_NEAR(hero->power, std::min(c.framesHeld * 5.0f / 60.0f, 5.0f), 1e-3f) << c.framesHeld;
        const float startZ = hero->transform()->position().z;
        hero->stick = Vec2(0.0f);
        Step();
        EXPECT_EQ(hero->power, 0.0f);
        EXPECT_EQ(hero->isAttack, c.dash > 0.0f) << c.framesHeld;
        // The longest dash takes 5 / 20 = 0.25 s; the rest of the wait covers the slide.
        StepSeconds(1.5f);
        EXPECT_NEAR(hero->transform()->position().z - startZ, c.dash * 1.4f, 0.02f) << c.framesHeld;
        EXPECT_TRUE(hero->canMove);
        EXPECT_FALSE(hero->isAttack);
        EXPECT_FALSE(hero->isDead);
        // The next hero starts from the same spot and would dash into this one, so it has to be
        // gone first.
        Object::Destroy(hero->gameObject());
        Step();
    }
}

// Six frames are 0.1 s, so 2 units at 20 a second. A full dash of 5 units lasts 0.25 s, so at the
// check the hero is still in flight, attacking and without its controls.
TEST_F(FighterTest, DashRunsAtTwentyUnitsASecond) {
    StickFighter* hero = Fighter(false, Vec3(0.0f, 0.0f, -8.0f), Stats());
    Step();
    hero->stick = Vec2(0.0f, 1.0f);
    Step(60);
    hero->stick = Vec2(0.0f);
    Step(); // released: the dash starts at the end of this frame's tweens
    const float startZ = hero->transform()->position().z;
    Step(6); // 0.1 s
    EXPECT_NEAR(hero->transform()->position().z - startZ, 2.0f, 0.05f);
    EXPECT_TRUE(hero->isAttack);
    EXPECT_FALSE(hero->canMove);
}

// The hit has to finish the dash on the spot: flags and count are checked right after Hit, with no
// frame between. The later wait outlasts the 0.25 s of a full dash, so a second report would show.
TEST_F(FighterTest, AHitDuringADashEndsTheDashAndLeavesTheHeroItsControls) {
    StickFighter* hero = Fighter(false, Vec3(0.0f, 0.0f, -8.0f), Stats());
    int dashesDone = 0;
    hero->onDashDone.AddListener([&dashesDone] { ++dashesDone; });
    Step();
    hero->stick = Vec2(0.0f, 1.0f);
    Step(60);
    hero->stick = Vec2(0.0f);
    Step(3);
    ASSERT_TRUE(hero->isAttack);
    hero->Hit(Vec3(1.0f, 0.0f, 0.0f), 1.0f, false); // struck from the side, short of its end
    EXPECT_FALSE(hero->isAttack) << "a struck dash strikes nothing more";
    EXPECT_TRUE(hero->canMove) << "the hero keeps its controls";
    EXPECT_EQ(dashesDone, 1);
    StepSeconds(1.0f);
    EXPECT_EQ(dashesDone, 1) << "ended once";
    EXPECT_FALSE(hero->isDead);
}

// Death is decided on the shown number, ten times the internal one: 0.1 left shows as 1 and lives,
// 0.09 shows as 0.9 and dies.
TEST_F(FighterTest, DeathWhenShownHealthFallsBelowOne) {
    struct Case {
        float left; // internal health left after the hit; shown x10
        bool dead;
    } cases[] = {{0.15f, false}, {0.1f, false}, {0.09f, true}, {0.0f, true}};
    StickFighter* hero = Fighter(false, Vec3(0.0f, 0.0f, -8.0f), Stats());
    for (const Case& c : cases) {
        StickFighter* enemy = Fighter(true, Vec3(0.0f), Stats());
        Step();
        ASSERT_EQ(enemy->currentHeal, 10.0f);
        enemy->currentHeal = 1.0f;
        enemy->Hit(Vec3(1.0f, 0.0f, 0.0f), 1.0f - c.left, false);
        EXPECT_EQ(enemy->isDead, c.dead) << c.left;
        EXPECT_EQ(config->TotalEnemy(), c.dead ? 0 : 1) << "the kill is reported at once";
        StepSeconds(0.15f); // the body is swapped for its ragdoll 0.1 s after the kill
        EXPECT_EQ(enemy->gameObject()->activeSelf(), !c.dead) << c.left;
        Object::Destroy(enemy->gameObject());
        // Killing the sole enemy ends the match, and an ended match reports no further deaths. The
        // list and checkWin are put back so that the next case runs in an open match and counts
        // its own enemy only.
        config->allEnemy.clear();
        config->checkWin = false;
        Step();
    }
    EXPECT_FALSE(hero->isDead);
}

// The health ratio is taken after the hit. Full health gives 2 units; 9 damage leaves a ratio of
// 0.1 and gives 2 + 0.9 x 4 = 5.6. With the slide the enemy stops at x 3 or 6.6, inside the
// bounds.
TEST_F(FighterTest, KnockBackGrowsAsHealthDropsThenSlidesOneUnitAndRecovers) {
    struct Case {
        float healthLeft; // of 10
        float knock;      // MinStrength + (1 - ratio) x (MaxStrength - MinStrength)
    } cases[] = {{10.0f, 2.0f}, {1.0f, 2.0f + 0.9f * 4.0f}};
    Fighter(false, Vec3(0.0f, 0.0f, -8.0f), Stats());
    for (const Case& c : cases) {
        StickFighter* enemy = Fighter(true, Vec3(0.0f), Stats());
        Step();
        // Starts the chase so that its loss on the hit and its return after the stun can be seen.
        // With Speed 0 it moves nothing.
        enemy->SetEnemyRun();
        enemy->Hit(Vec3(1.0f, 0.0f, 0.0f), 10.0f - c.healthLeft, false);
        EXPECT_FALSE(enemy->isFollow);
        StepSeconds(0.21f);
        EXPECT_NEAR(enemy->transform()->position().x, c.knock, 0.15f) << c.healthLeft; // jump done, slide starting
        StepSeconds(0.6f);
        const Vec3 p = enemy->transform()->position();
        EXPECT_NEAR(p.x, c.knock + 1.0f, 0.01f) << c.healthLeft;
        EXPECT_NEAR(p.y, 0.0f, 0.01f);
        EXPECT_FALSE(enemy->isFollow) << "stunned for two seconds";
        StepSeconds(2.1f);
        EXPECT_TRUE(enemy->isFollow);
        EXPECT_TRUE(enemy->canMove);
        Object::Destroy(enemy->gameObject());
        config->allEnemy.clear();
        Step();
    }
}

// The bounds count on landing, not in flight: the enemy is alive at 0.1 s and dead at 0.25 s. The
// hit does no damage, so health cannot be the cause.
TEST_F(FighterTest, KnockBackOutOfTheArenaKillsAtTheEndOfTheJump) {
    Fighter(false, Vec3(0.0f, 0.0f, -8.0f), Stats());
    StickFighter* enemy = Fighter(true, Vec3(8.0f, 0.0f, 0.0f), Stats());
    Step();
    ASSERT_EQ(config->TotalEnemy(), 1);
    enemy->Hit(Vec3(1.0f, 0.0f, 0.0f), 0.0f, false); // 2 units: lands at x 10, past the bound 9
    StepSeconds(0.1f);
    EXPECT_FALSE(enemy->isDead);
    StepSeconds(0.15f);
    EXPECT_TRUE(enemy->isDead);
    EXPECT_FALSE(enemy->gameObject()->activeSelf());
    EXPECT_EQ(events, (std::vector<std::string>{"win", "kill"}));
}

// The first kill leaves one enemy and reports only itself; the second empties the match, so the
// win comes ahead of its report. No frame runs between the hits, so the events are raised inside
// Hit.
TEST_F(FighterTest, LastKillWinsBeforeItsKillReportAndLaterDeathsRaiseNothing) {
    StickFighter* hero = Fighter(false, Vec3(0.0f, 0.0f, -8.0f), Stats());
    StickFighter* a = Fighter(true, Vec3(-3.0f, 0.0f, 0.0f), Stats());
    StickFighter* b = Fighter(true, Vec3(3.0f, 0.0f, 0.0f), Stats());
    Step();
    ASSERT_EQ(config->TotalEnemy(), 2);
    a->Hit(Vec3(1.0f, 0.0f, 0.0f), 10.0f, false);
    EXPECT_EQ(events, (std::vector<std::string>{"kill"}));
    b->Hit(Vec3(1.0f, 0.0f, 0.0f), 10.0f, false);
    EXPECT_EQ(events, (std::vector<std::string>{"kill", "win", "kill"}));
    EXPECT_TRUE(config->checkWin);
    EXPECT_FALSE(hero->enabled()) << "the hero dances and stops on the win";
    StickFighter* late = Fighter(true, Vec3(0.0f, 0.0f, 3.0f), Stats());
    Step();
    late->Hit(Vec3(1.0f, 0.0f, 0.0f), 10.0f, false);
    EXPECT_TRUE(late->isDead);
    EXPECT_EQ(events.size(), 3u);
}

// A hero's death raises the loss and no kill report. checkWin is set here too: it marks the match
// as decided, whichever side won.
TEST_F(FighterTest, HeroDeathLosesTheMatch) {
    StickFighter* hero = Fighter(false, Vec3(0.0f, 0.0f, -8.0f), Stats());
    Fighter(true, Vec3(0.0f), Stats());
    Step();
    hero->Hit(Vec3(0.0f, 0.0f, 1.0f), 10.0f, true);
    EXPECT_TRUE(hero->isDead);
    EXPECT_EQ(events, (std::vector<std::string>{"lose"}));
    EXPECT_TRUE(config->checkWin);
    EXPECT_EQ(Prefs::GetInt("is_play_again"), 1);
    hero->Hit(Vec3(0.0f, 0.0f, 1.0f), 10.0f, true);
    EXPECT_EQ(events.size(), 1u) << "a dead fighter is reported once";
}

// The enemy stands 4 units ahead and a full dash is 5 long, so an unhindered hero would reach z 1
// and slide on to 3. Staying below 0 shows that the strike cut the dash short.
TEST_F(FighterTest, HeroDashStrikesAnEnemyAndStops) {
    StickFighter* hero = Fighter(false, Vec3(0.0f, 0.0f, -4.0f), Stats());
    StickFighter* enemy = Fighter(true, Vec3(0.0f), Stats());
    Step();
    hero->stick = Vec2(0.0f, 1.0f);
    Step(60);
    hero->stick = Vec2(0.0f);
    StepSeconds(0.5f);
    EXPECT_EQ(enemy->currentHeal, 9.0f) << "struck once, for the hero's attack";
    EXPECT_LT(hero->transform()->position().z, 0.0f) << "the dash stopped at the enemy";
    EXPECT_FALSE(hero->isAttack);
    EXPECT_TRUE(hero->canMove);
}

// At 5 units out, 12 degrees puts the enemy 1.04 to the side, beyond the 0.9 at which a trigger
// meets a solid, so a straight dash misses. Each later row changes one thing from the first.
TEST_F(FighterTest, AimAssistBendsAKeyDashOntoAnEnemyJustOffItsLineOnly) {
    struct Case {
        bool byKeys, assistOn;
        float offDegrees; // the enemy's bearing off the aim
        bool struck;
    } cases[] = {
        {true, true, 12.0f, true},   // keys, inside the cone: bent onto it
        {true, false, 12.0f, false}, // the settings toggle turns it off
        {false, true, 12.0f, false}, // touch and mouse aim is never bent
        {true, true, 25.0f, false},  // outside the cone
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "keys " << c.byKeys << " assist " << c.assistOn << " off " << c.offDegrees);
        AimAssist::SetIsOn(c.assistOn);
        StickFighter* hero = Fighter(false, Vec3(0.0f, 0.0f, -4.0f), Stats());
        const float a = glm::radians(c.offDegrees);
        // 5 m out: straight on, the dash passes about a metre wide of it.
        StickFighter* enemy = Fighter(true, Vec3(5.0f * std::sin(a), 0.0f, -4.0f + 5.0f * std::cos(a)), Stats());
        hero->byKeys = c.byKeys;
        Step();
        hero->stick = Vec2(0.0f, 1.0f);
        Step(60);
        hero->stick = Vec2(0.0f);
        StepSeconds(0.6f);
        EXPECT_EQ(enemy->currentHeal < 10.0f, c.struck);
        // The next pair is built around the same start, where a leftover fighter could get in the
        // way of the dash.
        Object::DestroyImmediate(hero->gameObject());
        Object::DestroyImmediate(enemy->gameObject());
        Step();
    }
}

// Each axis is clamped by itself. The diagonal stick is 1.41 long and is not shortened: at unit
// length each axis would cover 8.5 units in 3 s, short of the 9 expected. Yaw is 0 along +z and
// grows towards +x, so left and forward gives 315.
TEST_F(FighterTest, WalkingFollowsTheStickAndStopsAtTheBounds) {
    struct Case {
        Vec2 stick;
        Vec3 end;    // after 3 s at 4 u/s from (0, 0, 0); bounds are -9..9
        float yaw;   // degrees
    } cases[] = {
        {{1.0f, 0.0f}, {9.0f, 0.0f, 0.0f}, 90.0f},    // 12 units wanted, clamped at 9
        {{0.0f, -0.5f}, {0.0f, 0.0f, -6.0f}, 180.0f}, // half deflection, half speed
        {{-1.0f, 1.0f}, {-9.0f, 0.0f, 9.0f}, 315.0f},
    };
    UpgradeTable::Data walker = Stats();
    walker.Speed = 4.0f;
    walker.Charge = 0.0f; // walk without charging: no dash on release
    for (const Case& c : cases) {
        StickFighter* hero = Fighter(false, Vec3(0.0f), walker);
        Step();
        hero->stick = c.stick;
        StepSeconds(3.0f);
        const Vec3 p = hero->transform()->position();
        EXPECT_NEAR(p.x, c.end.x, 0.05f) << c.stick.x << "," << c.stick.y;
        EXPECT_NEAR(p.z, c.end.z, 0.05f) << c.stick.x << "," << c.stick.y;
        EXPECT_NEAR(Quaternion::EulerAngles(hero->transform()->rotation()).y, c.yaw, 0.5f);
        Object::Destroy(hero->gameObject());
        Step();
    }
}

// From z 6 the 5-unit dash leads to 11. At 0.2 s the hero is near z 10, out of bounds but alive
// because it is still dashing; the dash ends at 0.25 s, and the next check finds it dead.
TEST_F(FighterTest, DashEndingOutsideTheArenaKillsTheHero) {
    StickFighter* hero = Fighter(false, Vec3(0.0f, 0.0f, 6.0f), Stats());
    Step();
    hero->stick = Vec2(0.0f, 1.0f);
    Step(60);
    hero->stick = Vec2(0.0f);
    Step();
    StepSeconds(0.2f);
    EXPECT_FALSE(hero->isDead) << "a dash is not clamped and carries on past the bound";
    EXPECT_GT(hero->transform()->position().z, 9.0f);
    StepSeconds(0.2f);
    EXPECT_TRUE(hero->isDead);
    EXPECT_EQ(events, (std::vector<std::string>{"lose"}));
}

// Each stat comes from the row indexed by its own saved level, counted from 0: health 2 reads row
// 2, so 12. Bounce picks the row for both knock-back strengths. All values differ, so a mixed-up
// row or column shows.
TEST_F(FighterTest, HeroStatsComeFromTheTableRowOfEachSavedLevel) {
    UpgradeTable table;
    for (int i = 0; i < 3; ++i) {
        UpgradeTable::Data row;
        row.Level = i + 1;
        row.Health = 10.0f + i;
        row.Attack = 20.0f + i;
        row.Speed = 30.0f + i;
        row.Charge = 40.0f + i;
        row.MinStrength = 50.0f + i;
        row.MaxStrength = 60.0f + i;
        table.rows().push_back(row);
    }
    // The table is a local, so this pointer is cleared again at the end of the test, before the
    // table goes out of scope.
    config->upgradeTable = &table;
    CharacterData levels;
    levels.health = 2;
    levels.attack = 1;
    levels.speed = 0;
    levels.charge = 2;
    levels.bounce = 1;
    const UpgradeTable::Data d = config->GetData(levels);
    EXPECT_EQ(d.Health, 12.0f);
    EXPECT_EQ(d.Attack, 21.0f);
    EXPECT_EQ(d.Speed, 30.0f);
    EXPECT_EQ(d.Charge, 42.0f);
    EXPECT_EQ(d.MinStrength, 51.0f);
    EXPECT_EQ(d.MaxStrength, 61.0f);
    EXPECT_EQ(d.Level, 0);
    config->haveSpeedUp = true;
    StickFighter* hero = Fighter(false, Vec3(0.0f), d);
    EXPECT_EQ(hero->speed, 30.0f) << "the speed booster only lifts slower heroes";
    UpgradeTable::Data slow = d;
    // Below the booster's 6, so Init raises it to 6, while the 30 above was left alone.
    slow.Speed = 2.0f;
    hero->Init(slow);
    EXPECT_EQ(hero->speed, 6.0f);
    config->haveSpeedUp = false;
    hero->SetupPlayer(); // a fresh player: every saved level 0
    EXPECT_EQ(hero->GetMaxHealth(), 10.0f);
    EXPECT_EQ(hero->currentHeal, 10.0f);
    EXPECT_EQ(hero->GetDamage(), 20.0f);
    EXPECT_EQ(hero->speedPowerUp, 40.0f);
    EXPECT_TRUE(hero->canMove);
    config->upgradeTable = nullptr;
}

// At 0.5 s the enemy has at most 5 x 0.5 = 2.5 power and is at best 3 units from the hero, short
// of the 3 + 1 it needs, so it can still move. The next 4.5 s leave time for the wind-up and the
// dash.
TEST_F(FighterTest, ChargingEnemyChasesWindsUpAndDashesIntoTheHero) {
    struct Case {
        bool isCharge;
        bool strikes; // an enemy without charge never has the range to chase or wind up
    } cases[] = {{true, true}, {false, false}};
    for (const Case& c : cases) {
        StickFighter* hero = Fighter(false, Vec3(0.0f, 0.0f, -4.0f), Stats());
        UpgradeTable::Data walker = Stats();
        walker.Speed = 2.0f;
        StickFighter* enemy = Fighter(true, Vec3(0.0f), walker);
        enemy->isCharge = c.isCharge;
        enemy->transform()->SetRotation(Quaternion::Euler(0.0f, 180.0f, 0.0f)); // facing the hero
        Step();
        enemy->SetEnemyRun();
        StepSeconds(0.5f);
        EXPECT_TRUE(enemy->canMove) << "no wind-up before its power passes the distance plus one";
        StepSeconds(4.5f);
        EXPECT_EQ(hero->currentHeal < 10.0f, c.strikes) << c.isCharge;
        if (!c.isCharge) {
            EXPECT_EQ(enemy->power, 0.0f);
        }
        Object::Destroy(hero->gameObject());
        Object::Destroy(enemy->gameObject());
        config->allEnemy.clear();
        Step();
    }
}

// isInitManually is set before the first Step, which builds the model under the hero and takes
// hitPos from it. OnOutfitChanged has to lead to another model under the same parent.
TEST_F(FighterTest, HeroBuiltAtStartWearsTheOutfitModelAndRebuildsItOnChange) {
    content::RegisterOutfitPrefabs();
    // The outfit state is shared between tests, so it is reset before use and again at the end.
    Nimbrel::Application::Manager::OutfitManager::Reset();
    StickFighter* hero = Fighter(false, Vec3(0.0f), Stats());
    hero->isInitManually = true;
    Step();
    ASSERT_NE(hero->GetModel(), nullptr);
    EXPECT_EQ(hero->GetModel()->transform()->parent(), hero->transform());
    EXPECT_EQ(hero->hitPos.get(), hero->GetModel()->HitPos());
    EXPECT_NE(hero->hitPos.get(), nullptr);
    Model* first = hero->GetModel();
    Nimbrel::Events::OnOutfitChanged();
    Step();
    ASSERT_NE(hero->GetModel(), nullptr);
    EXPECT_NE(hero->GetModel(), first);
    EXPECT_EQ(hero->GetModel()->transform()->parent(), hero->transform());
    Nimbrel::Application::Manager::OutfitManager::Reset();
}

} // namespace
