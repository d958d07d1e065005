// The cage (rescue, win hold, bad data), the companion pet (following, lunges), the rescue offer
// and the new-pet badge.
#include "collection/Jail.h"
#include "collection/NotificationPet.h"
#include "collection/Pet.h"
#include "collection/PetModel.h"
#include "collection/RescuePetPanel.h"
#include "battle/fighters/Character.h"
#include "battle/match/GameConfig.h"
#include "battle/levels/MapController.h"
#include "persistence/DataController.h"
#include "tests/collection/CollectionFixture.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Transform.h"
#include "engine/platform/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

using namespace engine;

namespace {
/// The fighter's contact call, reachable from the test.
class TouchingHero : public Character {
public:
    using Character::OnTriggerEnter;
};

// A bare match for each test: the map and the config on one object, without the level scene, and a
// count of the wins announced. The tests add the cages, fighters and pets they need.
class RescueTest : public collectiontest::CollectionTest {
protected:
    void SetUp() override {
        CollectionTest::SetUp();
        GameObject* match = GameObject::Create("Match");
        map = match->AddComponent<MapController>();
        config = match->AddComponent<GameConfig>();
        // OnWin is static and outlives the match object, so the listener is added here and must be
        // taken off by hand.
        GameConfig::OnWin.AddListener(onWin);
    }
    void TearDown() override {
        // The callback holds this fixture's pointer. Left on the event, a win in a later test
        // would call into a destroyed fixture.
        GameConfig::OnWin.RemoveListener(onWin);
        CollectionTest::TearDown();
    }
    Character* Enemy(const Vec3& at, float health) {
        GameObject* go = GameObject::Create("Enemy");
        go->transform()->SetPosition(at);
        auto* c = go->AddComponent<Character>();
        c->isEnemy = true;
        // Full health at the start, so a bite can be read as the maximum less the damage.
        c->maxHeal = c->currentHeal = health;
        return c;
    }
    // The order is part of the setup: the pet's name is saved before the prefab is made, because
    // the model is chosen from it at start. The hero is handed over next, and only then does
    // OnPlay begin the match for the pet. The result is not always ready to follow: with a name
    // that is not an owned species, isInit stays false.
    Pet* MakePet(const char* animal, Transform* hero) {
        DataController::SetCurrentPet(animal);
        Pet* pet = Object::Instantiate(Prefab::Find("Prefabs/Pet"))->GetComponent<Pet>();
        Step(); // the saved pet's model appears at start
        pet->SetupPlayer(hero);
        GameConfig::OnPlay.Invoke();
        return pet;
    }
    int wins = 0;
    // Kept as a member because adding and removing the listener must name the same callback
    // object.
    Event<>::Callback onWin{[this] { ++wins; }};
    MapController* map = nullptr;
    GameConfig* config = nullptr;
};
} // namespace

TEST_F(RescueTest, BreakingTheCageFreesTheAnimalAtOnceAndReleasesTheWin) {
    DataController::SetCurrentLevel(0);
    Jail* jail = Jail::SpawnForCurrentLevel(Vec3(2, 0, 2), Quaternion::Euler(0, 180, 0));
    ASSERT_NE(jail, nullptr);
    EXPECT_EQ(jail->data, A("tiger"));
    EXPECT_EQ(config->jail.get(), jail) << "registered as the match's cage";
    EXPECT_EQ(jail->parent->childCount(), 1) << "the tiger stands inside";
    Step();
    // No enemy stands in this match, so the cage alone holds the win back; without a cage the same
    // check wins at once, as the test for a level with no species shows.
    config->CheckWin();
    EXPECT_EQ(wins, 0) << "a cage holds the win";
    jail->Break();
    EXPECT_TRUE(A("tiger")->IsUnlock()) << "written in the same step";
    EXPECT_TRUE(NotificationPet::NewPet());
    EXPECT_TRUE(DataController::NewPetMerge());
    EXPECT_EQ(config->jail.get(), nullptr);
    EXPECT_EQ(wins, 1);
    EXPECT_FALSE(jail->gameObject()->activeSelf());
    // The cage object has just been switched off, so an animal still parented under it would
    // vanish too. Its holder has to be detached to stay visible.
    EXPECT_EQ(jail->parent->parent(), nullptr) << "the tiger stays standing where the cage was";
    jail->Break();
    config->CheckWin();
    EXPECT_EQ(wins, 1) << "a second break or win check pays nothing more";
    StepSeconds(3.5f);
    EXPECT_FALSE(jail->jailBreak) << "the pieces go after 3 s";
}

