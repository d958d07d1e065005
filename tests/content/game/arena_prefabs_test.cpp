// The arena's templates: every registered path builds what the match expects, and copies of them
// fight, die, pick up food and open the chest in a small arena.
#include "battle/fighters/BattleSettings.h"
#include "battle/fighters/Character.h"
#include "battle/fighters/HitFlash.h"
#include "battle/variants/Bomb.h"
#include "battle/variants/CharacterMage.h"
#include "battle/variants/CharacterShield.h"
#include "battle/variants/EnemyAttackListener.h"
#include "battle/variants/EnemyBomb.h"
#include "battle/variants/EnemyShield.h"
#include "battle/variants/ShieldProtected.h"
#include "engine/render/MeshRenderer.h"
#include "battle/pickups/CollectFoodEffect.h"
#include "battle/pickups/CollectableFood.h"
#include "battle/pickups/FoodChecking.h"
#include "battle/pickups/FoodMagnet.h"
#include "battle/match/GameConfig.h"
#include "battle/levels/MapController.h"
#include "battle/fighters/Ragdoll.h"
#include "battle/pickups/WeaponChest.h"
#include "content/game/ArenaPrefabs.h"
#include "content/game/OutfitPrefabs.h"
#include "foundation/Events.h"
#include "foundation/VfxController.h"
#include "island/FoodHolder.h"
#include "progression/OutfitManager.h"
#include "tests/testkit/TestApp.h"

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/kit/Ragdoller.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/platform/Prefs.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"

#include <functional>
#include <string>
#include <vector>

using namespace engine;
using OutfitManager = Nimbrel::Application::Manager::OutfitManager;

namespace {

// Places copies of the registered prefabs in a small scene and steps frames over them, so that
// wiring, physics and timing are tested together. Templates are registered once for the suite,
// while SetUp gives each test its own physics world, floor and match, and Spawn or SpawnFighter
// adds the objects under test. Fighters join the match held in `config` once they have had a
// frame, so tests step after spawning and before asking the match about them. Tests that loop over
// cases reuse one scene and must therefore destroy their objects, and put back match state such as
// `checkWin` or `allEnemy`, before the next case.
class ArenaPrefabsTest : public testkit::TestApp {
protected:
    /// Once per run, as the game does: cached assets keep pointers to the templates.
    static void SetUpTestSuite() {
        // Both calls come before the first test because Spawn looks the templates up by path.
        content::RegisterOutfitPrefabs();
        content::RegisterArenaPrefabs();
    }
    // The base fixture and the physics world come first, since the floor's collider is added right
    // after. The outfit state is reset here and again in TearDown because it is static and would
    // otherwise carry over from one test to the next.
    void SetUp() override {
        TestApp::SetUp();
        PhysicsWorld::Install();
        OutfitManager::Reset();
        GameObject* floor = GameObject::Create("Floor");
        // The box is 1 high and centred at -0.5, so its top lies at y = 0, the height fighters and
        // props are placed at. It reaches from -20 to 20 on x and z.
        floor->transform()->SetPosition(Vec3(0.0f, -0.5f, 0.0f));
        floor->AddComponent<BoxCollider>()->SetSize(Vec3(40.0f, 1.0f, 40.0f));
        GameObject* match = GameObject::Create("Match");
        match->AddComponent<MapController>(); // bounds -9..9 on x and z
        config = match->AddComponent<GameConfig>();
    }
    // Puts back what outlives a test. The time scale may still be 0 if a test ended early while
    // paused. The event handlers must go because the food test subscribes a lambda that holds a
    // reference to its own local counter, which is gone by now.
    void TearDown() override {
        Time::SetTimeScale(1.0f);
        OutfitManager::Reset();
        Nimbrel::Events::ClearAll();
        TestApp::TearDown();
    }

    // Loads by path and makes an unrotated copy (the quaternion's w comes first). A missing path
    // records a failure and returns null instead of stopping, because an ASSERT cannot be used in
    // a function that returns a value; callers that go on to use the copy have to allow for null.
    static GameObject* Spawn(const std::string& path, const Vec3& at = Vec3(0.0f)) {
        const Prefab* prefab = Resources::LoadPrefab(path);
        EXPECT_NE(prefab, nullptr) << path;
        return prefab ? Object::Instantiate(prefab, at, Quat(1.0f, 0.0f, 0.0f, 0.0f)) : nullptr;
    }
    // Null when the path is missing and also when the template's root has no Character. Variants
    // such as the shield bearer are found too, as they derive from Character.
    static Character* SpawnFighter(const std::string& path, const Vec3& at) {
        GameObject* go = Spawn(path, at);
        return go ? go->GetComponent<Character>() : nullptr;
    }
    /// 10 health, 1 attack, walking 3 u/s.
    static UpgradeTable::Data Stats() {
        // The tests lean on these numbers: a hit of 100 kills, a hit of 1 leaves the fighter
        // alive, and a health of exactly 10 shows that nothing struck it.
        UpgradeTable::Data d;
        d.Health = 10.0f;
        d.Attack = 1.0f;
        d.Speed = 3.0f;
        d.Charge = 5.0f;
        d.MinStrength = 2.0f;
        d.MaxStrength = 6.0f;
        return d;
    }
    /// Moves `who` in a straight line to `to` over `seconds`, a frame at a time.
    void Walk(Character* who, const Vec3& to, float seconds) {
        const Vec3 from = who->transform()->position();
        // Assumes 60 frames a second: 0.5 s gives 30 frames, so a walk of 1.5 units moves 0.05 a
        // frame, small enough for triggers to meet on the way. Below 1/60 s there are no frames
        // and the fighter does not move.
        const int frames = static_cast<int>(seconds * 60.0f);
        for (int i = 1; i <= frames; ++i) {
            // Sets the position directly, so the fighter's own speed plays no part. Counting from
            // 1 makes the last fraction frames/frames = 1, which ends the walk at `to`.
            who->transform()->SetPosition(from + (to - from) * (float(i) / float(frames)));
            Step();
        }
    }
    // Looks below the fighter's root and gives null when there is no sensor. The hero's is asked
    // for after its first frame, when start has put its parts on.
    static FoodChecking* SensorOf(Character* fighter) {
        return fighter->gameObject()->GetComponentInChildren<FoodChecking>();
    }

