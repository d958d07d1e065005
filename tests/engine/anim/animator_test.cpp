/*
 * Plays small AnimatorControllers on a stick-figure rig and reads the outcome back from bone
 * rotations and state info. The fixture builds a new rig with an Animator for each test. Tests
 * that play something assemble a controller, hand it over with SetController, set parameters or
 * layer weights, then step frames before checking. Since the clips hold one fixed pitch per bone,
 * the angle of a bone tells which state, or what mix of states, is active.
 */
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "tests/testkit/TestApp.h"

using namespace engine;

namespace {

/// A stick figure: Root > Hips > (Spine > RightUpperArm) and (LeftUpperLeg > LeftLowerLeg > LeftFoot).
class AnimatorTest : public testkit::TestApp {
protected:
    void SetUp() override {
        TestApp::SetUp();
        root = GameObject::Create("Rig");
        hips = GameObject::Create("Hips", root->transform())->transform();
        // The clips here only rotate bones, so this height must survive playback; a pose that
        // reset the position would show as y = 0.
        hips->SetLocalPosition(Vec3(0, 1, 0));
        Transform* spine = GameObject::Create("Spine", hips)->transform();
        arm = GameObject::Create("RightUpperArm", spine)->transform();
        Transform* upper = GameObject::Create("LeftUpperLeg", hips)->transform();
        Transform* lower = GameObject::Create("LeftLowerLeg", upper)->transform();
        GameObject::Create("LeftFoot", lower);
        animator = root->AddComponent<Animator>();
    }

    /// Angle in degrees of a bone's local rotation about x (rest is 0).
    static float PitchOf(const Transform* t) {
        // Turning the forward axis by p about x gives (0, -sin p, cos p), so atan2(-y, z) returns
        // p with its sign. This holds only for rotations purely about x, which is what the clips
        // here use.
        Vec3 f = t->localRotation() * Vec3(0, 0, 1);
        return glm::degrees(std::atan2(-f.y, f.z));
    }

    // The single key at time 0 makes a constant pose, so the angle never depends on the moment of
    // sampling; length and loop matter only for exit times, events and normalized time.
    static std::shared_ptr<AnimationClip> Pose(const char* name, const char* bone, float pitch, float length = 1.0f,
                                               bool loop = true) {
        auto c = std::make_shared<AnimationClip>(name, length, loop);
        c->Rotate(bone, 0.0f, Vec3(pitch, 0, 0));
        return c;
    }

    GameObject* root = nullptr;
    Transform* hips = nullptr;
    Transform* arm = nullptr;
    Animator* animator = nullptr;
};

TEST_F(AnimatorTest, TriggerPlaysItsClipThenReturnsToTheLoop) {
    auto c = std::make_shared<AnimatorController>("Test");
    c->AddParameter("Hit", AnimatorParameterType::Trigger);
    c->AddLayer("Base");
    c->AddState(0, "Idle", Pose("Idle", "Hips", 0.0f));
    c->AddState(0, "Hit", Pose("Hit", "Hips", 40.0f, 0.5f, false));
    c->AddAnyStateTransition(0, "Hit", 0.05f).If("Hit");
    c->AddTransition(0, "Hit", "Idle", 0.1f).ExitTime(1.0f);
    animator->SetController(c);
    Step(5);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo().IsName("Idle"));

    animator->SetTrigger("Hit");
    // These frames must outlast the 0.05 s fade yet stay inside the 0.5 s clip, or the pitch would
    // not be the full 40 degrees.
    Step(10);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo().IsName("Hit"));
    EXPECT_NEAR(PitchOf(hips), 40.0f, 1.0f);
    EXPECT_FALSE(animator->GetBool("Hit")) << "the transition consumes its trigger";

    // Clip and fade together take about 0.6 s from entry, so another 0.8 s is enough to be fully
    // back in Idle.
    StepSeconds(0.8f);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo().IsName("Idle"));
    EXPECT_NEAR(PitchOf(hips), 0.0f, 1.0f);
    EXPECT_NEAR(hips->localPosition().y, 1.0f, 1e-4f) << "unanimated channels keep the rest pose";
}

