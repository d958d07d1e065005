// Trigger and collision calls: when they come, to whom, and what a callback may do meanwhile.
#include "tests/engine/physics/PhysicsFixture.h"

using namespace physicstest;

namespace {

class ContactsTest : public PhysicsTest {
protected:
    /// A static sphere trigger at the origin with a log, and a kinematic body inside it.
    void SetUpTriggerAndVisitor() {
        zone = Make("Zone", Vec3(0, 0, 0));
        AddSphere(zone, 1.0f, true);
        zoneLog = zone->AddComponent<ContactLog>();
        visitor = Make("Visitor", Vec3(0.5f, 0, 0));
        visitorCollider = AddBox(visitor, Vec3(0.5f));
        AddBody(visitor, true);
        visitorLog = visitor->AddComponent<ContactLog>();
    }
    GameObject* zone = nullptr;
    GameObject* visitor = nullptr;
    BoxCollider* visitorCollider = nullptr;
    ContactLog* zoneLog = nullptr;
    ContactLog* visitorLog = nullptr;
};

TEST_F(ContactsTest, TriggerReportsEnterOnceAndExitWhenLeft) {
    SetUpTriggerAndVisitor();
    Steps(5);
    EXPECT_EQ(zoneLog->lines, (std::vector<std::string>{"trigger-enter Visitor"}));
    EXPECT_EQ(visitorLog->lines, (std::vector<std::string>{"trigger-enter Zone"}));
    visitor->transform()->SetPosition(Vec3(5, 0, 0));
    Steps(3);
    EXPECT_EQ(zoneLog->Count("trigger-exit Visitor"), 1);
    EXPECT_EQ(visitorLog->Count("trigger-exit Zone"), 1);
    EXPECT_EQ(zoneLog->lines.size(), 2u);
}

TEST_F(ContactsTest, DeactivationReportsExitAndReactivationEntersAgain) {
    SetUpTriggerAndVisitor();
    Steps(2);
    visitor->SetActive(false);
    // The exit comes at once; the inactive side hears nothing.
    EXPECT_EQ(zoneLog->lines, (std::vector<std::string>{"trigger-enter Visitor", "trigger-exit Visitor"}));
    EXPECT_EQ(visitorLog->lines.size(), 1u);
    Steps(2);
    EXPECT_EQ(zoneLog->lines.size(), 2u);
    visitor->SetActive(true);
    Steps(1);
    EXPECT_EQ(zoneLog->Count("trigger-enter Visitor"), 2);
    EXPECT_EQ(visitorLog->Count("trigger-enter Zone"), 2);
}

TEST_F(ContactsTest, ReEnablingAColliderWithTheOverlapStillPresentEntersAgain) {
    SetUpTriggerAndVisitor();
    Steps(2);
    // Off and on within one frame, as a dash does: one exit, then a fresh enter.
    visitorCollider->SetEnabled(false);
    visitorCollider->SetEnabled(true);
    Steps(1);
    EXPECT_EQ(zoneLog->lines,
              (std::vector<std::string>{"trigger-enter Visitor", "trigger-exit Visitor", "trigger-enter Visitor"}));
}

TEST_F(ContactsTest, DestroyingAnObjectInsideATriggerReportsItsExit) {
    SetUpTriggerAndVisitor();
    Steps(2);
    Object::Destroy(visitor);
    Steps(1);
    EXPECT_EQ(zoneLog->lines, (std::vector<std::string>{"trigger-enter Visitor", "trigger-exit Visitor"}));
    Steps(2);
    EXPECT_EQ(zoneLog->lines.size(), 2u);
    EXPECT_EQ(PhysicsWorld::Get().stats().touching, 0);
}

TEST_F(ContactsTest, ATriggerNeverReportsItselfOrItsOwnBody) {
    // A fighter: a kinematic body with a solid capsule and a larger trigger capsule on itself and
    // on a child. Alone, nothing is reported.
    GameObject* fighter = Make("Fighter", Vec3(0, 1, 0));
    AddCapsule(fighter, 0.5f, 2.0f);
    AddCapsule(fighter, 0.6f, 2.2f, true);
    AddBody(fighter, true);
    GameObject* sense = GameObject::Create("Sense", fighter->transform());
    AddSphere(sense, 0.8f, true);
    auto* log = fighter->AddComponent<ContactLog>();
    auto* senseLog = sense->AddComponent<ContactLog>();
    Steps(3);
    fighter->transform()->SetPosition(Vec3(1, 1, 0));
    Steps(3);
    EXPECT_TRUE(log->lines.empty());
    EXPECT_TRUE(senseLog->lines.empty());
}

TEST_F(ContactsTest, CallsGoToTheColliderObjectAndToItsBodyObject) {
    SetUpTriggerAndVisitor();
    // A child collider of the visitor's body: calls reach the child and the body's object once each.
    GameObject* hand = GameObject::Create("Hand", visitor->transform());
    hand->transform()->SetLocalPosition(Vec3(0, 0, 0.2f));
    AddSphere(hand, 0.1f);
    auto* handLog = hand->AddComponent<ContactLog>();
    Steps(2);
    EXPECT_EQ(handLog->lines, (std::vector<std::string>{"trigger-enter Zone"}));
    EXPECT_EQ(visitorLog->Count("trigger-enter Zone"), 2); // its own box and the hand
    EXPECT_EQ(zoneLog->Count("trigger-enter"), 2);
}

TEST_F(ContactsTest, StaticTriggerAndStaticColliderReportNothing) {
    GameObject* zone = Make("Zone", Vec3(0, 0, 0));
    AddSphere(zone, 1.0f, true);
    auto* log = zone->AddComponent<ContactLog>();
    GameObject* wall = Make("Wall", Vec3(0.5f, 0, 0));
    AddBox(wall, Vec3(1));
    Steps(3);
    EXPECT_TRUE(log->lines.empty());
}

TEST_F(ContactsTest, IgnoredLayerPairsNeverTouch) {
    LayerMask::SetLayerName(20, "Ghost");
    int ghost = LayerMask::NameToLayer("Ghost");
    ASSERT_EQ(ghost, 20);
    Physics::IgnoreLayerCollision(ghost, LayerMask::Default);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(LayerMask::Default, ghost));
    SetUpTriggerAndVisitor();
    visitor->SetLayer(ghost);
    Steps(3);
    EXPECT_TRUE(zoneLog->lines.empty());
    // Allowing the pair again lets the overlap through.
    Physics::IgnoreLayerCollision(ghost, LayerMask::Default, false);
    Steps(1);
    EXPECT_EQ(zoneLog->lines, (std::vector<std::string>{"trigger-enter Visitor"}));
    // Moving the visitor to the ignored layer ends the contact.
    Physics::IgnoreLayerCollision(ghost, LayerMask::Default);
    Steps(1);
    EXPECT_EQ(zoneLog->Count("trigger-exit Visitor"), 1);
}

