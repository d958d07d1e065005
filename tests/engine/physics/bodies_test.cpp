// Rigid bodies: gravity and rest, forces by mode, explosions, freezing, kinematic following.
#include "tests/engine/physics/PhysicsFixture.h"

using namespace physicstest;

namespace {

class BodiesTest : public PhysicsTest {};

TEST_F(BodiesTest, FallingBoxComesToRestOnTheFloorAndSleeps) {
    Floor();
    GameObject* box = Make("Box", Vec3(0, 3, 0));
    AddBox(box, Vec3(1));
    Rigidbody* rb = AddBody(box);
    auto* log = box->AddComponent<ContactLog>();
    // A single step is enough for gravity to show as downward velocity, long before the box
    // reaches the floor.
    Steps(1);
    EXPECT_LT(rb->velocity().y, 0.0f);
    StepSeconds(6.0f);
    // Half of the 1 m box sits below its centre, so resting on the floor's top at y = 0 puts the
    // centre at 0.5. Transform and body are both checked, since either could lag behind the other.
    EXPECT_NEAR(box->transform()->position().y, 0.5f, 0.03f);
    EXPECT_NEAR(rb->position().y, 0.5f, 0.03f);
    EXPECT_LT(glm::length(rb->velocity()), 0.05f);
    EXPECT_TRUE(rb->IsSleeping());
    // It landed once, flat: the contact normal points up at the box, the floor came at it from below.
    ASSERT_EQ(log->Count("collision-enter Floor"), 1);
    EXPECT_EQ(log->Count("collision-exit"), 0);
    // The count asserted above guarantees that this entry exists.
    const Collision& c = log->collisions[0];
    ASSERT_GE(c.contactCount, 1);
    EXPECT_GT(c.GetContact(0).normal.y, 0.9f);
    // The underside falls 2.5 m, which under earth-like gravity ends near 7 m/s, so 3 leaves wide
    // slack. The value is positive because it is the floor's motion as seen from the box.
    EXPECT_GT(c.relativeVelocity.y, 3.0f);
    // The floor has a collider but no Rigidbody, so there is no body to report.
    EXPECT_EQ(c.rigidbody, nullptr);
}

TEST_F(BodiesTest, ForceModesChangeVelocityByTheirRule) {
    // One step of 0.02 s on a 2 kg body without gravity: the velocity gained per mode.
    struct Case {
        ForceMode mode;
        // With the numbers below: Force 0.1, Acceleration 0.2, Impulse 5 and VelocityChange 10
        // m/s. Only Force and Impulse divide by the mass, and only Force and Acceleration scale
        // with the step.
        float expected;
    } cases[] = {
        {ForceMode::Force, 10.0f / 2.0f * 0.02f},
        {ForceMode::Acceleration, 10.0f * 0.02f},
        {ForceMode::Impulse, 10.0f / 2.0f},
        {ForceMode::VelocityChange, 10.0f},
    };
    float x = 0;
    for (const Case& c : cases) {
        // Bodies of earlier cases stay in the world and keep moving, so each new one starts 10 m
        // further along x to stay clear of them.
        GameObject* go = Make("Body", Vec3(x += 10, 5, 0));
        AddSphere(go, 0.5f);
        Rigidbody* rb = AddBody(go, false, 2.0f);
        rb->SetUseGravity(false);
        Steps(1); // in the world
        rb->AddForce(Vec3(10, 0, 0), c.mode);
        Steps(1);
        EXPECT_NEAR(rb->velocity().x, c.expected, 1e-3f) << "mode " << static_cast<int>(c.mode);
        // Forces last one step only.
        Steps(1);
        EXPECT_NEAR(rb->velocity().x, c.expected, 1e-3f) << "mode " << static_cast<int>(c.mode);
    }
}

TEST_F(BodiesTest, ImpulseBeforeTheFirstStepIsKept) {
    GameObject* go = Make("Crate", Vec3(0, 5, 0));
    AddBox(go, Vec3(1));
    Rigidbody* rb = AddBody(go);
    rb->SetUseGravity(false);
    rb->AddForce(Vec3(0, 0, 3), ForceMode::Impulse);
    // The impulse shows in the velocity before any step has run: 3 N·s on the default 1 kg gives 3
    // m/s.
    EXPECT_FLOAT_EQ(rb->velocity().z, 3.0f);
    Steps(10);
    EXPECT_NEAR(rb->velocity().z, 3.0f, 1e-3f);
    EXPECT_NEAR(go->transform()->position().z, 3.0f * 10 * 0.02f, 0.02f);
}

TEST_F(BodiesTest, ImpulseAtAnOffsetPointAlsoSpinsTheBody) {
    GameObject* go = Make("Crate", Vec3(0, 5, 0));
    AddBox(go, Vec3(1));
    Rigidbody* rb = AddBody(go);
    rb->SetUseGravity(false);
    Steps(1);
    // Pushed along +x at a point above the centre: moves +x and turns about -z.
    rb->AddForceAtPosition(Vec3(2, 0, 0), Vec3(0, 5.5f, 0), ForceMode::Impulse);
    Steps(1);
    EXPECT_NEAR(rb->velocity().x, 2.0f, 1e-3f);
    // The lever arm is 0.5 m up and the impulse 2 along +x, so the angular impulse is (0, 0.5, 0)
    // × (2, 0, 0) = (0, 0, -1). A uniform 1 kg unit cube would turn at about -6 rad/s, far past
    // the limit tested.
    EXPECT_LT(rb->angularVelocity().z, -0.5f);
}

TEST_F(BodiesTest, ExplosionPushesBodiesAwayAndFallsOffWithDistance) {
    Vec3 blast(0, 0, 0);
    GameObject* near = Make("Near", Vec3(2, 0, 0));
    GameObject* far = Make("Far", Vec3(0, 0, -4));
    GameObject* out = Make("Out", Vec3(0, 0, 9));
    Rigidbody* bodies[3];
    int i = 0;
    for (GameObject* go : {near, far, out}) {
        AddSphere(go, 0.5f);
        bodies[i] = AddBody(go);
        // The index advances here, on the second use, so both lines address the same body.
        bodies[i++]->SetUseGravity(false);
    }
    Steps(1);
    for (Rigidbody* rb : bodies) rb->AddExplosionForce(10.0f, blast, 6.0f, 0.0f, ForceMode::Impulse);
    Steps(1);
    Vec3 vNear = bodies[0]->velocity(), vFar = bodies[1]->velocity();
    EXPECT_GT(vNear.x, 0.0f);
    // The blast is level with the body and the upwards modifier is 0, so nothing may push it
    // vertically.
    EXPECT_NEAR(vNear.y, 0.0f, 1e-3f);
    EXPECT_LT(vFar.z, 0.0f);
    // Linear falloff from the nearest surface point: 1.5 of 6 away and 3.5 of 6 away.
    EXPECT_NEAR(glm::length(vNear), 10.0f * (1.0f - 1.5f / 6.0f), 0.05f);
    // The expected speeds are 7.5 for the near body and about 4.17 for the far one, since at 1 kg
    // an impulse equals the speed gained.
    EXPECT_NEAR(glm::length(vFar), 10.0f * (1.0f - 3.5f / 6.0f), 0.05f);
    EXPECT_EQ(bodies[2]->velocity(), Vec3(0.0f)); // beyond the radius
}

TEST_F(BodiesTest, ExplosionUpwardsModifierLifts) {
    GameObject* go = Make("Crate", Vec3(3, 0, 0));
    AddBox(go, Vec3(1));
    Rigidbody* rb = AddBody(go);
    rb->SetUseGravity(false);
    Steps(1);
    // The crate is level with the blast, so the vertical speed checked below can only come from
    // the modifier of 2.
    rb->AddExplosionForce(5.0f, Vec3(0, 0, 0), 10.0f, 2.0f, ForceMode::VelocityChange);
    Steps(1);
    EXPECT_GT(rb->velocity().x, 0.0f);
    EXPECT_GT(rb->velocity().y, 0.0f);
}

TEST_F(BodiesTest, FrozenAxesDoNotMove) {
    GameObject* go = Make("Frozen", Vec3(0, 5, 0));
    AddBox(go, Vec3(1));
    Rigidbody* rb = AddBody(go);
    // Gravity stays on, so the Y freeze has to hold the body up against it as well as against the
    // push.
    rb->SetConstraints(FreezePositionY | FreezeRotation);
    Steps(1);
    // The point is off centre in both y and z, so without FreezeRotation this push would turn the
    // crate about y and z.
    rb->AddForceAtPosition(Vec3(3, 0, 0), Vec3(0, 5.5f, 0.5f), ForceMode::Impulse);
    Steps(30);
    EXPECT_NEAR(go->transform()->position().y, 5.0f, 1e-4f);
    // 3 m/s over 30 steps of 0.02 s is about 1.8 m: the free axis must still move.
    EXPECT_GT(go->transform()->position().x, 1.0f);
    EXPECT_LT(Quaternion::Angle(go->transform()->rotation(), QuatIdentity), 0.01f);
}

TEST_F(BodiesTest, KinematicBodyFollowsItsTransformAndMovePosition) {
    GameObject* go = Make("Mover", Vec3(0, 1, 0));
    AddCapsule(go, 0.5f, 2.0f);
    Rigidbody* rb = AddBody(go, true);
    Steps(1);
    go->transform()->SetPosition(Vec3(2, 1, 0));
    Steps(1);
    // A transform set by hand reaches a kinematic body at the next step, exactly and without being
    // simulated towards it.
    EXPECT_EQ(rb->position(), Vec3(2, 1, 0));
    rb->MovePosition(Vec3(3, 1, 1));
    EXPECT_EQ(go->transform()->position(), Vec3(2, 1, 0)); // applied at the step
    Steps(1);
    EXPECT_EQ(go->transform()->position(), Vec3(3, 1, 1));
    EXPECT_EQ(rb->position(), Vec3(3, 1, 1));
    // Gravity does nothing to it; it is found where it is.
    Steps(20);
    EXPECT_EQ(rb->position(), Vec3(3, 1, 1));
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vec3(3, 1, -5), Vec3(0, 0, 1), hit));
    // The ray starts at z = -5 and meets the capsule's near side at z = 1 - 0.5 = 0.5, hence 5.5.
    EXPECT_NEAR(hit.distance, 5.5f, 1e-4f);
    EXPECT_EQ(hit.rigidbody, rb);
}

