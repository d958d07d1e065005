// Food pieces, the magnet booster and the food wallet.
#include "battle/pickups/CollectableFood.h"
#include "battle/pickups/FoodMagnet.h"
#include "foundation/Events.h"
#include "island/FoodHolder.h"
#include "tests/testkit/TestApp.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/platform/Prefs.h"

using namespace engine;

namespace {
// Exercises food pieces, the magnet that pulls them and the wallet that counts them. A FoodMagnet
// that touches a piece switches on its isMagnet, as calling Magnet() does directly; the piece then
// moves along an arc to the shared static target until lerpFactor reaches 1. The wallet stands
// apart: SetFood stores the number in Prefs and raises FoodChanged. The fixture adds the clearing
// of event subscribers after each test.
class FoodTest : public testkit::TestApp {
protected:
    void TearDown() override {
        // The wallet test subscribes a lambda that holds a reference to a local counter. It must
        // be gone before another test raises FoodChanged.
        Nimbrel::Events::ClearAll();
        TestApp::TearDown();
    }
};
} // namespace

TEST_F(FoodTest, MagnetisedFoodSwingsOntoTheHero) {
    Transform* hero = GameObject::Create("Hero")->transform();
    hero->SetPosition({0, 1, -3});
    CollectableFood::target = hero;
    auto* food = GameObject::Create("Food")->AddComponent<CollectableFood>();
    food->transform()->SetPosition({6, 0.25f, 5});
    Step(10);
    EXPECT_EQ(food->transform()->position(), Vec3(6, 0.25f, 5)) << "no pull before the magnet";
    food->Magnet();
    // Measured at the food's own height, so only ground distance counts: 6 across and 8 along make
    // 10 at the start.
    float before = glm::length(food->transform()->position() - Vec3(0, 0.25f, -3));
    Step(60);
    float mid = glm::length(food->transform()->position() - Vec3(0, 0.25f, -3));
    EXPECT_LT(mid, before);
    Step(240);
    Vec3 p = food->transform()->position();
    // The arc turns about the world origin, so only the ground position is the hero's.
    EXPECT_LT(glm::length(Vec2(p.x, p.z) - Vec2(0, -3)), 0.05f);
    EXPECT_GE(food->lerpFactor, 1.0f);
}

// Halfway between lengths 4 and 2 the length is 3 at 45 degrees, so x and z are both about 2.12. A
// straight blend would give (2, 0, 1), only 2.24 long. Factors above 1 stop at the end vector.
TEST_F(FoodTest, SlerpTurnsTheDirectionAndBlendsTheLength) {
    Vec3 a(4, 0, 0), b(0, 0, 2);
    Vec3 half = CollectableFood::Slerp(a, b, 0.5f);
    EXPECT_NEAR(glm::length(half), 3.0f, 1e-4f);
    EXPECT_NEAR(half.x, half.z, 1e-4f) << "halfway round";
    EXPECT_EQ(CollectableFood::Slerp(a, b, 2.0f), b);
}

// The food lies 2 units off, inside the 4-unit sphere from the first frame. The magnet therefore
// has to catch food already within reach when it wakes, between 0.8 and 1.2 s, not just food that
// enters later.
TEST_F(FoodTest, MagnetWakesAfterASecondAndPullsFoodItTouches) {
    PhysicsWorld::Install();
    GameObject* magnetGo = GameObject::Create("Magnet");
    auto* sphere = magnetGo->AddComponent<SphereCollider>();
    sphere->SetIsTrigger(true);
    sphere->SetRadius(4.0f);
    magnetGo->AddComponent<Rigidbody>()->SetIsKinematic(true); // it rides on the hero's body
    magnetGo->AddComponent<FoodMagnet>();
    GameObject* foodGo = GameObject::Create("Food");
    foodGo->transform()->SetPosition({2, 0, 0});
    auto* foodCollider = foodGo->AddComponent<SphereCollider>();
    foodCollider->SetIsTrigger(true);
    auto* food = foodGo->AddComponent<CollectableFood>();
    StepSeconds(0.8f);
    EXPECT_FALSE(food->isMagnet) << "the magnet is off for its first second";
    StepSeconds(0.4f);
    EXPECT_TRUE(food->isMagnet);
}

TEST_F(FoodTest, WalletStoresRaisesAndShows) {
    int changed = 0;
    Nimbrel::Events::FoodChanged.Subscribe(Delegate<void()>([&] { ++changed; }));
    auto* holder = GameObject::Create("Food")->AddComponent<FoodHolder>();
    EXPECT_EQ(holder->Food(), 0);
    holder->SetFood(7);
    EXPECT_EQ(Prefs::GetInt(FoodHolder::FoodKey), 7);
    EXPECT_EQ(changed, 1);
    holder->SetFood(-3); // never clamped: spenders check first
    EXPECT_EQ(holder->Food(), -3);
}