// Calls the contact handler directly instead of moving bodies together, so who touches and whether
// they dash are the only things that vary.
TEST_F(RescueTest, OnlyTheHerosDashBreaksTheCage) {
    DataController::SetCurrentLevel(0);
    Jail* jail = Jail::SpawnForCurrentLevel(Vec3(0, 0, 3), Quat(1, 0, 0, 0));
    ASSERT_NE(jail, nullptr);
    Collider* cage = jail->GetComponent<Collider>();
    auto* hero = GameObject::Create("Hero")->AddComponent<TouchingHero>();
    auto* enemy = GameObject::Create("Enemy")->AddComponent<TouchingHero>();
    enemy->isEnemy = true;
    struct Case {
        const char* what;
        TouchingHero* who;
        bool dashing;
        bool breaks;
    } cases[] = {{"the hero walking into it", hero, false, false},
                 {"a dashing enemy", enemy, true, false},
                 {"the hero's dash", hero, true, true}};
    // The breaking case must stay last: the cage breaks once, and the two cases before it need it
    // whole.
    for (const Case& c : cases) {
        c.who->isAttack = c.dashing;
        c.who->OnTriggerEnter(cage);
        EXPECT_EQ(jail->isBroken(), c.breaks) << c.what;
        EXPECT_EQ(A("tiger")->IsUnlock(), c.breaks) << c.what;
    }
    EXPECT_EQ(config->jail.get(), nullptr);
}

TEST_F(RescueTest, ACageNamingNoSpeciesIsNotSpawnedAndTheLevelStaysWinnable) {
    DataController::SetCurrentLevel(2); // "None"
    EXPECT_EQ(Jail::SpawnForCurrentLevel(Vec3(0), Quat(1, 0, 0, 0)), nullptr);
    EXPECT_TRUE(Logged("names no species"));
    // A cage placed by hand on such a level unregisters itself the same way.
    GameObject* go = Object::Instantiate(Prefab::Find(Jail::kPrefabPath));
    EXPECT_EQ(config->jail.get(), nullptr);
    EXPECT_FALSE(go->activeSelf());
    config->CheckWin();
    EXPECT_EQ(wins, 1);
}

TEST_F(RescueTest, UnlockFalseMarksTheAnimalMissingForTheLab) {
    DataController::SetCurrentLevel(1);
    Jail* jail = Jail::SpawnForCurrentLevel(Vec3(0), Quat(1, 0, 0, 0));
    ASSERT_NE(jail, nullptr);
    // False stands for an animal not won: it is recorded as missing, not owned, and no new pet is
    // announced.
    jail->Unlock(false);
    EXPECT_TRUE(A("peacock")->IsMissing());
    EXPECT_FALSE(A("peacock")->IsUnlock());
    EXPECT_FALSE(NotificationPet::NewPet());
}

