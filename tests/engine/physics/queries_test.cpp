// Scene queries: casts and overlaps against layers and triggers, nearest first; layer names.
#include "tests/engine/physics/PhysicsFixture.h"

#include <array>

using namespace physicstest;

namespace {

/// Along +z from the origin: a trigger sphere T (r 1 at z 5), a sphere on layer "Hidden" (r 0.5 at
/// z 7.2), a sphere S (r 1 at z 10). Beside them a box B (2 wide at x 5, z 10) and an upright
/// capsule C (r 0.5, height 3, at x −5, z 10).
class QueriesTest : public PhysicsTest {
protected:
    // The base SetUp runs first, before any object is made. No shape here gets a Rigidbody, which
    // is why the cast test can expect a null hit.rigidbody.
    void SetUp() override {
        PhysicsTest::SetUp();
        LayerMask::SetLayerName(21, "Hidden");
        AddSphere(Make("T", Vec3(0, 0, 5)), 1.0f, true);
        GameObject* hidden = Make("Hidden", Vec3(0, 0, 7.2f));
        hidden->SetLayer(21);
        AddSphere(hidden, 0.5f);
        AddSphere(Make("S", Vec3(0, 0, 10)), 1.0f);
        AddBox(Make("B", Vec3(5, 0, 10)), Vec3(2));
        AddCapsule(Make("C", Vec3(-5, 0, 10)), 0.5f, 3.0f);
    }
    // Shift binds tighter than |, so kBoth is bit 0 of the Default layer plus bit 21, the layer
    // SetUp gives to Hidden. With kDefault alone a query passes through Hidden and can reach S
    // behind it.
    static constexpr int kDefault = 1 << LayerMask::Default;
    static constexpr int kBoth = kDefault | 1 << 21;
};

// Runs one table through the three kinds of cast, all along +z. A case's distance is how far the
// caster travels, not how far the touched point lies: a sphere of radius 0.5 meets S after 10 - 1
// - 0.5 = 8.5, while the point is at z 9.
TEST_F(QueriesTest, CastsFindTheNearestMatchingCollider) {
    using Q = QueryTriggerInteraction;
    enum Kind { Ray, Sphere, Capsule };
    struct Case {
        const char* what;
        Kind kind;
        Vec3 origin; // capsule: the middle of a core along x of length `core`
        // A ray uses neither value and a sphere uses just the radius. The core excludes the round
        // caps, so a capsule is core + 2 * radius long.
        float radius, core;
        int mask;
        Q triggers;
        float maxDistance;
        const char* expected; // null: no hit
        float distance;
        Vec3 point;
    };
    // The edge case works out as follows: B ends at x 6, so a centre at x 6.3 is 0.3 to the side.
    // A radius of 0.5 touches the edge when it is still sqrt(0.25 - 0.09) = 0.4 short of z 9,
    // hence 8.6. At x 6.6 the side gap of 0.6 exceeds the radius and the sphere passes. The ray
    // limit of 8.9 stops just before S at 9, and a ray that starts inside S doesn't report S.
    const Case cases[] = {
        {"ray, triggers ignored", Ray, Vec3(0), 0, 0, kDefault, Q::Ignore, 100, "S", 9.0f, Vec3(0, 0, 9)},
        {"ray sees the trigger", Ray, Vec3(0), 0, 0, kDefault, Q::Collide, 100, "T", 4.0f, Vec3(0, 0, 4)},
        {"ray with the hidden layer", Ray, Vec3(0), 0, 0, kBoth, Q::Ignore, 100, "Hidden", 6.7f, Vec3(0, 0, 6.7f)},
        {"ray too short", Ray, Vec3(0), 0, 0, kDefault, Q::Ignore, 8.9f, nullptr, 0, Vec3(0)},
        {"ray from inside S", Ray, Vec3(0, 0, 10), 0, 0, kDefault, Q::Ignore, 100, nullptr, 0, Vec3(0)},
        {"sphere onto S", Sphere, Vec3(0), 0.5f, 0, kDefault, Q::Ignore, 100, "S", 8.5f, Vec3(0, 0, 9)},
        {"sphere onto B's face", Sphere, Vec3(5, 0, 0), 0.5f, 0, kDefault, Q::Ignore, 100, "B", 8.5f, Vec3(5, 0, 9)},
        {"sphere onto B's edge", Sphere, Vec3(6.3f, 0, 0), 0.5f, 0, kDefault, Q::Ignore, 100, "B", 8.6f, Vec3(6, 0, 9)},
        {"sphere grazing past B", Sphere, Vec3(6.6f, 0, 0), 0.5f, 0, kDefault, Q::Ignore, 100, nullptr, 0, Vec3(0)},
        {"sphere onto C", Sphere, Vec3(-5, 0.5f, 0), 0.25f, 0, kDefault, Q::Ignore, 100, "C", 9.25f, Vec3(-5, 0.5f, 9.5f)},
        {"capsule onto S", Capsule, Vec3(0), 0.25f, 1.0f, kDefault, Q::Ignore, 100, "S", 8.75f, Vec3(0, 0, 9)},
        {"capsule onto B", Capsule, Vec3(5, 0, 0), 0.25f, 1.0f, kDefault, Q::Ignore, 100, "B", 8.75f, Vec3(5, 0, 9)},
        {"capsule onto C", Capsule, Vec3(-5, 0, 0), 0.25f, 1.0f, kDefault, Q::Ignore, 100, "C", 9.25f, Vec3(-5, 0, 9.5f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RaycastHit hit;
        Vec3 half(0.5f * c.core, 0, 0);
        // The ray's direction has length 2 on purpose: the expected distances stay in world units
        // (S at 9, not 4.5), so this also checks that the length of the direction doesn't scale
        // the result.
        bool found = c.kind == Ray      ? Physics::Raycast(c.origin, Vec3(0, 0, 2), hit, c.maxDistance, c.mask, c.triggers)
                     : c.kind == Sphere ? Physics::SphereCast(c.origin, c.radius, Vec3(0, 0, 1), hit, c.maxDistance, c.mask, c.triggers)
                                        : Physics::CapsuleCast(c.origin - half, c.origin + half, c.radius, Vec3(0, 0, 1), hit,
                                                               c.maxDistance, c.mask, c.triggers);
        // For an expected miss the fields of hit are not looked at; the remaining checks need a
        // collider.
        if (!c.expected) {
            EXPECT_FALSE(found);
            continue;
        }
        // Must be an ASSERT: the next lines dereference hit.collider. A failure here leaves the
        // whole test, so later cases don't run.
        ASSERT_TRUE(found);
        EXPECT_EQ(hit.collider->gameObject()->name(), c.expected);
        EXPECT_NEAR(hit.distance, c.distance, 2e-3f);
        // A capsule lying flat on a face touches along a line: only the depth is fixed.
        if (c.kind == Capsule) EXPECT_NEAR(hit.point.z, c.point.z, 2e-3f);
        else EXPECT_NEAR(glm::length(hit.point - c.point), 0.0f, 2e-3f);
        // The edge hit has the most slanted normal, from (6, 0, 9) towards the centre at (6.3, 0,
        // 8.6): its z is -0.4 / 0.5 = -0.8. The limit of -0.5 leaves room for it.
        EXPECT_LT(hit.normal.z, -0.5f); // facing back along the cast
        EXPECT_EQ(hit.transform, hit.collider->transform());
        EXPECT_EQ(hit.rigidbody, nullptr);
    }
}

TEST_F(QueriesTest, AllHitsComeNearestFirstAndNonAllocKeepsTheNearest) {
    // All layers and triggers are on, so T at 4, Hidden at 6.7 and S at 9 all count. B and C stand
    // 5 to the side and are missed.
    std::vector<RaycastHit> all =
        Physics::RaycastAll(Vec3(0), Vec3(0, 0, 1), 100, Physics::kAllLayers, QueryTriggerInteraction::Collide);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].collider->gameObject()->name(), "T");
    EXPECT_EQ(all[1].collider->gameObject()->name(), "Hidden");
    EXPECT_EQ(all[2].collider->gameObject()->name(), "S");
    std::array<RaycastHit, 2> two;
    // Three colliders lie on the path but there are two slots. The result is the number written,
    // and the one dropped must be S, the farthest.
    ASSERT_EQ(Physics::SphereCastNonAlloc(Vec3(0), 0.1f, Vec3(0, 0, 1), two, 100, Physics::kAllLayers,
                                          QueryTriggerInteraction::Collide),
              2);
    EXPECT_EQ(two[0].collider->gameObject()->name(), "T");
    EXPECT_EQ(two[1].collider->gameObject()->name(), "Hidden");
}

TEST_F(QueriesTest, GlobalTriggerSettingAppliesToUseGlobal) {
    RaycastHit hit;
    // The trigger argument is left out, so the global setting decides. It has to be on at this
    // point for T to be hit.
    ASSERT_TRUE(Physics::Raycast(Vec3(0), Vec3(0, 0, 1), hit, 100, kDefault));
    EXPECT_EQ(hit.collider->gameObject()->name(), "T");
    Physics::SetQueriesHitTriggers(false);
    ASSERT_TRUE(Physics::Raycast(Vec3(0), Vec3(0, 0, 1), hit, 100, kDefault));
    EXPECT_EQ(hit.collider->gameObject()->name(), "S");
}

TEST_F(QueriesTest, OverlapsListTouchingCollidersNearestFirst) {
    using Q = QueryTriggerInteraction;
    // Keeps the order of the query's result, so the comparisons below check the sorting as well as
    // the contents.
    auto names = [](const std::vector<Collider*>& cs) {
        std::vector<std::string> n;
        for (Collider* c : cs) n.push_back(c->gameObject()->name());
        return n;
    };
    // The centre of Hidden, so its distance is 0. T ends at z 6, a gap of 1.2, and S begins at z
    // 9, a gap of 1.8; both are within the radius of 2.
    Vec3 at(0, 0, 7.2f);
    EXPECT_EQ(names(Physics::OverlapSphere(at, 2.0f, Physics::kAllLayers, Q::Collide)),
              (std::vector<std::string>{"Hidden", "T", "S"}));
    EXPECT_EQ(names(Physics::OverlapSphere(at, 2.0f, Physics::kAllLayers, Q::Ignore)),
              (std::vector<std::string>{"Hidden", "S"}));
    EXPECT_EQ(names(Physics::OverlapSphere(at, 2.0f, kDefault, Q::Collide)), (std::vector<std::string>{"T", "S"}));
    // The vector holds half extents: the box reaches z 8.5 + 0.6 = 9.1 and enters B at 9. Read as
    // full sizes it would stop at 8.8 and miss.
    EXPECT_EQ(names(Physics::OverlapBox(Vec3(5, 0, 8.5f), Vec3(0.2f, 0.2f, 0.6f))), (std::vector<std::string>{"B"}));
    // C ends at y 1.5, 0.5 below the lower core end at y 2, so the radius of 0.6 reaches it.
    EXPECT_EQ(names(Physics::OverlapCapsule(Vec3(-5, 2, 10), Vec3(-5, 5, 10), 0.6f)), (std::vector<std::string>{"C"}));
    EXPECT_FALSE(Physics::CheckSphere(Vec3(0, 0, 2), 0.5f));
    EXPECT_TRUE(Physics::CheckSphere(Vec3(0, 0, 3.8f), 0.5f, kDefault, Q::Collide));
    EXPECT_FALSE(Physics::CheckSphere(Vec3(0, 0, 3.8f), 0.5f, kDefault, Q::Ignore));
    EXPECT_TRUE(Physics::CheckCapsule(Vec3(-3, 0, 10), Vec3(3, 0, 10), 0.1f));
    // Turned by 45 degrees, the box points an edge down, 0.25 * sqrt(2) = 0.354 below its centre.
    // From y 1.2 that reaches 0.846, inside S, whose top is at y 1; from 1.5 it stops at 1.146.
    EXPECT_TRUE(Physics::CheckBox(Vec3(0, 1.2f, 10), Vec3(0.25f), Quaternion::Euler(0, 0, 45)));
    EXPECT_FALSE(Physics::CheckBox(Vec3(0, 1.5f, 10), Vec3(0.25f), Quaternion::Euler(0, 0, 45)));
}

// No step runs between a change and the query after it, so queries must pick up new and
// deactivated colliders by themselves. Late's surface at z 1.5 hides S until it is switched off.
TEST_F(QueriesTest, CollidersEnabledThisFrameAreFoundAndDisabledOnesAreNot) {
    GameObject* late = Make("Late", Vec3(0, 0, 2));
    AddSphere(late, 0.5f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vec3(0), Vec3(0, 0, 1), hit, 100, kDefault, QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.collider->gameObject(), late);
    late->SetActive(false);
    ASSERT_TRUE(Physics::Raycast(Vec3(0), Vec3(0, 0, 1), hit, 100, kDefault, QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.collider->gameObject()->name(), "S");
}

TEST_F(QueriesTest, BadInputsAreRefusedWithALogLine) {
    RaycastHit hit;
    // A zero vector has no direction to cast along. Each refusal shows twice: as a plain miss to
    // the caller and as text in the log.
    EXPECT_FALSE(Physics::Raycast(Vec3(0), Vec3(0), hit));
    EXPECT_TRUE(Logged("direction non-zero"));
    EXPECT_FALSE(Physics::SphereCast(Vec3(0), -1.0f, Vec3(0, 0, 1), hit));
    EXPECT_TRUE(Logged("must not be negative"));
}

// Layer names are shared static state and this test has no fixture, so it resets them at both
// ends: first to drop names such as "Hidden" left by other tests, last so "Hero" doesn't leak out.
TEST(LayerMaskTest, PresetNamesMasksAndRenaming) {
    LayerMask::ResetNames();
    EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
    EXPECT_EQ(LayerMask::NameToLayer("Ignore Raycast"), 2);
    EXPECT_EQ(LayerMask::NameToLayer("UI"), 5);
    EXPECT_EQ(LayerMask::NameToLayer("Player"), LayerMask::Player);
    EXPECT_EQ(LayerMask::NameToLayer("3DUI"), 11);
    EXPECT_EQ(LayerMask::NameToLayer("Nope"), -1);
    EXPECT_EQ(LayerMask::GetMask("Default", "Player"), 1 | 1 << 8);
    // An unknown name adds no bit to the mask; its -1 from NameToLayer must not end up in a shift.
    EXPECT_EQ(LayerMask::GetMask("PreventPassing", "Nope"), 1 << 10);
    EXPECT_EQ(LayerMask::LayerToName(9), "IdleEntity");
    EXPECT_FALSE(LayerMask::SetLayerName(8, "Hero")); // a preset keeps its name
    EXPECT_TRUE(LayerMask::SetLayerName(12, "Hero"));
    EXPECT_FALSE(LayerMask::SetLayerName(13, "Hero")); // one name, one layer
    EXPECT_EQ(LayerMask::NameToLayer("Hero"), 12);
    // Contains takes a layer number, not a mask: GetMask gives 1 << 12 and the question is about
    // 12.
    EXPECT_TRUE(LayerMask(LayerMask::GetMask("Hero")).Contains(12));
    LayerMask::ResetNames();
    EXPECT_EQ(LayerMask::NameToLayer("Hero"), -1);
}

} // namespace