TEST_F(AnimatorTest, ClipEventFiresOncePerLoop) {
    // An event at 0 fires at 0, 1, 2 and 3 s, one at 0.5 fires at 0.5, 1.5 and 2.5 s, and one at
    // 1.0 fires at 1, 2 and 3 s. The end of the loop must therefore count once per pass, not again
    // as the next start.
    struct Case {
        float at;
        int expected;
    };
    // 3.25 s of a 1 s loop: an event at 0 also fires on entering the state.
    for (Case k : {Case{0.0f, 4}, Case{0.5f, 3}, Case{1.0f, 3}}) {
        SCOPED_TRACE(k.at);
        auto clip = Pose("Walk", "Hips", 10.0f);
        clip->AddEvent(k.at, "Step");
        auto c = std::make_shared<AnimatorController>("Events");
        c->AddLayer("Base");
        c->AddState(0, "Walk", clip);
        animator->SetController(c);
        int fired = 0;
        animator->onAnimationEvent().AddListener(Delegate<void(const AnimationEvent&)>::Owned(
            animator, [&fired](const AnimationEvent& e) { fired += e.name == "Step"; }));
        StepSeconds(3.25f);
        EXPECT_EQ(fired, k.expected);
        // The listener holds a reference to this pass's counter, so the component goes before the
        // counter leaves scope, and the next case starts on a fresh animator with no old listener.
        Object::DestroyImmediate(animator);
        animator = root->AddComponent<Animator>();
    }
}

TEST_F(AnimatorTest, HumanoidBoneLookupFindsNamedTransforms) {
    // No controller is set here: the lookup depends only on the names in the rig.
    Transform* foot = animator->GetBoneTransform(HumanBodyBones::LeftFoot);
    ASSERT_NE(foot, nullptr);
    EXPECT_EQ(foot->gameObject()->name(), "LeftFoot");
    EXPECT_EQ(animator->GetBoneTransform(HumanBodyBones::RightFoot), nullptr);
    // A bone added later is found on the next lookup.
    GameObject::Create("RightFoot", hips);
    EXPECT_NE(animator->GetBoneTransform(HumanBodyBones::RightFoot), nullptr);
}

TEST_F(AnimatorTest, UpperLayerOverridesItsMaskedBonesByWeight) {
    auto c = std::make_shared<AnimatorController>("Layers");
    c->AddLayer("Base");
    auto base = std::make_shared<AnimationClip>("Base", 1.0f);
    base->Rotate("Hips", 0, Vec3(10, 0, 0)).Rotate("RightUpperArm", 0, Vec3(20, 0, 0));
    c->AddState(0, "Base", base);
    c->AddLayer("Arm", 0.0f, {"RightUpperArm"});
    auto hold = std::make_shared<AnimationClip>("Hold", 1.0f);
    // The hips key lies outside the layer's mask; if it leaked through, the hips would move from
    // 10 towards -50 as the weight rises.
    hold->Rotate("RightUpperArm", 0, Vec3(80, 0, 0)).Rotate("Hips", 0, Vec3(-50, 0, 0));
    c->AddState(1, "Hold", hold);
    animator->SetController(c);
    struct Case {
        float weight;
        float arm;
    };
    // The expected pitch is 20 + (80 - 20) * weight, so a weight of 0.5 gives 50.
    for (Case k : {Case{0.0f, 20.0f}, Case{0.5f, 50.0f}, Case{1.0f, 80.0f}}) {
        SCOPED_TRACE(k.weight);
        animator->SetLayerWeight(1, k.weight);
        Step(1);
        EXPECT_NEAR(PitchOf(arm), k.arm, 1.0f);
        EXPECT_NEAR(PitchOf(hips), 10.0f, 0.5f) << "the mask keeps the layer off the hips";
    }
}

