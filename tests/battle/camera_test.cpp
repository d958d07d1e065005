// Arena camera, edge indicators and the anti-tunnelling step check.
#include "battle/camera/CameraFollow.h"
#include "island/FollowCharacterCamera.h"
#include "foundation/IndicatorManager.h"
#include "foundation/PreventPassingThrough3D.h"
#include "engine/core/GameObject.h"
#include "engine/core/Quaternion.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/kit/CameraRig.h"
#include "engine/kit/CameraTargetGroup.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiBuilder.h"
#include "engine/ui/UiSystem.h"
#include "tests/testkit/TestApp.h"

using namespace engine;

namespace {

// Compares the distance between the points, not each coordinate, and prints both on failure. The
// default tolerance is a thousandth of a unit.
void ExpectNear(const Vec3& a, const Vec3& b, float eps = 1e-3f) {
    EXPECT_LT(glm::length(a - b), eps) << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", "
                                       << b.y << ", " << b.z << ")";
}

/// A hero, an undamped rig framing it and the arena camera on top.
class CameraTest : public testkit::TestApp {
protected:
    void SetUp() override {
        TestApp::SetUp();
        // A fixed portrait size keeps the projection the same on each machine.
        Screen::SetHeadlessSize(1080, 1920);
        hero = GameObject::Create("Hero")->transform();
        hero->SetPosition({3, 0, 2});
        group = GameObject::Create("Group")->AddComponent<CameraTargetGroup>();
        camera = GameObject::Create("Camera")->AddComponent<Camera>();
        rig = GameObject::Create("Rig")->AddComponent<CameraRig>();
        rig->SetOutputCamera(camera);
        // Without damping the rig reaches its goal in a single step, so tests can compare
        // positions right after Step().
        rig->SetDamping(Vec3(0.0f));
        GameObject* go = GameObject::Create("CameraFollow");
        // Inactive while the two references are filled in, so whatever the component does on
        // activation finds them set.
        go->SetActive(false);
        follow = go->AddComponent<CameraFollow>();
        follow->targetGroup = group;
        follow->virtualCamera = rig;
        go->SetActive(true);
        follow->Init(hero);
    }
    void TearDown() override {
        TestApp::TearDown();
        // UI and input are process-wide systems, so they are taken down here and do not stay
        // installed for the next test. UiSystem is put in by the derived indicator fixture.
        UiSystem::Uninstall();
        Input::Uninstall();
    }