TEST_F(RescueTest, ThePetStandsTurnsAndChasesWithinItsTopSpeed) {
    Own({"tiger"});
    Transform* hero = GameObject::Create("Hero")->transform();
    // Turned away from the pet's own starting rotation; with equal facings the turning check below
    // would pass for a pet that never turned.
    hero->SetRotation(Quaternion::Euler(0, 90, 0));
    Pet* pet = MakePet("tiger", hero);
    ASSERT_TRUE(pet->isInit);
    EXPECT_EQ(Pet::instance.get(), pet);
    struct Case {
        const char* what;
        float distance;
    } cases[] = {{"stands between 2 and 3", 2.5f}, {"turns to the hero's facing under 2", 1.5f}, {"chases beyond 3", 8.0f}};
    for (const Case& c : cases) {
        pet->transform()->SetPositionAndRotation(Vec3(0, 0, -c.distance), Quat(1, 0, 0, 0));
        const Vec3 before = pet->transform()->position();
        Step(30);
        const float moved = glm::length(pet->transform()->position() - before);
        if (c.distance < Pet::kStandFar) {
            // Exact, not near: inside the standing distance the pet may turn but must not drift at
            // all.
            EXPECT_FLOAT_EQ(moved, 0.0f) << c.what;
        } else {
            EXPECT_GT(moved, 0.1f) << c.what;
            // Thirty steps count as half a second, so a top speed of 3 allows 1.5 units. From 8
            // away that still leaves 6.5, beyond the standing distance, so the pet chases for the
            // whole time.
            EXPECT_LE(moved, Pet::kStandFar * 0.5f + 1e-3f) << c.what << ": at most 3 units per second";
        }
        if (c.distance < Pet::kStandNear) {
            // A dot product above 0.9 means within about 26 degrees of the hero's facing.
            EXPECT_GT(glm::dot(pet->transform()->forward(), hero->forward()), 0.9f) << c.what;
        }
    }
}

TEST_F(RescueTest, ALungeBitesForTheAnimalsAttackAndEndsInsideTheArena) {
    Own({"lion"});
    Transform* hero = GameObject::Create("Hero")->transform();
    Pet* pet = MakePet("lion", hero);
    pet->transform()->SetPosition(Vec3(0, 0, -2));
    // The lunges differ in length, 3 units to this enemy and about 4.2 to the other, yet both
    // bites must have landed by the same check.
    Character* near = Enemy(Vec3(0, 0, 1), 100.0f);
    Character* far = Enemy(Vec3(3, 0, 1), 100.0f);
    pet->Attack(near);
    pet->Attack(far); // one dash, two enemies: two lunges together
    EXPECT_EQ(pet->lungeCount(), 2);
    Step(10);
    EXPECT_EQ(near->currentHeal, 100.0f) << "the bite lands when the lunge arrives";
    StepSeconds(0.2f);
    // Each enemy loses the attack value exactly once, so two lunges sharing one pet must not bite
    // the same target twice.
    EXPECT_FLOAT_EQ(near->currentHeal, 100.0f - A("lion")->attack);
    EXPECT_FLOAT_EQ(far->currentHeal, 100.0f - A("lion")->attack);
    StepSeconds(0.3f);
    EXPECT_FALSE(pet->isAttack) << "following again";

    // A target beyond the edge: the lunge stops at the edge at once and still bites.
    Character* overboard = Enemy(Vec3(14, 0, 0), 100.0f);
    pet->transform()->SetPosition(Vec3(8.5f, 0, 0));
    pet->Attack(overboard);
    // Four steps are fewer than the ten after which the first lunge had not yet bitten, so this
    // bite can only come from stopping early at the edge.
    Step(4);
    EXPECT_FLOAT_EQ(overboard->currentHeal, 100.0f - A("lion")->attack);
    EXPECT_LT(pet->transform()->position().x, 11.0f);
}

TEST_F(RescueTest, ATargetDestroyedMidLungeTakesNothingAndBreaksNothing) {
    Own({"cat"});
    Transform* hero = GameObject::Create("Hero")->transform();
    Pet* pet = MakePet("cat", hero);
    Character* gone = Enemy(Vec3(0, 0, 3), 100.0f);
    pet->Attack(gone);
    // Few enough steps for the lunge to be still under way when its target goes.
    Step(5);
    Object::Destroy(gone->gameObject());
    StepSeconds(0.5f);
    // The lunge must end even without its target; if it stayed counted, the pet would never return
    // to following.
    EXPECT_EQ(pet->lungeCount(), 0);
    EXPECT_FALSE(pet->isAttack);
}