TEST_F(AnimatorTest, FloatBlendAndBoolCrossFade) {
    auto c = std::make_shared<AnimatorController>("Animal");
    c->AddParameter("Run", AnimatorParameterType::Bool);
    c->AddLayer("Base");
    // Velocity is not declared with AddParameter; naming it as the blend input has to be enough
    // for SetFloat to drive it. The thresholds 0 and 1 make the pitch 30 * v, so 0.5 gives 15.
    c->AddBlendState(0, "Move", "Velocity", {{Pose("Idle", "Hips", 0.0f), 0.0f}, {Pose("Run", "Hips", 30.0f), 1.0f}});
    c->AddState(0, "Sit", Pose("Sit", "Hips", -60.0f));
    c->AddTransition(0, "Move", "Sit", 0.5f).If("Run");
    animator->SetController(c);
    for (float v : {0.0f, 0.5f, 1.0f}) {
        animator->SetFloat("Velocity", v);
        Step(1);
        EXPECT_NEAR(PitchOf(hips), 30.0f * v, 1.0f) << "velocity " << v;
    }
    // Back to 0 so that the fade starts from a pitch of 0; from 30 the halfway point would be -15
    // instead of -30.
    animator->SetFloat("Velocity", 0.0f);
    animator->SetBool("Run", true);
    StepSeconds(0.25f);
    EXPECT_TRUE(animator->IsInTransition());
    // The fade covers 60 degrees in 0.5 s, or 120 per second, so a tolerance of 4 degrees allows
    // about 0.03 s of timing error.
    EXPECT_NEAR(PitchOf(hips), -30.0f, 4.0f) << "halfway through the fade";
    StepSeconds(0.5f);
    EXPECT_FALSE(animator->IsInTransition());
    EXPECT_NEAR(PitchOf(hips), -60.0f, 1.0f);
}

TEST_F(AnimatorTest, IntegerPicksTheAttackAndSpeedZeroOrDisablingFreezes) {
    auto c = std::make_shared<AnimatorController>("Weapons");
    c->AddParameter("WeaponAttack", AnimatorParameterType::Trigger);
    c->AddParameter("WeaponAttackInt", AnimatorParameterType::Int);
    c->AddLayer("Base");
    c->AddState(0, "Idle", Pose("Idle", "Hips", 0.0f));
    for (int id : {1, 2}) {
        std::string name = "Attack" + std::to_string(id);
        c->AddState(0, name, Pose(name.c_str(), "Hips", 20.0f * id, 0.6f, false));
        // Both transitions share one trigger, and only the integer decides between them. The zero
        // fade puts the full pose on at once, and 20 * id makes the attacks distinguishable: 20 or
        // 40 degrees.
        c->AddAnyStateTransition(0, name, 0.0f).If("WeaponAttack").Equals("WeaponAttackInt", id);
    }
    animator->SetController(c);
    animator->SetInteger("WeaponAttackInt", 2);
    animator->SetTrigger("WeaponAttack");
    Step(2);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo().IsName("Attack2"));
    EXPECT_NEAR(PitchOf(hips), 40.0f, 0.5f);

    float before = animator->GetCurrentAnimatorStateInfo().normalizedTime;
    animator->SetSpeed(0.0f);
    Step(10);
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo().normalizedTime, before);
    // Speed goes back to 1 first, so that only the disabled component can be what holds the time
    // still.
    animator->SetSpeed(1.0f);
    animator->SetEnabled(false);
    Step(10);
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo().normalizedTime, before);
}

TEST_F(AnimatorTest, UnknownParameterWarnsAndChangesNothing) {
    auto c = std::make_shared<AnimatorController>("Small");
    c->AddLayer("Base");
    c->AddState(0, "Idle", Pose("Idle", "Hips", 0.0f));
    animator->SetController(c);
    animator->SetTrigger("Nope");
    EXPECT_TRUE(Logged("\"Nope\" does not exist"));
    // Reading the name back gives false, so the failed SetTrigger did not create the parameter.
    EXPECT_FALSE(animator->GetBool("Nope"));
}

} // namespace