TEST_F(BodiesTest, KinematicCapsulePushesABoxAhead) {
    Floor();
    GameObject* pusher = Make("Pusher", Vec3(-3, 1, 0));
    AddCapsule(pusher, 0.5f, 2.0f);
    Rigidbody* rb = AddBody(pusher, true);
    GameObject* box = Make("Box", Vec3(0, 0.5f, 0));
    AddBox(box, Vec3(1));
    Rigidbody* boxBody = AddBody(box);
    auto* log = box->AddComponent<ContactLog>();
    StepSeconds(1.0f); // the box settles
    for (int i = 0; i < 60; ++i) {
        // Each step moves 0.08 m, so 60 steps carry the pusher 4.8 m, from -3 to 1.8. The step
        // must follow each call, because position() only advances once the move is applied.
        rb->MovePosition(rb->position() + Vec3(4.0f * 0.02f, 0, 0));
        Steps(1);
    }
    // The pusher's front ends at 2.3, so a box that is pushed and not passed through has its
    // centre near 2.8 or beyond.
    EXPECT_GT(box->transform()->position().x, 1.5f);
    // Contact may break and form again while the box is shoved along, so the test asks for at
    // least one enter and not for exactly one.
    EXPECT_GT(log->Count("collision-enter Pusher"), 0);
    (void)boxBody;
}