    // Not owned: it belongs to the Match object, which SetUp makes anew for each test.
    GameConfig* config = nullptr;
};

/// The fighter's layer, body and capsules, which every fighter template shares.
void ExpectFighterBody(GameObject* go, float scale) {
    EXPECT_EQ(go->layer(), LayerMask::Player);
    EXPECT_EQ(go->transform()->localScale(), Vec3(scale));
    auto* body = go->GetComponent<Rigidbody>();
    // An ASSERT in a helper leaves the helper alone; the check that called it carries on with its
    // next line.
    ASSERT_NE(body, nullptr);
    // A kinematic body without gravity is not moved by forces or falls, so a fighter goes where
    // the code puts it.
    EXPECT_TRUE(body->isKinematic());
    EXPECT_FALSE(body->useGravity());
    // The two capsules are told apart by their trigger flag. Both run from y = 0 to y = 2 before
    // scaling, so the feet are at the root's origin; the trigger is 0.1 wider than the solid one
    // and so meets a neighbour first.
    int solid = 0, trigger = 0;
    for (CapsuleCollider* c : go->GetComponents<CapsuleCollider>()) {
        (c->isTrigger() ? trigger : solid)++;
        EXPECT_FLOAT_EQ(c->height(), 2.0f);
        EXPECT_EQ(c->center(), Vec3(0.0f, 1.0f, 0.0f));
        EXPECT_FLOAT_EQ(c->radius(), c->isTrigger() ? 0.5f : 0.4f);
    }
    EXPECT_EQ(solid, 1);
    EXPECT_EQ(trigger, 1);
    EXPECT_NE(go->GetComponent<Character>()->arrow.get(), nullptr);
}

/// A fighter whose model travels in the template: its Model names the look's ragdoll, and the
/// pickup sparkle and food sensor are already there.
void ExpectBuiltModel(Character* c, const std::string& ragdoll) {
    ASSERT_NE(c->model.get(), nullptr);
    EXPECT_EQ(c->model->transform()->parent(), c->transform());
    EXPECT_EQ(c->model->transform()->localScale(), Vec3(1.0f)) << "the root carries the size";
    EXPECT_EQ(c->model->Ragdoll(), Prefab::Find(ragdoll));
    // Needed beside the comparison above: if the path were not registered and the slot were empty,
    // both sides would be null and compare equal.
    EXPECT_NE(c->model->Ragdoll(), nullptr);
    EXPECT_NE(c->collectFoodEffect.get(), nullptr);
    EXPECT_NE(c->gameObject()->GetComponentInChildren<FoodChecking>(), nullptr);
    EXPECT_FALSE(c->autoGetData) << "stats come from the level generator";
}

// Checks the links a ragdoll needs: a ragdoller, a body that is the ragdoller's own main body, and
// a head. It takes just the object so that its address can stand in the case table in place of a
// lambda.
void ExpectRagdoll(GameObject* go) {
    auto* r = go->GetComponent<Ragdoll>();
    ASSERT_NE(r, nullptr);
    ASSERT_NE(r->mmRagdoller.get(), nullptr);
    EXPECT_EQ(r->rb.get(), r->mmRagdoller->mainBody());
    // The comparison above would also hold with null on both sides, so the body is checked on its
    // own.
    EXPECT_NE(r->rb.get(), nullptr);
    ASSERT_NE(r->head.get(), nullptr);
    EXPECT_EQ(r->head->gameObject()->name(), "Head");
}

/// A trigger sphere (that its fighter never strikes with is shown by a match below).
void ExpectSensor(GameObject* go, float radius) {
    auto* sphere = go->GetComponent<SphereCollider>();
    ASSERT_NE(sphere, nullptr);
    EXPECT_TRUE(sphere->isTrigger());
    EXPECT_FLOAT_EQ(sphere->radius(), radius);
}

// Runs a table of paths, each with the check for its copy. A new template needs one more row; the
// loop at the end does the spawning and the clean-up.
TEST_F(ArenaPrefabsTest, EveryTemplateBuildsWithItsKeyComponent) {
    struct Case {
        std::string path;
        std::function<void(GameObject*)> check;
    };
    const std::vector<Case> cases = {
        {"Prefabs/Hero",
         [](GameObject* go) {
             ExpectFighterBody(go, 1.0f);
             auto* c = go->GetComponent<Character>();
             EXPECT_FALSE(c->isEnemy);
             EXPECT_TRUE(c->isInitManually);
             EXPECT_EQ(c->model.get(), nullptr) << "the outfit's model is put on at start";
         }},
        {"Prefabs/Character Grand Brawler",
         [](GameObject* go) {
             ExpectFighterBody(go, 1.2f);
             auto* c = go->GetComponent<Character>();
             EXPECT_FALSE(c->isEnemy);
             EXPECT_FALSE(c->isInitManually);
             ExpectBuiltModel(c, "Prefabs/Ragdolls/Grand Brawler");
         }},
        {"Prefabs/Enemy",
         [](GameObject* go) {
             ExpectFighterBody(go, 1.0f);
             auto* c = go->GetComponent<Character>();
             EXPECT_TRUE(c->isEnemy);
             EXPECT_TRUE(c->isCharge);
             ExpectBuiltModel(c, "Prefabs/Ragdolls/Enemy");
         }},
        {"Prefabs/Boss",
         [](GameObject* go) {
             ExpectFighterBody(go, 1.5f);
             auto* c = go->GetComponent<Character>();
             EXPECT_TRUE(c->isEnemy);
             ExpectBuiltModel(c, "Prefabs/Ragdolls/Boss");
         }},
        {"Prefabs/Enemy Shield",
         [](GameObject* go) {
             ExpectFighterBody(go, 1.0f);
             auto* c = go->GetComponent<CharacterShield>();
             ASSERT_NE(c, nullptr);
             EXPECT_TRUE(c->isEnemy);
             EXPECT_GT(c->viewDistance, 0.0f) << "it blocks once the hero comes near";
             ExpectBuiltModel(c, "Prefabs/Ragdolls/Shield");
             ASSERT_NE(c->shield.get(), nullptr);
             EXPECT_TRUE(c->shield->shieldBody->isKinematic()) << "carried until it breaks";
             // With its collider off, the carried shield takes no part in collisions.
             EXPECT_FALSE(c->shield->collider->enabled());
         }},
        {"Prefabs/Enemy Mage",
         [](GameObject* go) {
             ExpectFighterBody(go, 1.0f);
             auto* c = go->GetComponent<CharacterMage>();
             ASSERT_NE(c, nullptr);
             ExpectBuiltModel(c, "Prefabs/Ragdolls/Mage");
             // The fire balls are already made in the template, so the full pool must be there
             // before the mage's first frame.
             EXPECT_EQ(c->fireBalls.size(), static_cast<size_t>(CharacterMage::kPoolSize));
             ASSERT_NE(c->attackListener.get(), nullptr);
             EXPECT_EQ(c->attackListener->gameObject(), c->model->gameObject()) << "beside the model's animator";
             EXPECT_NE(c->attackTransform.get(), nullptr);
         }},
        {"Prefabs/Enemy Bomb",
         [](GameObject* go) {
             auto* c = go->GetComponent<Character>();
             ExpectBuiltModel(c, "Prefabs/Ragdolls/Bomber");
             auto* carrier = go->GetComponent<EnemyBomb>();
             ASSERT_NE(carrier, nullptr);
             EXPECT_EQ(carrier->character.get(), c);
             ASSERT_NE(carrier->bomb.get(), nullptr);
             EXPECT_NE(carrier->bomb->renderer.get(), nullptr);
             EXPECT_NE(carrier->bomb->bombEffect, nullptr);
             EXPECT_FALSE(c->canAttack) << "its bomb is its attack: it never dashes";
         }},
        {"Prefabs/shield v2",
         [](GameObject* go) {
             auto* bubble = go->GetComponent<ShieldProtected>();
             ASSERT_NE(bubble, nullptr);
             ASSERT_NE(bubble->collider.get(), nullptr);
             EXPECT_TRUE(bubble->collider->isTrigger());
             EXPECT_TRUE(bubble->collider->CompareTag("Shield")) << "enemy dashes bounce off the tag";
             EXPECT_NE(bubble->meshRenderer.get(), nullptr);
         }},
        {"Prefabs/Ragdolls/Shield", &ExpectRagdoll},
        {"Prefabs/Ragdolls/Mage", &ExpectRagdoll},
        {"Prefabs/Ragdolls/Bomber", &ExpectRagdoll},
        {"Prefabs/Ragdolls/Hero", &ExpectRagdoll},
        {"Prefabs/Ragdolls/Enemy", &ExpectRagdoll},
        {"Prefabs/Ragdolls/Boss", &ExpectRagdoll},
        {"Prefabs/Ragdolls/Grand Brawler", &ExpectRagdoll},
        {"Prefabs/Ragdolls/Outfits/Default", &ExpectRagdoll},
        {"Prefabs/Vfx",
         [](GameObject* go) {
             auto* vfx = go->GetComponent<VfxController>();
             ASSERT_NE(vfx, nullptr);
             // Proves just that the slots are filled; how the effects play and end is tested
             // separately below.
             for (const Prefab* slot : {vfx->hit, vfx->finishHit, vfx->smoke, vfx->water, vfx->dashEffect,
                                        vfx->groundCracker, vfx->speedUpTrail, vfx->fireBallHit})
                 EXPECT_NE(slot, nullptr);
         }},
        {"Prefabs/collectable.food",
         [](GameObject* go) {
             EXPECT_NE(go->GetComponent<CollectableFood>(), nullptr);
             auto* trigger = go->GetComponent<SphereCollider>();
             ASSERT_NE(trigger, nullptr);
             EXPECT_TRUE(trigger->isTrigger());
             EXPECT_NE(go->GetComponentInChildren<Renderer>(), nullptr);
         }},
        {"Prefabs/food.magnet",
         [](GameObject* go) {
             auto* magnet = go->GetComponent<FoodMagnet>();
             ASSERT_NE(magnet, nullptr);
             EXPECT_EQ(magnet->collider.get(), go->GetComponent<SphereCollider>());
             // The boosters test puts food 2 units from the hero and the sensor test an enemy at
             // 2.5, both within this radius.
             ExpectSensor(go, 4.0f);
         }},
        {"Prefabs/food.effect",
         [](GameObject* go) {
             auto* fx = go->GetComponent<CollectFoodEffect>();
             ASSERT_NE(fx, nullptr);
             ASSERT_NE(fx->particle.get(), nullptr);
             EXPECT_FALSE(fx->particle->isPlaying()) << "quiet until a pickup";
         }},
        {"Prefabs/food.checking",
         [](GameObject* go) {
             EXPECT_NE(go->GetComponent<FoodChecking>(), nullptr);
             ExpectSensor(go, 0.8f);
             // Centred 1 up with a radius of 0.8, the sphere spans y = 0.2 to 1.8, about the
             // height of a fighter's body.
             EXPECT_EQ(go->GetComponent<SphereCollider>()->center(), Vec3(0.0f, 1.0f, 0.0f));
         }},
        {"Prefabs/WeaponChest",
         [](GameObject* go) {
             auto* chest = go->GetComponent<WeaponChest>();
             ASSERT_NE(chest, nullptr);
             ASSERT_NE(chest->up.get(), nullptr);
             EXPECT_EQ(chest->up->gameObject()->name(), "Lid");
             EXPECT_NE(chest->effect.get(), nullptr);
             auto* box = go->GetComponent<BoxCollider>();
             ASSERT_NE(box, nullptr);
             EXPECT_FALSE(box->isTrigger());
             EXPECT_EQ(go->layer(), LayerMask::Default) << "food is not scattered onto it";
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // z = 30 is past the floor's edge at 20 and well outside the map's bounds, so the copy
        // meets nothing else.
        GameObject* go = Spawn(c.path, Vec3(0.0f, 0.0f, 30.0f));
        // Unlike an ASSERT inside a check, this one ends the whole test, and the rows after it are
        // not tried.
        ASSERT_NE(go, nullptr);
        // Runs before any frame, so it sees the copy as the template made it. This matters for the
        // hero, whose model is still null here and is put on when it starts.
        c.check(go);
        Object::Destroy(go);
        // Gives the destroyed copy a frame to leave the scene before the next one is made.
        Step();
    }
}

// Plays each effect of the registry for a little over 2.5 s and looks at what became of the copy.
// The copies are instantiated directly and not taken from a pool, so the test sees what an effect
// does when left to itself.
TEST_F(ArenaPrefabsTest, EffectsEndOnTheirOwnOrWaitForTheirPool) {
    // Destroyed means the object is gone, Idle that it is still active but has no particles left,
    // Inactive that it has been switched off, and Looping that it is still emitting.
    enum class End { Destroyed, Idle, Inactive, Looping };
    GameObject* registry = Spawn("Prefabs/Vfx");
    const VfxController* vfx = registry->GetComponent<VfxController>();
    struct Case {
        const char* name;
        const Prefab* prefab;
        End end;
    } cases[] = {
        {"hit", vfx->hit, End::Idle}, // strikes come often: pooled like the dash dust
        {"finishHit", vfx->finishHit, End::Idle},
        {"smoke", vfx->smoke, End::Destroyed},
        {"groundCracker", vfx->groundCracker, End::Destroyed},
        {"dashEffect", vfx->dashEffect, End::Idle}, // the object pool takes it back after 2 s
        {"water", vfx->water, End::Idle},           // ... and after 3 s
        {"fireBallHit", vfx->fireBallHit, End::Inactive}, // reused once inactive
        {"speedUpTrail", vfx->speedUpTrail, End::Looping},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(c.prefab, nullptr);
        // Held by Ref and not by plain pointer because some effects are destroyed during the wait;
        // a Ref then tests false, where a pointer would dangle.
        Ref<GameObject> go = Object::Instantiate(c.prefab, Vec3(0.0f, 1.0f, 0.0f), Quat(1.0f, 0.0f, 0.0f, 0.0f));
        Ref<ParticleSystem> ps = go->GetComponent<ParticleSystem>();
        ASSERT_TRUE(ps);
        Step(3);
        EXPECT_GT(ps->particleCount(), 0) << "plays when it appears";
        // Counted on top of the three frames above. An effect given a longer life than this would
        // still have particles, or still exist, and fail its row.
        StepSeconds(2.5f);
        switch (c.end) {
        case End::Destroyed: EXPECT_FALSE(go); break;
        case End::Idle:
            ASSERT_TRUE(go);
            EXPECT_TRUE(go->activeSelf());
            EXPECT_EQ(ps->particleCount(), 0);
            break;
        case End::Inactive:
            ASSERT_TRUE(go);
            EXPECT_FALSE(go->activeSelf());
            break;
        case End::Looping:
            ASSERT_TRUE(go);
            EXPECT_TRUE(ps->isEmitting());
            break;
        }
        // Copies that ended as Destroyed are already gone, so there is nothing to remove for them.
        if (go) Object::Destroy(go.get());
        Step();
    }
}

// Measures what is drawn for each prop and holds its collider against it, then repeats the probe
// that keeps food off and finally dashes a hero into one.
TEST_F(ArenaPrefabsTest, DecorationStandsOnTheFloorAndKeepsFoodOff) {
    const std::vector<const Prefab*> templates = content::EnvironmentTemplates();
    ASSERT_GE(templates.size(), 6u);
    // Compares the two lists pointer by pointer, so both the templates and their order must be the
    // same on a second call. The dash below uses the first entry.
    EXPECT_EQ(templates, content::EnvironmentTemplates()) << "a fixed order";
    const Vec3 at(3.0f, 0.0f, -2.0f);
    for (const Prefab* p : templates) {
        SCOPED_TRACE(p->path());
        GameObject* go = Object::Instantiate(p, at, Quat(1.0f, 0.0f, 0.0f, 0.0f));
        // Starts empty and grows to take in each renderer. A prop that draws nothing stays empty
        // and is stopped by the ASSERT below, before its sizes are read.
        Bounds drawn = Bounds::Empty();
        for (Renderer* r : go->GetComponentsInChildren<Renderer>()) drawn.Encapsulate(r->bounds());
        ASSERT_FALSE(drawn.isEmpty());
        EXPECT_NEAR(drawn.min().y, 0.0f, 0.02f) << "stands on the floor";
        // The wider of the two ground sides, so a long thin prop is judged by its length.
        const float footprint = std::max(drawn.size().x, drawn.size().z);
        EXPECT_GE(footprint, 0.5f);
        EXPECT_LE(footprint, 1.2f);

        auto* box = go->GetComponent<BoxCollider>();
        ASSERT_NE(box, nullptr);
        EXPECT_FALSE(box->isTrigger());
        EXPECT_EQ(go->layer(), LayerMask::Default);
        // Compared with the drawing in width, depth and centre on the ground. Height is left out
        // here; the probe below needs the box to be tall enough to be met.
        const Bounds solid = box->bounds();
        EXPECT_NEAR(solid.size().x, drawn.size().x, 0.02f);
        EXPECT_NEAR(solid.size().z, drawn.size().z, 0.02f);
        EXPECT_NEAR(solid.center().x, drawn.center().x, 0.02f);
        EXPECT_NEAR(solid.center().z, drawn.center().z, 0.02f);

        // The food scatterer's probe: a 0.3 sphere swept down from 2 units over 1.5.
        Physics::SyncTransforms();
        const int mask = LayerMask::GetMask("Default", "Player");
        RaycastHit hit;
        // The sphere's centre goes from y = 2 down to 0.5, so its lowest point ends at 0.2. The
        // floor at y = 0 is out of reach, and a hit means that a prop taller than that is in the
        // way.
        EXPECT_TRUE(Physics::SphereCast(Vec3(at.x, 2.0f, at.z), 0.3f, Vec3(0, -1, 0), hit, 1.5f, mask));
        EXPECT_EQ(hit.collider, box);
        Object::Destroy(go);
        Step();
    }

    // A dash that meets a prop is struck short there.
    Object::Instantiate(templates[0], Vec3(0.0f, 0.0f, 1.0f), Quat(1.0f, 0.0f, 0.0f, 0.0f));
    Character* hero = SpawnFighter("Prefabs/Hero", Vec3(0.0f, 0.0f, -2.0f));
    // Lets the hero start before it is told to dash.
    Step();
    hero->power = Character::MaxPower; // 5 units ahead: through the prop without it
    hero->Dash();
    StepSeconds(1.0f);
    // The hero starts at z = -2, so a free dash of 5 would carry it to about z = 3. Ending short
    // of the prop's centre at z = 1 shows that the prop stopped it.
    EXPECT_LT(hero->transform()->position().z, 1.0f) << "stopped at the prop";
    // A dash cut short must also end properly: the attack is over and the hero can move again.
    EXPECT_FALSE(hero->isAttack);
    EXPECT_TRUE(hero->canMove);
}

TEST_F(ArenaPrefabsTest, HeroCopyWearsTheOutfitAndBecomesThePlayer) {
    Character* hero = SpawnFighter("Prefabs/Hero", Vec3(0.0f, 0.0f, -2.0f));
    ASSERT_NE(hero, nullptr);
    // The first frame runs the hero's start, which puts on the model; from here it is also the
    // match's player.
    Step();
    EXPECT_EQ(config->player(), hero);
    Model* model = hero->GetModel();
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->transform()->parent(), hero->transform());
    // The outfit has its own ragdoll, separate from the plain one registered under
    // Prefabs/Ragdolls/Hero.
    EXPECT_EQ(model->Ragdoll(), Prefab::Find("Prefabs/Ragdolls/Outfits/Default")) << "its ragdoll in outfit colours";
    EXPECT_NE(hero->hitPos.get(), nullptr);
    ASSERT_NE(hero->collectFoodEffect.get(), nullptr);
    EXPECT_EQ(hero->collectFoodEffect->transform()->localPosition(), Vec3(0.0f, 2.5f, 0.3f));
    FoodChecking* sensor = SensorOf(hero);
    ASSERT_NE(sensor, nullptr);
    EXPECT_EQ(sensor->character.get(), hero);

    // The arrow lies on the ground, its width (power) along the facing; only the picture's front
    // half is drawn, so a charge of `power` reaches exactly `power` ahead of the feet.
    hero->transform()->SetRotation(Quaternion::Euler(0.0f, 90.0f, 0.0f));
    hero->UpdateArrow(3.0f);
    Transform* arrow = hero->arrow->transform();
    // The arrow's front is its local -z side. Turned into world space it should point straight up,
    // which means the picture lies flat.
    const Vec3 facing = arrow->rotation() * Vec3(0.0f, 0.0f, -1.0f);
    EXPECT_NEAR(facing.y, 1.0f, 1e-4f) << "faces the camera above";
    const Texture& picture = *hero->arrow->texture();
    // Reads the opacity on the picture's middle row at `u`, from 0 at one edge to 1 at the other.
    // Scaling by width - 1 keeps u = 1 on the last pixel: in a picture 64 wide, u = 0.75 reads
    // column 47.
    auto drawnAt = [&](float u) { return picture.GetPixel(int(u * (picture.width() - 1)), picture.height() / 2).a > 0.5f; };
    // Half the arrow's width as a world vector. Going through TransformPoint takes in the rotation
    // and scale of the arrow and its parents, which the sprite's size alone leaves out.
    const Vec3 half = arrow->TransformPoint(Vec3(hero->arrow->size().x * 0.5f, 0.0f, 0.0f)) - arrow->position();
    const Vec3 tip = arrow->position() + half;  // u = 1
    const Vec3 tail = arrow->position() - half; // u = 0
    EXPECT_TRUE(drawnAt(0.75f));
    EXPECT_FALSE(drawnAt(0.25f)) << "the back half is clear";
    // Turned 90 degrees about y the hero faces +x, so from its feet at (0, 0, -2) a power of 3
    // ends at (3, 0, -2). The whole picture is 6 long, with its clear half reaching 3 behind.
    EXPECT_NEAR(glm::distance(tip, Vec3(3.0f, 0.0f, -2.0f)), 0.0f, 0.05f) << "the tip is power ahead of the feet";
    EXPECT_NEAR(glm::distance(arrow->position(), Vec3(0.0f, 0.0f, -2.0f)), 0.0f, 0.05f) << "the drawn part starts at the feet";
    // The drawn half is the one with the higher `u`, so `u` must grow along the facing; otherwise
    // the arrow would show behind the hero.
    EXPECT_GT(glm::dot(tip - tail, hero->transform()->forward()), 0.0f);
}

TEST_F(ArenaPrefabsTest, BoostersWorkOnTheRealTemplates) {
    Character* hero = SpawnFighter("Prefabs/Hero", Vec3(2.0f, 0.0f, 1.0f));
    Step();
    // The boosters act on the match's player, so the rest means nothing unless that is this hero.
    ASSERT_EQ(config->player(), hero);

    // The magnet pulls food lying inside its reach onto the hero.
    GameObject* food = Spawn("Prefabs/collectable.food", Vec3(4.0f, 0.0f, 1.0f));
    // The food is 2 units from the hero: within the magnet's radius of 4 but beyond the 0.8 of the
    // food sensor. The hero stands still, so the pull has to bring it in.
    config->SetSuperMagnet();
    StepSeconds(1.6f); // the magnet wakes after a second, then the pull
    EXPECT_FALSE(food->activeSelf()) << "pulled in and taken";

    // The super-attack hero takes the hero's place: the old model flies off, the new one drops in.
    config->superman = Resources::LoadPrefab("Prefabs/Character Grand Brawler");
    // A plain pointer will do, as it is last read 0.25 s in, while the old hero still exists. The
    // hero itself is held by Ref because the test waits for it to be destroyed.
    Transform* oldModel = hero->GetModel()->transform();
    Ref<GameObject> oldHero = hero->gameObject();
    config->SetSuperMan();
    // Read before any frame passes: the match changes its player within the SetSuperMan call.
    Character* super = config->player();
    ASSERT_NE(super, hero);
    // The new fighter's root is in place at once; it is the model beneath it that drops in, which
    // is why the heights below are read from the model.
    EXPECT_EQ(super->transform()->position(), Vec3(2.0f, 0.0f, 1.0f)) << "lands where the hero stood";
    StepSeconds(0.25f);
    EXPECT_GT(oldModel->position().y, 2.0f) << "the old hero's model rises";
    // 0.6 s in all since the swap: the old hero has gone while the new model is still in the air.
    // The next wait brings it to 1.2 s, by when it has landed.
    StepSeconds(0.35f);
    EXPECT_FALSE(oldHero);
    EXPECT_GT(super->GetModel()->transform()->position().y, 2.0f) << "the new model is still dropping";
    StepSeconds(0.6f);
    EXPECT_NEAR(super->GetModel()->transform()->position().y, 0.0f, 1e-3f) << "landed";
}

TEST_F(ArenaPrefabsTest, EnemyKilledByDamageLeavesAGreyRagdollOfItsSize) {
    struct Case {
        const char* path;
        float scale;
    } cases[] = {{"Prefabs/Enemy", 1.0f}, {"Prefabs/Boss", 1.5f}};
    // Gives the match a player, about 8.5 units from where the enemies stand, so the damage comes
    // from the direct Hit call below.
    SpawnFighter("Prefabs/Hero", Vec3(0.0f, 0.0f, -8.0f));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        Character* enemy = SpawnFighter(c.path, Vec3(3.0f, 0.0f, 0.0f));
        ASSERT_NE(enemy, nullptr);
        // Done by hand because enemy templates do not fetch their own stats.
        enemy->Init(Stats());
        Step(2);
        // Shows that the enemy has joined the match and that none is left over from the case
        // before.
        ASSERT_EQ(config->TotalEnemy(), 1);
        enemy->Hit(Vec3(1.0f, 0.0f, 0.0f), 100.0f, false);
        EXPECT_TRUE(enemy->isDead);
        // About seven frames, just past the 0.1 s delay.
        StepSeconds(0.12f); // the body is swapped for its ragdoll 0.1 s after the kill
        EXPECT_FALSE(enemy->gameObject()->activeSelf());
        // The ragdoll is made by the dying fighter, which hands no pointer back, so it is searched
        // for. Finding exactly one depends on the previous case having destroyed its own.
        const std::vector<Ragdoll*> bodies = Object::FindObjectsOfType<Ragdoll>();
        ASSERT_EQ(bodies.size(), 1u);
        Ragdoll* body = bodies.front();
        EXPECT_EQ(body->transform()->localScale(), Vec3(c.scale));
        EXPECT_TRUE(body->mmRagdoller->isRagdoll());
        int renderers = 0;
        // Passing true takes in inactive children as well, so a hidden part cannot keep its old
        // colours unnoticed.
        for (Renderer* r : body->gameObject()->GetComponentsInChildren<Renderer>(true)) {
            ++renderers;
            for (const auto& m : r->sharedMaterials()) EXPECT_EQ(m, BattleSettings::Gray());
        }
        // Without this the loop above would also pass on a body with no renderers.
        EXPECT_GT(renderers, 5);
        Object::Destroy(body->gameObject());
        Object::Destroy(enemy->gameObject());
        // Killing the last enemy can end the match, so the flag is cleared for the next case to
        // start in an open one.
        config->checkWin = false;
        Step();
    }
}

TEST_F(ArenaPrefabsTest, AStruckFighterFlashesForATenthOfASecondAndOnlyIt) {
    // Flash weight of every active mesh part, lowest and highest.
    auto weights = [](Character* c) {
        // Start values outside the range of a weight, so the first part replaces both. With no
        // parts they would come back as they are and `lo` would pass for a strong flash, hence the
        // check on the number of parts below.
        float lo = 1e9f, hi = -1.0f;
        for (MeshRenderer* r : c->gameObject()->GetComponentsInChildren<MeshRenderer>()) {
            lo = std::min(lo, r->flash().a);
            hi = std::max(hi, r->flash().a);
        }
        return std::pair(lo, hi);
    };
    for (const char* path : {"Prefabs/Enemy", "Prefabs/Enemy Shield", "Prefabs/Hero"}) {
        SCOPED_TRACE(path);
        Character* struck = SpawnFighter(path, Vec3(3.0f, 0.0f, 0.0f));
        // A bystander 6 units away. Its parts must stay unlit, which would fail if the flash were
        // set on something fighters share, such as a material.
        Character* other = SpawnFighter("Prefabs/Boss", Vec3(-3.0f, 0.0f, 0.0f));
        ASSERT_NE(struck, nullptr);
        struck->Init(Stats());
        struck->InitHealth();
        Step(2);
        ASSERT_NE(struck->hitFlash.get(), nullptr);
        ASSERT_GT(struck->gameObject()->GetComponentsInChildren<MeshRenderer>().size(), 5u) << "its model is drawn";
        // The highest weight being 0 means that no part is lit before the hit.
        EXPECT_EQ(weights(struck).second, 0.0f);

        // Takes 1 of the 10 health, so the fighter lives and the flash is seen on it and not on a
        // ragdoll.
        struck->Hit(Vec3(1.0f, 0.0f, 0.0f), 1.0f, true);
        ASSERT_FALSE(struck->isDead);
        EXPECT_GT(weights(struck).first, 0.5f) << "every part flashes at the hit";
        EXPECT_EQ(weights(other).second, 0.0f) << "only the struck fighter";
        Step(3); // real time: the hit-stop does not hold the flash
        EXPECT_GT(weights(struck).first, 0.0f);
        // Three frames are 0.05 s, half of the flash. Lying between 0 and full weight shows that
        // it fades instead of staying full and then going out.
        EXPECT_LT(weights(struck).second, HitFlash::kColor.a);
        // Makes seven frames since the hit, about 0.117 s, just past the flash's end.
        Step(4);
        EXPECT_EQ(weights(struck).second, 0.0f) << "back to its own colours after " << HitFlash::kSeconds << " s";

        // Damage that takes nothing does not flash.
        struck->Hit(0.0f);
        EXPECT_EQ(weights(struck).second, 0.0f);
        Object::Destroy(struck->gameObject());
        Object::Destroy(other->gameObject());
        config->checkWin = false;
        Step();
    }
}

// A hero and an enemy walk over the same food. Both make it disappear, but the stock, the change
// event and the sparkle must follow for the hero alone, with or without a counter in the scene.
TEST_F(ArenaPrefabsTest, WalkingIntoFoodTakesItAndOnlyTheHeroFillsTheStock) {
    struct Case {
        const char* fighter;
        bool doubleFood;
        bool wallet; // a food counter in the scene, or only the saved stock
        int gained;
    } cases[] = {
        {"Prefabs/Hero", false, true, 1},
        {"Prefabs/Hero", true, true, 2},
        {"Prefabs/Hero", true, false, 2},
        {"Prefabs/Enemy", false, true, 0},
        {"Prefabs/Enemy", true, false, 0},
    };
    int changes = 0;
    // Subscribed once for the whole table, with the counter declared outside the loop so that it
    // outlives each case. The handler stays on until TearDown clears the events.
    Nimbrel::Events::FoodChanged.Subscribe([&changes] { ++changes; });
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.fighter) + (c.doubleFood ? " double" : "") + (c.wallet ? "" : " no wallet"));
        // Saved before the wallet is made, so the stock of 5 is there however early the wallet
        // reads it. A plain pickup should then leave 6, a double one 7 and an enemy's 5.
        Prefs::SetInt(FoodHolder::FoodKey, 5);
        Ref<FoodHolder> wallet = c.wallet ? GameObject::Create("Food Counter")->AddComponent<FoodHolder>() : nullptr;
        config->isDoubleFood = c.doubleFood;
        Character* fighter = SpawnFighter(c.fighter, Vec3(0.0f, 0.0f, -3.0f));
        GameObject* food = Spawn("Prefabs/collectable.food", Vec3(0.0f, 0.0f, 0.0f));
        Step();
        // Drops changes announced while the scene was being set up, so that the pickup alone is
        // counted.
        changes = 0;
        // Stops 1.5 units short of the food, to show that it is taken on contact and not merely
        // for being in the scene.
        Walk(fighter, Vec3(0.0f, 0.0f, -1.5f), 0.5f);
        EXPECT_TRUE(food->activeSelf()) << "not reached yet";
        // Passes over the food at z = 0 and ends beyond it.
        Walk(fighter, Vec3(0.0f, 0.0f, 0.5f), 0.5f);
        EXPECT_FALSE(food->activeSelf());
        EXPECT_EQ(Prefs::GetInt(FoodHolder::FoodKey, 0), 5 + c.gained);
        if (wallet) {
            EXPECT_EQ(wallet->Food(), 5 + c.gained);
        }
        // Double food must be announced once with both portions in it, not as two pickups.
        EXPECT_EQ(changes, c.gained > 0 ? 1 : 0) << "one pickup, one change";
        EXPECT_EQ(fighter->collectFoodEffect->particle->isPlaying(), c.gained > 0);
        Object::Destroy(fighter->gameObject());
        Object::Destroy(food);
        if (wallet) Object::Destroy(wallet->gameObject());
        Step();
    }
}