    Transform* hero = nullptr;
    CameraTargetGroup* group = nullptr;
    Camera* camera = nullptr;
    CameraRig* rig = nullptr;
    CameraFollow* follow = nullptr;
};

TEST_F(CameraTest, FollowsFromFiftyDegreesAndGivesTheUiItsViewProjection) {
    Step();
    EXPECT_EQ(CameraFollow::Manager.get(), follow);
    ExpectNear(camera->transform()->position(), hero->position() + follow->from);
    // The forward vector's y is minus the sine of the downward pitch. At 50 degrees it is about
    // -0.766, and the arcsine of 0.766 gives the 50 back.
    EXPECT_NEAR(glm::degrees(std::asin(-camera->transform()->forward().y)), CameraFollow::kPitch, 0.01f);
    Vec3 toHero = glm::normalize(hero->position() - camera->transform()->position());
    ExpectNear(camera->transform()->forward(), toHero); // the offset lies along the view
    hero->SetPosition({-4, 0, 7});
    // One step is enough for the full move because the rig is undamped.
    Step();
    ExpectNear(camera->transform()->position(), hero->position() + follow->from);
    Mat4 vp;
    ASSERT_TRUE(UiSystem::GetWorldViewProjection(vp));
    // Exact equality on purpose: a matrix from an earlier frame or worked out separately would
    // shift the UI against the world.
    EXPECT_EQ(vp, camera->viewProjectionMatrix());
}

TEST_F(CameraTest, ZoomFollowsTheRatioAndEasesBackOverTheGivenTime) {
    // `t` is the expected share of the way from `from` to `to`. The ratio is held to 0..1, so 3
    // acts as 1 and -1 as 0.
    struct Case {
        float ratio, t;
    } cases[] = {{0.0f, 0.0f}, {0.5f, 0.5f}, {1.0f, 1.0f}, {3.0f, 1.0f}, {-1.0f, 0.0f}};
    for (const Case& c : cases) {
        follow->Zoom(c.ratio);
        ExpectNear(rig->followOffset(), follow->from + (follow->to - follow->from) * c.t);
    }
    follow->Zoom(1.0f);
    follow->DoZoomToDefault(0.3f);
    EXPECT_TRUE(follow->isZooming);
    // Half of the 0.3 s return. The wide band below checks that it is under way without fixing the
    // easing curve.
    StepSeconds(0.15f);
    // The share of the zoom still left: 1 at full zoom, 0 at rest.
    float back = glm::length(rig->followOffset() - follow->from) / glm::length(follow->to - follow->from);
    EXPECT_GT(back, 0.2f);
    EXPECT_LT(back, 0.8f);
    // 0.35 s in all, just past the end of the return.
    StepSeconds(0.2f);
    ExpectNear(rig->followOffset(), follow->from);
    EXPECT_FALSE(follow->isZooming);

    // A new charge during the return cancels it.
    follow->Zoom(1.0f);
    follow->DoZoomToDefault(0.3f);
    Step(3);
    follow->Zoom(0.5f);
    EXPECT_FALSE(follow->isZooming);
    // Longer than the cancelled return would have lasted, so a return still running would have
    // pulled the offset away from the midpoint.
    StepSeconds(0.5f);
    ExpectNear(rig->followOffset(), (follow->from + follow->to) * 0.5f);
}

TEST_F(CameraTest, ShakeFadesLinearlyToRest) {
    Step();
    follow->Shake(1.0f);
    float moved = 0.0f;
    // Thirty frames are half a second, after which a linear fade from 1 stands at 0.5. The largest
    // shift is kept because a single frame's shake may be close to zero.
    for (int f = 0; f < 30; ++f) {
        Step();
        // rigPosition() leaves the shake out, so the distance from it to the camera is the shake
        // itself.
        moved = std::max(moved, glm::length(camera->transform()->position() - rig->rigPosition()));
    }
    EXPECT_GT(moved, 0.01f);
    EXPECT_NEAR(rig->amplitudeGain(), 0.5f, 0.02f);
    StepSeconds(0.6f);
    // Exactly zero, as the smallest remaining gain would keep the camera trembling.
    EXPECT_EQ(rig->amplitudeGain(), 0.0f);
    // One more frame places the camera with the gain at rest.
    Step();
    EXPECT_EQ(camera->transform()->position(), rig->rigPosition());
    ExpectNear(rig->rigPosition(), hero->position() + follow->from);
}

TEST_F(CameraTest, InitFramesTheHeroAloneAndAddTempFramesAnotherForAWhile) {
    Transform* chest = GameObject::Create("Chest")->transform();
    // The hero stands at x 3 and the chest at x 11 with the same z, so the middle of the two is x
    // 7.
    chest->SetPosition({11, 0, 2});
    follow->AddTemp(chest, 0.5f);
    StepSeconds(0.1f);
    ExpectNear(rig->rigPosition(), Vec3(7, 0, 2) + follow->from); // both, weighted alike
    // 0.6 s have now passed, more than the 0.5 s asked for, and the chest must have left the group
    // by itself.
    StepSeconds(0.5f);
    EXPECT_EQ(group->FindMember(chest), -1);
    ExpectNear(rig->rigPosition(), hero->position() + follow->from);

    Transform* other = GameObject::Create("Other")->transform();
    // Put back by hand so that Init has two old members to drop, the hero and the chest.
    group->AddMember(chest, 1, 0);
    follow->Init(other);
    // ASSERT, because the next line reads the first element.
    ASSERT_EQ(group->targets().size(), 1u);
    EXPECT_EQ(group->targets()[0].target.get(), other);
    EXPECT_EQ(follow->player.get(), other);
}

TEST_F(CameraTest, TheArenaRigKeepsADashingHeroAndTheChargeArrowsEndInTheMiddleOfTheView) {
    // The fixture's undamped rig would hide any lag, so this test gives it the arena's own damping
    // and lag limit.
    camera->SetFieldOfView(60.0f);
    rig->SetDamping(Vec3(CameraFollow::kDamping));
    rig->SetMaxLag(Vec3(CameraFollow::kMaxLag));
    Step(30);
    // A full 5-m dash in half a second in each direction along the ground.
    const Vec3 directions[] = {{1, 0, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 0, -1}, {0.7071f, 0, 0.7071f}};
    // The diagonal uses 0.7071, about 1 over the root of 2, so that this dash is 5 m long as well.
    for (const Vec3& dir : directions) {
        const Vec3 start = hero->position();
        for (int f = 1; f <= 30; ++f) {
            // Placed from the start point and not added up, so no rounding gathers. Each frame
            // covers 5/30 m, about 0.17 m.
            hero->SetPosition(start + dir * (5.0f * static_cast<float>(f) / 30.0f));
            Step();
            const Vec3 v = camera->WorldToViewportPoint(hero->position());
            // Viewport coordinates run from 0 to 1 across the screen, so the hero must stay within
            // the middle 60 percent both ways. ASSERT stops at the first frame that fails.
            ASSERT_GT(v.x, 0.2f) << "frame " << f;
            ASSERT_LT(v.x, 0.8f) << "frame " << f;
            ASSERT_GT(v.y, 0.2f) << "frame " << f;
            ASSERT_LT(v.y, 0.8f) << "frame " << f;
        }
        // Lets the camera catch up, so that lag from one dash does not count against the next.
        StepSeconds(1.0f);
    }
    // A full charge sideways: the arrow's far end (5 m out) stays on screen with room to spare.
    const Vec3 aim(1, 0, 0);
    follow->Zoom(1.0f);
    // The lead moves the view towards the aim by a share of the arrow's 5 m. Too little loses the
    // arrow's end on the right, too much pushes the hero off on the left; the two checks below
    // hold both sides.
    follow->Lead(aim * (5.0f * CameraFollow::kLeadShare));
    StepSeconds(1.0f);
    const Vec3 end = camera->WorldToViewportPoint(hero->position() + aim * 5.0f);
    EXPECT_LT(end.x, 0.9f);
    EXPECT_GT(camera->WorldToViewportPoint(hero->position()).x, 0.1f);
    // The return to rest drops the lead with the zoom.
    follow->DoZoomToDefault(0.3f);
    StepSeconds(1.0f);
    ExpectNear(rig->followOffset(), follow->from);
}

/// The indicator pool under a 1000 x 1800 root on a screen canvas, seen by the arena camera.
class IndicatorTest : public CameraTest {
protected:
    void SetUp() override {
        CameraTest::SetUp();
        ASSERT_TRUE(UiSystem::Install());
        Canvas* canvas = Canvas::Create("Canvas");
        RectTransform* root = UiBuilder::AddRect(canvas->GetComponent<RectTransform>(), "Root", {1000, 1800});
        manager = GameObject::Create("Indicators")->AddComponent<IndicatorManager>();
        manager->root = root;
        manager->camera = camera;
        // Two indicators make up the enemy pool, and the pool test counts on that number.
        for (int i = 0; i < 2; ++i) manager->CreateIndicator(Indicator::IndicatorType::Enemy);
        Step(2);
    }
    IndicatorManager* manager = nullptr;
};

TEST_F(IndicatorTest, OffScreenTargetsPutTheArrowOnTheEdgeTowardsThem) {
    EXPECT_FLOAT_EQ(manager->width, 1000.0f);
    EXPECT_FLOAT_EQ(manager->height, 1800.0f);
    Indicator* indicator = manager->GetAvailableEnemyIndicator();
    ASSERT_NE(indicator, nullptr);
    Transform* target = GameObject::Create("Enemy")->transform();
    // `at` is measured from the middle of the 1000 x 1800 root, so the edges lie at 500 and 900.
    // The direction is stretched until it meets the first edge. An offset of (100, 100) meets the
    // side at a factor of 5, giving (500, 500); (20, 100) meets the top at a factor of 9, giving
    // (180, 900).
    struct Case {
        Vec3 offset;
        Vec2 at;
        float angle;
    } cases[] = {
        {{0, 0, 100}, {0, 900}, -90},     // straight up the screen
        {{0, 0, -100}, {0, -900}, 90},    // down
        {{100, 0, 0}, {500, 0}, -180},    // right
        {{-100, 0, 0}, {-500, 0}, 0},     // left
        {{100, 0, 100}, {500, 500}, -180}, // the diagonal leaves a tall screen through the side
        {{20, 0, 100}, {180, 900}, -90},  // along the ray to the top edge
    };
    for (const Case& c : cases) {
        target->SetPosition(hero->position() + c.offset);
        indicator->UpdatePosition(hero, target);
        EXPECT_FLOAT_EQ(indicator->GetComponent<CanvasGroup>()->alpha(), 1.0f);
        Vec2 at = indicator->rectTransform->anchoredPosition();
        EXPECT_NEAR(at.x, c.at.x, 0.01f) << c.offset.x << "," << c.offset.z;
        EXPECT_NEAR(at.y, c.at.y, 0.01f) << c.offset.x << "," << c.offset.z;
        // Euler angles are read back as 0 to 360, so an expected -90 is compared as 270.
        EXPECT_NEAR(indicator->transform()->localEulerAngles().z, c.angle < 0 ? c.angle + 360 : c.angle, 0.01f);
    }
    // Close enough to the hero to be in view, unlike the targets 100 units away.
    target->SetPosition(hero->position() + Vec3(1, 0, 1));
    // Kept to show that a hidden arrow is not moved.
    Vec2 before = indicator->rectTransform->anchoredPosition();
    indicator->UpdatePosition(hero, target);
    EXPECT_TRUE(indicator->CheckEnemyInCamera(target));
    EXPECT_EQ(indicator->GetComponent<CanvasGroup>()->alpha(), 0.0f) << "on screen: transparent";
    EXPECT_TRUE(indicator->gameObject()->activeSelf()) << "but still handed out";
    EXPECT_EQ(indicator->rectTransform->anchoredPosition(), before);
}

TEST_F(IndicatorTest, IslandArrowsFollowTheCameraHeading) {
    Indicator* indicator = manager->GetAvailableEnemyIndicator();
    ASSERT_NE(indicator, nullptr);
    Transform* target = GameObject::Create("Tomb")->transform();
    // Looking along world +x from above: +x is screen up and -z screen right.
    camera->transform()->SetPositionAndRotation(hero->position() + Vec3(-8, 10, 0), Quaternion::Euler(50, 90, 0));
    // The same four edges as in the arena, turned by a quarter: world +x meant right there and
    // means up here, because the camera now looks along it.
    struct Case {
        Vec3 offset;
        Vec2 at;
        float angle;
    } cases[] = {
        {{100, 0, 0}, {0, 900}, -90},
        {{0, 0, -100}, {500, 0}, -180},
        {{-100, 0, 0}, {0, -900}, 90},
        {{0, 0, 100}, {-500, 0}, 0},
    };
    for (const Case& c : cases) {
        target->SetPosition(hero->position() + c.offset);
        // Takes the screen directions from the camera's heading, where UpdatePosition in the test
        // above is checked with world z as up.
        indicator->UpdatePositionA(hero, target);
        Vec2 at = indicator->rectTransform->anchoredPosition();
        EXPECT_NEAR(at.x, c.at.x, 0.5f) << c.offset.x << "," << c.offset.z;
        EXPECT_NEAR(at.y, c.at.y, 0.5f) << c.offset.x << "," << c.offset.z;
        EXPECT_NEAR(indicator->transform()->localEulerAngles().z, c.angle < 0 ? c.angle + 360 : c.angle, 0.01f);
    }
}

TEST_F(IndicatorTest, PoolHandsOutEachIndicatorOnceUntilReset) {
    Indicator* a = manager->GetAvailableEnemyIndicator();
    Indicator* b = manager->GetAvailableEnemyIndicator();
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    // The pool does not grow: with both handed out the answer is null, so callers have to check
    // for it.
    EXPECT_EQ(manager->GetAvailableEnemyIndicator(), nullptr);
    manager->ResetIndicator();
    EXPECT_FALSE(a->gameObject()->activeSelf());
    // After a reset the first indicator is handed out first again.
    EXPECT_EQ(manager->GetAvailableEnemyIndicator(), a);
}

/// Records triggers entered.
class TriggerLog : public Behaviour {
public:
    // Colliders in the order they entered; the list does not own them.
    std::vector<Collider*> entered;
    void OnTriggerEnter(Collider* other) override { entered.push_back(other); }
};

class PassThroughTest : public testkit::TestApp {
protected:
    void SetUp() override {
        TestApp::SetUp();
        PhysicsWorld::Install();
    }
};

// The wall fills z 4.9 to 5.1 and the gate 2.9 to 3.1. No call here moves the walker from the
// origin, so each target is also the length of its step.
TEST_F(PassThroughTest, AFastStepThroughAWallIsRefusedButTriggersOnTheWayHearOfIt) {
    BoxCollider* wall = GameObject::Create("Wall")->AddComponent<BoxCollider>();
    wall->SetSize({10, 2, 0.2f});
    wall->transform()->SetPosition({0, 0, 5});
    BoxCollider* gate = GameObject::Create("Gate")->AddComponent<BoxCollider>();
    gate->SetSize({10, 2, 0.2f});
    gate->SetIsTrigger(true);
    gate->transform()->SetPosition({0, 0, 3});
    auto* log = gate->gameObject()->AddComponent<TriggerLog>();
    GameObject* walker = GameObject::Create("Walker");
    auto* body = walker->AddComponent<SphereCollider>();
    body->SetRadius(0.5f);
    auto* check = walker->AddComponent<PreventPassingThrough3D>();
    int prevented = 0;
    // Counts refusals and makes sure the wall is named as the obstacle, never the gate, which is a
    // trigger.
    check->PreventedCollision3D += [&](const RaycastHit& hit) {
        ++prevented;
        EXPECT_EQ(hit.collider, wall);
    };
    Step();

    // The ball's front reaches z 2.5, short of the gate, so the log stays empty.
    EXPECT_TRUE(check->CheckCanThrough({0, 0, 2}));
    EXPECT_TRUE(log->entered.empty());
    EXPECT_TRUE(check->CheckCanThrough({0, 0, 4})) << "through the trigger";
    ASSERT_EQ(log->entered.size(), 1u);
    // The gate hears of the walker's collider although the step was just checked and not made.
    EXPECT_EQ(log->entered[0], body);
    // The target lies far beyond the wall, so testing for an overlap there would find nothing; the
    // whole path has to be checked.
    EXPECT_FALSE(check->CheckCanThrough({0, 0, 12})) << "one step past the wall";
    EXPECT_EQ(prevented, 1);
    // With its radius of 0.5 the ball would reach z 5.0, inside the wall, yet its centre stays
    // before 4.9. The step must pass, so the full radius is not added to it.
    EXPECT_TRUE(check->CheckCanThrough({0, 0, 4.5f})) << "short of the wall is fine";
    EXPECT_FALSE(check->CheckCanThrough({0, 0, 5.5f}));
    EXPECT_EQ(prevented, 2);
}

/// The island camera over a hero standing at (4, 0, 2), with the shipped stations.
class IslandCameraTest : public testkit::TestApp {
protected:
    // Builds a new hero and camera for a given screen size. The size is set first because the
    // field of view depends on it, and the object stays inactive until the camera and the
    // character to follow are in place.
    FollowCharacterCamera* Make(int width, int height) {
        Screen::SetHeadlessSize(width, height);
        hero = GameObject::Create("Keeper")->transform();
        hero->SetPosition({4, 0, 2});
        GameObject* go = GameObject::Create("Island Camera");
        go->SetActive(false);
        go->AddComponent<Camera>()->SetFieldOfView(40.0f);
        auto* cam = go->AddComponent<FollowCharacterCamera>();
        cam->idleCharacter = hero;
        go->SetActive(true);
        return cam;
    }
    Transform* hero = nullptr;
};

TEST_F(IslandCameraTest, TrailsTheHeroFivePercentAFrame) {
    FollowCharacterCamera* cam = Make(1080, 1920);
    Step();
    // `direction` points from the camera towards the hero, so the camera's resting place lies
    // `distance` back along it.
    const Vec3 goal = hero->position() - cam->direction * cam->distance;
    const float before = glm::length(goal - cam->transform()->position());
    Step();
    // A frame closes 5 percent of the gap, which leaves 95 percent of it.
    EXPECT_NEAR(glm::length(goal - cam->transform()->position()), before * 0.95f, 1e-3f);
    // 0.95 to the power of 300 is about 0.0000002, so practically nothing of the gap is left.
    Step(300);
    EXPECT_NEAR(glm::length(goal - cam->transform()->position()), 0.0f, 1e-3f);
    EXPECT_NEAR(glm::dot(cam->transform()->forward(), glm::normalize(cam->direction)), 1.0f, 1e-3f);
}

TEST_F(IslandCameraTest, PreviewFliesToItsStationAndFollowCallsItOff) {
    FollowCharacterCamera* cam = Make(1080, 1920);
    Step(300);
    cam->Prevew();
    StepSeconds(0.55f);
    EXPECT_NEAR(glm::length(cam->transform()->position() - cam->cameraSettings.previewPosition), 0.0f, 1e-3f);
    // Moved while previewing, so that a camera still trailing would leave its station.
    hero->SetPosition({-6, 0, 0});
    Step(30);
    EXPECT_NEAR(glm::length(cam->transform()->position() - cam->cameraSettings.previewPosition), 0.0f, 1e-3f)
        << "no following while previewing";
    cam->Prevew();
    // Short of the 0.55 s allowed for the first flight, so Follow has a flight to call off.
    StepSeconds(0.2f);
    cam->Follow();
    // Taken before the next frame: that frame must cover exactly 5 percent of the way from here to
    // the goal, with nothing added by the flight.
    const Vec3 stopped = cam->transform()->position();
    Step();
    const Vec3 goal = hero->position() - cam->direction * cam->distance;
    EXPECT_NEAR(glm::length(cam->transform()->position() - (stopped + (goal - stopped) * 0.05f)), 0.0f, 1e-3f)
        << "the flight is cancelled, the trailing resumes";
}

TEST_F(IslandCameraTest, NarrowScreensWidenTheView) {
    // At 1080 x 2340 the expected angle is 33.75 x 2340 / 1080 = 73.125 degrees. The two less
    // elongated screens keep the 40 degrees that Make sets.
    struct Case {
        int width, height;
        float fov;
    } cases[] = {{1080, 1920, 40.0f}, {1080, 2340, 33.75f * 2340.0f / 1080.0f}, {1080, 1620, 40.0f}};
    for (const Case& c : cases) {
        FollowCharacterCamera* cam = Make(c.width, c.height);
        Step();
        EXPECT_NEAR(cam->gameObject()->GetComponent<Camera>()->fieldOfView(), c.fov, 1e-3f) << c.height;
        // Make builds another camera for each case, so the old one goes first.
        Object::Destroy(cam->gameObject());
    }
}

} // namespace