TEST_F(ContactsTest, KinematicCapsuleStrikesADynamicBoxOnceAndTheBoxFliesOff) {
    Floor();
    // A fighter-like striker: kinematic capsule with a trigger, moved each step by speed × dt; its
    // trigger's enter pushes the struck body away, as the game's dash does.
    GameObject* striker = Make("Striker", Vec3(-4, 1, 0));
    AddCapsule(striker, 0.5f, 2.0f);
    AddCapsule(striker, 0.6f, 2.2f, true);
    Rigidbody* rb = AddBody(striker, true);
    auto* log = striker->AddComponent<ContactLog>();
    GameObject* box = Make("Crate", Vec3(0, 0.5f, 0));
    AddBox(box, Vec3(1));
    Rigidbody* crate = AddBody(box);
    int strikes = 0;
    log->onTriggerEnter = [&](Collider* other) {
        Rigidbody* body = other->attachedRigidbody();
        if (!body || other->isTrigger()) return;
        ++strikes;
        Vec3 n = glm::normalize(body->position() - striker->transform()->position());
        body->AddForce(Vec3(100 * n.x, 50, 100 * n.z), ForceMode::Impulse);
    };
    StepSeconds(0.5f);
    const float speed = 8.0f;
    for (int i = 0; i < 100; ++i) {
        rb->MovePosition(rb->position() + Vec3(speed * Time::fixedDeltaTime(), 0, 0));
        Steps(1);
    }
    EXPECT_EQ(strikes, 1);
    EXPECT_EQ(log->Count("trigger-enter Crate"), 1);
    EXPECT_GT(box->transform()->position().x, striker->transform()->position().x + 5.0f);
    EXPECT_GT(crate->velocity().x, 10.0f);
}