// The sensors are triggers carried by the hero, as is the strike capsule. An enemy is placed where
// a sensor overlaps it but the capsule does not, and must come away unhurt.
TEST_F(ArenaPrefabsTest, PickupSensorsNeverStrikeForTheirFighter) {
    struct Case {
        bool magnet;
        float gap; // enemy's distance: inside the sensor's reach, outside the strike capsule's
    } cases[] = {{false, 1.1f}, {true, 2.5f}};
    // At 1.1 the food sensor meets the enemy's solid capsule (0.8 + 0.4 = 1.2), while the two
    // trigger capsules fall short of each other (0.5 + 0.5 = 1.0). At 2.5 the magnet's radius of 4
    // covers the enemy with room to spare.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.magnet ? "magnet" : "food sensor");
        Character* hero = SpawnFighter("Prefabs/Hero", Vec3(0.0f));
        Step();
        hero->Init(Stats());
        hero->InitHealth();
        // Made as a child of the hero, whose root carries the rigidbody, so its overlaps are the
        // kind that could be mistaken for the hero's own.
        if (c.magnet) Object::Instantiate(Resources::LoadPrefab(FoodMagnet::PrefabPath), hero->transform());
        StepSeconds(1.1f); // the magnet wakes after a second
        hero->isAttack = true; // mid-dash: only the strike capsule may hit
        // Spawned after the attack flag is set, so that the overlap begins while the hero counts
        // as attacking.
        Character* enemy = SpawnFighter("Prefabs/Enemy", Vec3(c.gap, 0.0f, 0.0f));
        enemy->Init(Stats());
        Step(3);
        EXPECT_TRUE(hero->attacked.empty());
        EXPECT_EQ(enemy->currentHeal, 10.0f);
        Object::Destroy(hero->gameObject());
        Object::Destroy(enemy->gameObject());
        // The enemy is destroyed without being killed, so the match's list is emptied by hand and
        // keeps no entry for the next case.
        config->allEnemy.clear();
        Step();
    }
}

