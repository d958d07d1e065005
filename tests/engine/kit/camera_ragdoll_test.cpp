// Virtual camera rig and ragdoller.
#include "engine/anim/Animator.h"
#include "engine/kit/CameraRig.h"
#include "engine/kit/CameraTargetGroup.h"
#include "engine/kit/RagdollBuilder.h"
#include "engine/kit/Ragdoller.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "tests/testkit/TestApp.h"

using namespace engine;

namespace {

using CameraRigTest = testkit::TestApp;
class RagdollerTest : public testkit::TestApp {
protected:
    void SetUp() override {
        TestApp::SetUp();
        // Only the ragdoll tests need physics; the camera tests run on the bare app.
        PhysicsWorld::Install();
    }
};

TEST_F(CameraRigTest, FollowsTheGroupsWeightedCentreWithDampingAndShakeDiesOut) {
    auto* group = GameObject::Create("group")->AddComponent<CameraTargetGroup>();
    Transform* a = GameObject::Create("a")->transform();
    Transform* b = GameObject::Create("b")->transform();
    b->SetPosition({4, 0, 0});
    group->AddMember(a, 1, 0);
    group->AddMember(b, 3, 0.5f);
    // The weighted centre is (0 * 1 + 4 * 3) / 4 = 3.
    EXPECT_EQ(group->Center(), Vec3(3, 0, 0));
    // The radius is the largest distance plus member radius: `a` gives 3 + 0, `b` gives 1 + 0.5.
    EXPECT_FLOAT_EQ(group->Radius(), 3.0f) << "a is 3 m from the centre";

    Camera* cam = GameObject::Create("cam")->AddComponent<Camera>();
    auto* rig = GameObject::Create("vcam")->AddComponent<CameraRig>();
    rig->SetFollowGroup(group);
    rig->SetOutputCamera(cam);
    rig->SetFollowOffset({0, 5, -10});
    rig->SetDamping(Vec3(0.3f));
    Step();
    // The first update places the rig on centre plus offset without damping, so it does not glide
    // in from the origin.
    EXPECT_LT(glm::length(rig->rigPosition() - Vec3(3, 5, -10)), 1e-4f) << "starts on its target";
    // The group's centre moves 4 m: the rig follows, damped.
    a->SetPosition({4, 0, 0});
    b->SetPosition({8, 0, 0});
    // The new centre is (4 * 1 + 8 * 3) / 4 = 7, and the offset is added to it.
    const Vec3 goal(7, 5, -10);
    Step();
    float first = glm::length(rig->rigPosition() - goal);
    EXPECT_GT(first, 1.0f) << "damped, not rigid";
    StepSeconds(0.3f);
    float later = glm::length(rig->rigPosition() - goal);
    EXPECT_LT(later, first);
    EXPECT_GT(later, 0.01f);
    // Ten times the 0.3 damping value, long enough for the remaining distance to drop under a
    // millimetre.
    StepSeconds(3.0f);
    EXPECT_LT(glm::length(rig->rigPosition() - goal), 1e-3f);
    EXPECT_LT(glm::length(cam->transform()->position() - goal), 1e-3f) << "no gain, no shake";

    rig->Shake(1.0f);
    float moved = 0.0f;
    for (int f = 0; f < 30; ++f) {
        Step();
        // rigPosition leaves the shake out, so the gap to the camera is the shake alone. The peak
        // is kept because a single frame may happen to lie near zero.
        moved = std::max(moved, glm::length(cam->transform()->position() - rig->rigPosition()));
    }
    EXPECT_GT(moved, 0.02f);
    // 30 frames are half a second, which takes the gain from 1 to 0.5 and puts its end at one
    // second.
    EXPECT_NEAR(rig->amplitudeGain(), 0.5f, 0.02f) << "falls linearly";
    StepSeconds(0.6f);
    EXPECT_EQ(rig->amplitudeGain(), 0.0f);
    // 1.1 s have passed since Shake, so the gain is exactly 0 and the camera must match the rig
    // exactly, with no leftover offset.
    EXPECT_EQ(cam->transform()->position(), rig->rigPosition());
    EXPECT_EQ(cam->transform()->rotation(), rig->transform()->rotation());
}

TEST_F(RagdollerTest, ThreePartRigFallsAndStaysJointed) {
    BoxCollider* ground = GameObject::Create("ground")->AddComponent<BoxCollider>();
    ground->SetSize({20, 1, 20});
    // The box is 1 high, so lowering it by 0.5 puts its top at y = 0 and the heights below read as
    // height above ground.
    ground->transform()->SetPosition({0, -0.5f, 0});

    GameObject* root = GameObject::Create("Rig");
    Animator* animator = root->AddComponent<Animator>();
    Transform* hips = GameObject::Create("Hips", root->transform())->transform();
    hips->SetLocalPosition({0, 2, 0});
    Transform* spine = GameObject::Create("Spine", hips)->transform();
    spine->SetLocalPosition({0, 0.5f, 0});
    Transform* head = GameObject::Create("Head", spine)->transform();
    // Each bone sits 0.5 above its parent, the spacing that the joints must still hold after the
    // fall.
    head->SetLocalPosition({0, 0.5f, 0});
    const RagdollBone recipe[] = {{"Hips", 0.15f, 0.5f}, {"Spine", 0.12f, 0.3f}, {"Head", 0.12f, 0.2f}};
    Ragdoller* r = RagdollBuilder::Build(root->transform(), recipe, 10.0f);
    ASSERT_NE(r, nullptr);
    ASSERT_EQ(r->bodies().size(), 3u);
    EXPECT_EQ(r->mainBody(), hips->gameObject()->GetComponent<Rigidbody>());
    // Three bodies in a chain need two joints; the hips have no body above them to join.
    EXPECT_EQ(r->joints().size(), 2u);

    StepSeconds(0.5f);
    EXPECT_EQ(hips->position(), Vec3(0, 2, 0)) << "animated: the bodies follow the bones";
    r->SetRagdoll(true);
    // The animator has to be off while the bodies drive the bones, or both would pose the same
    // transforms.
    EXPECT_FALSE(animator->enabled());
    // A kinematic body does not respond to forces, so the push comes after the switch to ragdoll.
    r->mainBody()->AddForce({3, 0, 0}, ForceMode::Impulse);
    StepSeconds(3.0f);
    // The hips start at y = 2, so a height under 0.6 shows a real fall, and one above 0 shows that
    // the ground stopped it.
    EXPECT_LT(hips->position().y, 0.6f) << "fell to the ground";
    EXPECT_GT(hips->position().y, 0.0f) << "and lies on it";
    for (const auto& rb : r->bodies()) EXPECT_FALSE(rb->isKinematic());
    for (const auto& j : r->joints()) EXPECT_TRUE(j->isActive());
    // The joints may stretch or shrink the built 0.5 spacing by 2 cm at most.
    EXPECT_NEAR(glm::length(spine->position() - hips->position()), 0.5f, 0.02f);
    EXPECT_NEAR(glm::length(head->position() - spine->position()), 0.5f, 0.02f);

    r->SetRagdoll(false);
    EXPECT_TRUE(animator->enabled());
    EXPECT_TRUE(r->mainBody()->isKinematic());
}

} // namespace