TEST_F(RescueTest, ASavedPetNamingNoOwnedSpeciesShowsNoPetAndBitesNothing) {
    Transform* hero = GameObject::Create("Hero")->transform();
    for (const char* saved : {"elephant", "dragon"}) { // not owned; no species at all
        Pet* none = MakePet(saved, hero);
        // The log has to quote the saved name, so bad data can be traced to its value.
        EXPECT_TRUE(Logged(std::string("\"") + saved + "\"")) << saved;
        EXPECT_FALSE(none->petModel) << saved;
        // Removed before the next pet is made, so only one is left to answer the events sent
        // below.
        Object::Destroy(none->gameObject());
        Step();
    }
    Pet* pet = MakePet("dragon", hero);
    EXPECT_FALSE(pet->petModel);
    EXPECT_FALSE(pet->isInit);
    Character* e = Enemy(Vec3(0, 0, 2), 10.0f);
    pet->Attack(e);
    // Longer than a lunge needs, so unchanged health means no bite and not a late one.
    StepSeconds(0.5f);
    EXPECT_EQ(e->currentHeal, 10.0f);
    // Choosing an owned animal later shows it, and the next match uses it.
    Own({"dog"});
    // Choosing shows the model and saves the name straight away, but the pet joins in only at the
    // next OnPlay, which is why isInit is checked after that.
    Pet::ChangePet.Invoke(A("dog"));
    EXPECT_TRUE(pet->petModel);
    EXPECT_EQ(DataController::CurrentPet(), "dog");
    GameConfig::OnPlay.Invoke();
    EXPECT_TRUE(pet->isInit);
}

TEST_F(RescueTest, TheRescueOfferAnswersThroughItsCallback) {
    RescuePetPanel* panel = Object::Instantiate(Prefab::Find("Prefabs/Rescue Pet Panel"))->GetComponent<RescuePetPanel>();
    std::vector<bool> answers;
    // The answers are collected in order, so an extra or repeated call would show as well as a
    // wrong value.
    panel->Show([&](bool b) { answers.push_back(b); }, A("owl"));
    Step(2);
    EXPECT_TRUE(panel->gameObject()->activeSelf());
    EXPECT_EQ(panel->image->sprite(), A("owl")->Sprite());
    panel->ignore->onClick.Invoke();
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_TRUE(panel->gameObject()->activeSelf()) << "ignore leaves closing to the caller";
    panel->claim->onClick.Invoke();
    // Claiming goes through the presenter, which is shown once, and the wait leaves time for the
    // answer and for the panel to close itself.
    StepSeconds(1.5f);
    EXPECT_EQ(answers, (std::vector<bool>{false, true}));
    EXPECT_EQ(presenter.shown, 1);
    EXPECT_FALSE(panel->gameObject()->activeSelf());
}

TEST_F(RescueTest, TheBadgeShowsWhileANewPetWaitsAndItsButtonClearsIt) {
    GameObject* go = GameObject::Create("Button");
    GameObject* dot = GameObject::Create("Dot");
    dot->SetActive(false);
    // Switched off before the badge is added, so that it first wakes at the SetActive(true) below,
    // when its dot and the saved flag are already in place.
    go->SetActive(false);
    auto* badge = go->AddComponent<NotificationPet>();
    badge->all.emplace_back(dot);
    NotificationPet::SetNewPet(true);
    go->SetActive(true);
    EXPECT_TRUE(dot->activeSelf());
    badge->Hide();
    EXPECT_FALSE(dot->activeSelf());
    EXPECT_FALSE(NotificationPet::NewPet());
    // The default of -1 tells a stored 0 from a key that was never written or was deleted.
    EXPECT_EQ(Prefs::GetInt(NotificationPet::NewPetKey, -1), 0);
}