// Sends an enemy and then the hero up to a fresh chest, and freezes scaled time once they have
// arrived. The chest must stay shut for the first and open fully for the second.
TEST_F(ArenaPrefabsTest, OnlyTheHeroOpensTheChestAndTheLidSwingsWhilePaused) {
    struct Case {
        const char* fighter;
        bool opens;
    } cases[] = {{"Prefabs/Enemy", false}, {"Prefabs/Hero", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fighter);
        GameObject* go = Spawn("Prefabs/WeaponChest", Vec3(0.0f));
        auto* chest = go->GetComponent<WeaponChest>();
        Character* fighter = SpawnFighter(c.fighter, Vec3(0.0f, 0.0f, -3.0f));
        Step();
        // Ends 1 unit short of the chest's centre, which for the hero has to be close enough to
        // open it.
        Walk(fighter, Vec3(0.0f, 0.0f, -1.0f), 0.5f);
        // Paused as the treasure offer would leave it: the lid still opens in unscaled time.
        Time::SetTimeScale(0.0f);
        StepSeconds(0.3f);
        Time::SetTimeScale(1.0f);
        // An opened chest turns its collider off, so it no longer stands in the way; one left shut
        // keeps it on.
        EXPECT_EQ(go->GetComponent<BoxCollider>()->enabled(), !c.opens);
        EXPECT_EQ(chest->effect->isPlaying(), c.opens);
        // Degrees between the lid and its wide-open pose, and between it and shut.
        const Quat lid = chest->up->transform()->localRotation();
        // Multiplying by the inverse of the open pose leaves the turn still missing, which is 0
        // degrees when the lid is wide open. The shut pose is no rotation at all, so the lid's own
        // angle is its distance from shut.
        const float fromOpen = glm::degrees(glm::angle(lid * glm::inverse(Quaternion::Euler(WeaponChest::kOpenLid))));
        const float fromShut = glm::degrees(glm::angle(lid));
        // The lid has to be within half a degree of the pose its case expects, so one caught
        // halfway fails in both cases.
        EXPECT_LT(c.opens ? fromOpen : fromShut, 0.5f);
        Object::Destroy(fighter->gameObject());
        Object::Destroy(go);
        Step();
    }
}

} // namespace