TEST_F(BodiesTest, SeveralCollidersMakeOneCompoundBody) {
    Floor();
    // An L of two boxes on one body: the lower box lands on the floor, the other stays above it.
    GameObject* root = Make("L", Vec3(0, 3, 0));
    AddBox(root, Vec3(2, 0.5f, 0.5f));
    GameObject* arm = GameObject::Create("Arm", root->transform());
    arm->transform()->SetLocalPosition(Vec3(0, 0.75f, 0));
    AddBox(arm, Vec3(0.5f, 1.0f, 0.5f));
    Rigidbody* rb = AddBody(root);
    StepSeconds(4.0f);
    EXPECT_NEAR(root->transform()->position().y, 0.25f, 0.05f);
    // The arm sits 0.75 above the root, and 0.25 + 0.75 = 1.0. Its own half height of 0.5 then
    // puts the top at 1.5, where the ray below lands.
    EXPECT_NEAR(arm->transform()->position().y, 1.0f, 0.05f);
    EXPECT_EQ(arm->GetComponent<BoxCollider>()->attachedRigidbody(), rb);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vec3(0, 5, 0), Vec3(0, -1, 0), hit));
    // The hit names the child that owns the collider, while rigidbody and transform name the
    // body's object. Code that wants the whole compound must use the latter two.
    EXPECT_EQ(hit.collider->gameObject(), arm);
    EXPECT_EQ(hit.rigidbody, rb);
    EXPECT_EQ(hit.transform, root->transform());
    EXPECT_NEAR(hit.point.y, 1.5f, 0.05f);
}

