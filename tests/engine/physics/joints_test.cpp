// Ragdoll joints: bodies stay joined when thrown; a joint goes with either of its bodies.
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/HingeJoint.h"
#include "tests/engine/physics/PhysicsFixture.h"

using namespace physicstest;

namespace {

/// Where a joint's anchor sits on its own body and on the connected body, in world space.
struct AnchorProbe {
    Transform* own;
    Transform* other;
    Vec3 onOwn;
    Vec3 onOther;
    static AnchorProbe Of(Joint* j) {
        Transform* own = j->transform();
        Transform* other = j->connectedBody()->transform();
        Vec3 world = own->TransformPoint(j->anchor());
        return {own, other, j->anchor(), other->InverseTransformPoint(world)};
    }
    float Gap() const { return glm::length(own->TransformPoint(onOwn) - other->TransformPoint(onOther)); }
};

class JointsTest : public PhysicsTest {
protected:
    /// Pelvis, chest on a character joint, head on a hinge about x.
    void BuildRagdoll() {
        pelvis = Make("Pelvis", Vec3(0, 2, 0));
        AddBox(pelvis, Vec3(0.4f, 0.3f, 0.3f));
        pelvisBody = AddBody(pelvis, false, 3.0f);
        chest = Make("Chest", Vec3(0, 2.45f, 0));
        AddCapsule(chest, 0.2f, 0.6f);
        AddBody(chest, false, 2.0f);
        spine = chest->AddComponent<CharacterJoint>();
        spine->SetConnectedBody(pelvisBody);
        spine->SetAnchor(Vec3(0, -0.3f, 0));
        spine->SetAxis(Vec3(0, 1, 0));
        spine->SetSwingAxis(Vec3(1, 0, 0));
        head = Make("Head", Vec3(0, 2.95f, 0));
        AddSphere(head, 0.15f);
        AddBody(head, false, 1.0f);
        neck = head->AddComponent<HingeJoint>();
        neck->SetConnectedBody(chest->GetComponent<Rigidbody>());
        neck->SetAnchor(Vec3(0, -0.2f, 0));
        neck->SetAxis(Vec3(1, 0, 0));
        neck->SetUseLimits(true);
        neck->SetLimits({-40.0f, 40.0f});
    }
    GameObject *pelvis = nullptr, *chest = nullptr, *head = nullptr;
    Rigidbody* pelvisBody = nullptr;
    CharacterJoint* spine = nullptr;
    HingeJoint* neck = nullptr;
};

TEST_F(JointsTest, ThrownRagdollStaysJointed) {
    Floor();
    BuildRagdoll();
    Steps(1);
    ASSERT_TRUE(spine->isActive());
    ASSERT_TRUE(neck->isActive());
    AnchorProbe spineProbe = AnchorProbe::Of(spine), neckProbe = AnchorProbe::Of(neck);
    Vec3 neckAxisOnChest = glm::inverse(chest->transform()->rotation()) * (head->transform()->rotation() * neck->axis());
    pelvisBody->AddForce(Vec3(12, 8, 3), ForceMode::VelocityChange);
    pelvisBody->AddTorque(Vec3(0, 0, 20), ForceMode::VelocityChange);
    float worstSpine = 0, worstNeck = 0, worstAxis = 1;
    for (int i = 0; i < 100; ++i) {
        Steps(1);
        worstSpine = std::max(worstSpine, spineProbe.Gap());
        worstNeck = std::max(worstNeck, neckProbe.Gap());
        Vec3 a = head->transform()->rotation() * neck->axis();
        Vec3 b = chest->transform()->rotation() * neckAxisOnChest;
        worstAxis = std::min(worstAxis, glm::dot(a, b));
    }
    // Everything flew together, and the joints held within a few centimetres.
    for (GameObject* part : {pelvis, chest, head}) EXPECT_GT(part->transform()->position().x, 4.0f) << part->name();
    EXPECT_LT(worstSpine, 0.05f);
    EXPECT_LT(worstNeck, 0.05f);
    EXPECT_GT(worstAxis, 0.98f); // the head only turns about its hinge
}

TEST_F(JointsTest, DestroyingABodyRemovesItsJoints) {
    BuildRagdoll();
    Steps(1);
    Object::Destroy(chest);
    Steps(1);
    EXPECT_FALSE(neck->isActive());
    // The head is free now: it drops on its own while the pelvis is flung aside.
    pelvisBody->AddForce(Vec3(10, 0, 0), ForceMode::VelocityChange);
    Steps(30);
    EXPECT_GT(glm::length(pelvis->transform()->position() - head->transform()->position()), 2.0f);
}

TEST_F(JointsTest, AJointRebuildsWhenItsBodyComesBack) {
    BuildRagdoll();
    Steps(1);
    chest->SetActive(false);
    Steps(1);
    EXPECT_FALSE(spine->isActive());
    EXPECT_FALSE(neck->isActive());
    chest->SetActive(true);
    Steps(1);
    EXPECT_TRUE(spine->isActive());
    EXPECT_TRUE(neck->isActive());
}

TEST_F(JointsTest, ARagdollTurnedToTriggersFallsThroughTheFloorStillJointed) {
    // Dying fighters' ragdolls switch every collider to a trigger and fly through everything.
    Floor();
    auto* floorLog = GameObject::Find("Floor")->AddComponent<ContactLog>();
    BuildRagdoll();
    Steps(1);
    AnchorProbe spineProbe = AnchorProbe::Of(spine);
    for (GameObject* part : {pelvis, chest, head}) part->GetComponent<Collider>()->SetIsTrigger(true);
    pelvisBody->AddForce(Vec3(0, 2, 0), ForceMode::VelocityChange);
    Steps(60);
    EXPECT_LT(pelvis->transform()->position().y, -2.0f);
    EXPECT_LT(spineProbe.Gap(), 0.05f);
    EXPECT_TRUE(spine->isActive());
    // Passing the floor, each part is reported once as a trigger and never as a collision.
    EXPECT_EQ(floorLog->Count("trigger-enter"), 3);
    EXPECT_EQ(floorLog->Count("collision-enter"), 0);
}

TEST_F(JointsTest, HingeToTheWorldSwingsAboutItsAnchor) {
    GameObject* bob = Make("Bob", Vec3(1, 0, 0));
    AddSphere(bob, 0.1f);
    AddBody(bob);
    auto* hinge = bob->AddComponent<HingeJoint>();
    hinge->SetAnchor(Vec3(-1, 0, 0)); // the world origin
    hinge->SetAxis(Vec3(0, 0, 1));
    float lowest = 0;
    for (int i = 0; i < 100; ++i) {
        Steps(1);
        EXPECT_NEAR(glm::length(bob->transform()->position()), 1.0f, 0.02f);
        lowest = std::min(lowest, bob->transform()->position().y);
    }
    EXPECT_LT(lowest, -0.9f);
    EXPECT_NEAR(bob->transform()->position().z, 0.0f, 1e-3f);
}

} // namespace