TEST_F(ContactsTest, KinematicBodiesReportCollisionsWithStaticAndKinematicBodies) {
    GameObject* wall = Make("Wall", Vec3(0, 0, 0));
    AddBox(wall, Vec3(1, 4, 4));
    auto* wallLog = wall->AddComponent<ContactLog>();
    GameObject* a = Make("A", Vec3(-3, 0, 0));
    AddSphere(a, 0.5f);
    AddBody(a, true);
    auto* aLog = a->AddComponent<ContactLog>();
    GameObject* b = Make("B", Vec3(-4, 0, 0));
    AddSphere(b, 0.5f);
    AddBody(b, true);
    Steps(1);
    EXPECT_EQ(aLog->Count("collision-enter B"), 1); // the two kinematic spheres touch
    a->transform()->SetPosition(Vec3(-0.9f, 0, 0));
    Steps(1);
    ASSERT_EQ(wallLog->Count("collision-enter A"), 1);
    EXPECT_EQ(aLog->Count("collision-exit B"), 1);
    const Collision& c = aLog->collisions.back();
    ASSERT_EQ(c.contactCount, 1);
    EXPECT_NEAR(c.GetContact(0).normal.x, -1.0f, 1e-3f); // from the wall towards A
    EXPECT_NEAR(c.GetContact(0).separation, -0.1f, 1e-3f);
    a->transform()->SetPosition(Vec3(-3, 0, 0));
    Steps(1);
    EXPECT_EQ(wallLog->Count("collision-exit A"), 1);
}

TEST_F(ContactsTest, CallbacksMayDestroyAndDeactivateDuringDelivery) {
    // Three visitors enter one trigger in the same step; the first call destroys one of the
    // others at once and deactivates the third. Nothing dangles and the counts balance.
    GameObject* zone = Make("Zone", Vec3(0, 0, 0));
    AddSphere(zone, 2.0f, true);
    auto* zoneLog = zone->AddComponent<ContactLog>();
    std::vector<GameObject*> visitors;
    for (int i = 0; i < 3; ++i) {
        GameObject* v = Make("V" + std::to_string(i), Vec3(0.3f * i, 0, 0));
        AddSphere(v, 0.2f);
        AddBody(v, true);
        visitors.push_back(v);
    }
    bool once = false;
    zoneLog->onTriggerEnter = [&](Collider* other) {
        if (once) return;
        once = true;
        for (GameObject* v : visitors)
            if (v != other->gameObject()) {
                if (!v->activeSelf()) continue;
                if (v->name() == "V1" || (other->gameObject()->name() == "V1" && v->name() == "V0"))
                    Object::DestroyImmediate(v);
                else v->SetActive(false);
            }
    };
    Steps(3);
    int enters = zoneLog->Count("trigger-enter"), exits = zoneLog->Count("trigger-exit");
    EXPECT_GE(enters, 1);
    EXPECT_EQ(enters - exits, 1); // only the caller's visitor is still inside
    EXPECT_EQ(PhysicsWorld::Get().stats().touching, 1);
}

TEST_F(ContactsTest, SwitchingTheTriggerFlagChangesTheKindOfContact) {
    GameObject* pad = Make("Pad", Vec3(0, 0, 0));
    BoxCollider* padCollider = AddBox(pad, Vec3(2, 0.2f, 2));
    auto* padLog = pad->AddComponent<ContactLog>();
    GameObject* body = Make("Body", Vec3(0, 0.5f, 0));
    AddSphere(body, 0.45f);
    AddBody(body, true);
    Steps(1);
    EXPECT_EQ(padLog->lines, (std::vector<std::string>{"collision-enter Body"}));
    padCollider->SetIsTrigger(true);
    Steps(1);
    EXPECT_EQ(padLog->lines,
              (std::vector<std::string>{"collision-enter Body", "collision-exit Body", "trigger-enter Body"}));
}

} // namespace