TEST_F(BodiesTest, CollidersScaleWithTheirTransform) {
    GameObject* ball = Make("Ball", Vec3(0, 0, 0));
    ball->transform()->SetLocalScale(Vec3(2, 3, 2));
    AddSphere(ball, 0.5f); // largest axis: radius 1.5
    GameObject* box = Make("Box", Vec3(10, 0, 0));
    box->transform()->SetLocalScale(Vec3(4, 1, 1));
    AddBox(box, Vec3(1)); // 4 wide
    RaycastHit hit;
    // No step has run yet, so this also shows that queries find colliders that were only just
    // added.
    ASSERT_TRUE(Physics::Raycast(Vec3(-5, 0, 0), Vec3(1, 0, 0), hit));
    EXPECT_NEAR(hit.distance, 3.5f, 1e-4f);
    ASSERT_TRUE(Physics::Raycast(Vec3(5, 0, 0), Vec3(1, 0, 0), hit));
    // The box is 4 wide around x = 10, so its near face is at 8, 3 m from the ray's start.
    EXPECT_NEAR(hit.distance, 3.0f, 1e-4f);
    // Rescaling later is picked up at the next step.
    box->transform()->SetLocalScale(Vec3(2, 1, 1));
    Steps(1);
    ASSERT_TRUE(Physics::Raycast(Vec3(5, 0, 0), Vec3(1, 0, 0), hit));
    // At 2 wide the near face moves to 9, so the distance grows from 3 to 4.
    EXPECT_NEAR(hit.distance, 4.0f, 1e-4f);
}

TEST_F(BodiesTest, SwitchingToDynamicLetsTheBodyFallAndTakeForces) {
    GameObject* go = Make("Bone", Vec3(0, 5, 0));
    AddCapsule(go, 0.2f, 1.0f);
    Rigidbody* rb = AddBody(go, true);
    Steps(10);
    EXPECT_EQ(rb->position(), Vec3(0, 5, 0));
    rb->SetIsKinematic(false);
    rb->AddForce(Vec3(0, 0, 2), ForceMode::VelocityChange); // in the same frame as the switch
    Steps(10);
    // Ten steps are 0.2 s of fall, about 0.2 m under earth-like gravity, which leaves the body
    // near 4.8.
    EXPECT_LT(go->transform()->position().y, 4.9f);
    EXPECT_NEAR(rb->velocity().z, 2.0f, 1e-3f);
}