namespace {

TEST_F(RagdollerTest, HumanoidRecipeJointsTheBonesTheRigHas) {
    // A rig without a Chest: the Head and arms join the Spine instead.
    GameObject* root = GameObject::Create("Hero");
    // Creates a bone at an offset from its parent and returns it, so the next bone in the chain
    // can hang from it.
    auto bone = [](const char* name, Transform* parent, Vec3 at) {
        Transform* t = GameObject::Create(name, parent)->transform();
        t->SetLocalPosition(at);
        return t;
    };
    Transform* hips = bone("Hips", root->transform(), {0, 1, 0});
    Transform* spine = bone("Spine", hips, {0, 0.25f, 0});
    Transform* neck = bone("Neck", spine, {0, 0.3f, 0});
    bone("Head", neck, {0, 0.1f, 0});
    // The sign mirrors the x offsets, so one pass builds the left arm and leg and the other the
    // right.
    for (float side : {-1.0f, 1.0f}) {
        const bool left = side < 0;
        Transform* upperArm = bone(left ? "LeftUpperArm" : "RightUpperArm", spine, {side * 0.2f, 0.25f, 0});
        Transform* lowerArm = bone(left ? "LeftLowerArm" : "RightLowerArm", upperArm, {side * 0.25f, 0, 0});
        bone(left ? "LeftHand" : "RightHand", lowerArm, {side * 0.2f, 0, 0});
        Transform* upperLeg = bone(left ? "LeftUpperLeg" : "RightUpperLeg", hips, {side * 0.1f, -0.05f, 0});
        Transform* lowerLeg = bone(left ? "LeftLowerLeg" : "RightLowerLeg", upperLeg, {0, -0.45f, 0});
        bone(left ? "LeftFoot" : "RightFoot", lowerLeg, {0, -0.4f, 0});
    }
    const auto recipe = RagdollBuilder::Humanoid(1.7f);
    Ragdoller* r = RagdollBuilder::Build(root->transform(), recipe, 60.0f);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->bodies().size(), 11u) << "every recipe bone but the missing Chest";
    // Every body except the root Hips carries one joint, so 11 bodies give 10.
    EXPECT_EQ(r->joints().size(), 10u);
    // Names the body that a bone's joint connects to, or "none" if it has no joint or no connected
    // body.
    auto joinedTo = [](const char* name) {
        Joint* j = GameObject::Find(name)->GetComponent<Joint>();
        return j && j->connectedBody() ? j->connectedBody()->gameObject()->name() : std::string("none");
    };
    // Neck lies between Head and Spine in the hierarchy but gets no body, so the joint reaches
    // past it.
    EXPECT_EQ(joinedTo("Head"), "Spine");
    EXPECT_EQ(joinedTo("LeftUpperArm"), "Spine");
    EXPECT_EQ(joinedTo("RightLowerLeg"), "RightUpperLeg");
    EXPECT_EQ(GameObject::Find("LeftLowerLeg")->GetComponent<Joint>()->kind(), Joint::Kind::Hinge);
    EXPECT_EQ(GameObject::Find("Hips")->GetComponent<Joint>(), nullptr);
    float mass = 0;
    for (const auto& rb : r->bodies()) mass += rb->mass();
    // 60 * 0.88 = 52.8: the other bodies keep their own shares instead of being scaled up to the
    // full 60.
    EXPECT_NEAR(mass, 60.0f * (1.0f - 0.12f), 0.01f) << "the missing Chest's share is not spread";
}

} // namespace