TEST_F(BodiesTest, DragSlowsABody) {
    GameObject* go = Make("Puck", Vec3(0, 5, 0));
    AddSphere(go, 0.5f);
    Rigidbody* rb = AddBody(go);
    rb->SetUseGravity(false);
    rb->SetDrag(1.0f);
    rb->SetVelocity(Vec3(10, 0, 0));
    // Each step divides the speed by 1.02, leaving about 3.72 m/s after 50 steps. Multiplying by
    // 0.98 instead would give about 3.64, outside the tolerance.
    Steps(50);
    // 1 / (1 + 0.02)^50
    EXPECT_NEAR(rb->velocity().x, 10.0f * std::pow(1.0f / 1.02f, 50.0f), 0.05f);
}

} // namespace

namespace {

// The helpers take a material, run one trial and return a distance to compare. Trials in a test
// share one world, and the old bodies stay in it, so x_ and z_ move each new trial to a lane of
// its own.
class SurfacesTest : public PhysicsTest {
protected:
    /// Drops a ball of this material from 2 m onto the plain floor; returns its highest rebound.
    float Rebound(const PhysicMaterial& m) {
        GameObject* ball = Make("Ball", Vec3(x_ += 3.0f, 2.0f, 0));
        AddSphere(ball, 0.25f)->SetMaterial(m);
        AddBody(ball);
        float best = 0, lowestSpeed = 0;
        bool landed = false;
        // The limit of 150 steps, 3 s, ends the trial for a ball that never rebounds.
        for (int i = 0; i < 150; ++i) {
            Steps(1);
            float y = ball->transform()->position().y;
            float vy = ball->GetComponent<Rigidbody>()->velocity().y;
            if (vy < lowestSpeed) lowestSpeed = vy;
            // The first upward speed marks the bounce, since the ball starts at rest and can only
            // fall before it.
            if (!landed && vy > 0.0f) landed = true;
            // The radius is taken off so that the height is that of the ball's underside above the
            // floor, 0 at rest.
            if (landed) best = std::max(best, y - 0.25f);
            // Falling again after the bounce means the top has been passed, and later bounces
            // would be lower.
            if (landed && vy < 0.0f) break;
        }
        return best;
    }
    /// Slides a crate of this material at 4 m/s over the floor; returns how far it got in 2 s.
    float Slide(const PhysicMaterial& m) {
        GameObject* crate = Make("Crate", Vec3(-10, 0.5f, z_ += 3.0f));
        AddBox(crate, Vec3(1))->SetMaterial(m);
        Rigidbody* rb = AddBody(crate);
        // One step brings the crate into the world, resting on the floor, before it is given its
        // speed.
        Steps(1);
        rb->SetVelocity(Vec3(4, 0, 0));
        Steps(100);
        return crate->transform()->position().x + 10.0f;
    }
    float x_ = -20, z_ = -10;
};

TEST_F(SurfacesTest, BouncinessAndItsCombineModeSetTheRebound) {
    Floor(); // bounciness 0
    PhysicMaterial dead, bouncy, maxBouncy;
    bouncy.bounciness = 0.8f;       // averaged with the floor's 0
    maxBouncy.bounciness = 0.8f;
    maxBouncy.bounceCombine = PhysicMaterialCombine::Maximum;
    // The ball's underside drops 1.75 m, and rebound height goes with the square of the
    // bounciness. The average of 0.8 and 0 is 0.4, giving about 0.28 m; Maximum keeps 0.8, giving
    // about 1.12 m.
    float h0 = Rebound(dead), h1 = Rebound(bouncy), h2 = Rebound(maxBouncy);
    EXPECT_LT(h0, 0.05f);
    EXPECT_GT(h1, 0.15f);
    EXPECT_GT(h2, h1 + 0.3f);
}

TEST_F(SurfacesTest, FrictionSlowsASlidingCrate) {
    Floor(); // friction 0.6
    PhysicMaterial ice, rubber;
    ice.dynamicFriction = 0.0f;
    ice.frictionCombine = PhysicMaterialCombine::Minimum;
    rubber.dynamicFriction = 1.0f;
    rubber.frictionCombine = PhysicMaterialCombine::Maximum;
    // Minimum picks 0 over the floor's 0.6 and Maximum picks 1 over it, so the floor's own value
    // decides neither slide. Without friction the crate could cover 8 m.
    float onIce = Slide(ice), onRubber = Slide(rubber);
    EXPECT_GT(onIce, 7.0f);   // barely slowed over 2 s
    EXPECT_LT(onRubber, 1.5f); // 4 m/s stopped by μ = 1 within about 0.8 m
}

TEST_F(SurfacesTest, InterpolationSmoothsTheTransformBetweenSteps) {
    // Frames of 1/60 s over steps of 1/50 s: without interpolation the transform stands still
    // every sixth frame; with it, it advances every frame by about v / 60.
    struct Case {
        RigidbodyInterpolation mode;
        bool smooth;
    } cases[] = {{RigidbodyInterpolation::None, false}, {RigidbodyInterpolation::Interpolate, true}};
    float z = 0;
    for (const Case& c : cases) {
        GameObject* go = Make("Glider", Vec3(0, 5, z += 3));
        AddSphere(go, 0.5f);
        Rigidbody* rb = AddBody(go);
        rb->SetUseGravity(false);
        rb->SetInterpolation(c.mode);
        rb->SetVelocity(Vec3(3, 0, 0));
        // Twelve frames are 0.2 s, or ten whole steps, so measuring starts after the motion is
        // under way.
        Step(12);
        float last = go->transform()->position().x, least = 1e9f, most = 0;
        // Thirty frames cover five rounds of six frames over five steps, so the standing frame is
        // sure to occur without interpolation. With it, each frame should advance about 3 / 60 =
        // 0.05 m, inside the bounds below.
        for (int i = 0; i < 30; ++i) {
            Step(1);
            float x = go->transform()->position().x;
            least = std::min(least, x - last);
            most = std::max(most, x - last);
            last = x;
        }
        if (c.smooth) {
            EXPECT_GT(least, 0.02f);
            EXPECT_LT(most, 0.08f);
        } else {
            EXPECT_LT(least, 1e-4f);
        }
    }
}

TEST_F(SurfacesTest, ContinuousDetectionStopsAFastBodyAtAThinWall) {
    GameObject* wall = Make("Wall", Vec3(5, 0, 0));
    AddBox(wall, Vec3(0.1f, 4, 4));
    struct Case {
        CollisionDetectionMode mode;
        bool passes;
    } cases[] = {{CollisionDetectionMode::Discrete, true}, {CollisionDetectionMode::Continuous, false}};
    float y = -1;
    for (const Case& c : cases) {
        // The bullets fly at y = 0 and y = 1, both within the wall's reach of 2 m either side of
        // its centre.
        GameObject* bullet = Make("Bullet", Vec3(0, y += 1.0f, 0));
        AddSphere(bullet, 0.1f);
        Rigidbody* rb = AddBody(bullet);
        rb->SetUseGravity(false);
        rb->SetCollisionDetectionMode(c.mode);
        // In whole steps the centre goes from 0 to 3 to 6, while the wall fills only 4.95 to 5.05.
        // A 0.1 m ball never overlaps it at the end of a step, so Discrete misses it.
        rb->SetVelocity(Vec3(150, 0, 0)); // 3 m a step
        Steps(5);
        EXPECT_EQ(bullet->transform()->position().x > 5.0f, c.passes) << "mode " << static_cast<int>(c.mode);
    }
}

} // namespace
