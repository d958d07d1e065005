// Transform hierarchy: world and local values, reparenting, lookups.
#include "tests/testkit/TestApp.h"

using namespace engine;

namespace {
using TransformTest = testkit::TestApp;
void ExpectVec(const Vec3& a, const Vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
} // namespace

TEST_F(TransformTest, WorldValuesComposeThroughParents) {
    Transform* p = GameObject::Create("p")->transform();
    Transform* c = GameObject::Create("c", p)->transform();
    p->SetPosition({10, 0, 0});
    p->SetRotation(Quaternion::Euler(0, 90, 0));
    p->SetLocalScale({2, 2, 2});
    c->SetLocalPosition({0, 0, 1});
    // Local (0, 0, 1) is scaled to (0, 0, 2), turned by the yaw to (2, 0, 0) and moved by 10 to x
    // = 12.
    ExpectVec(c->position(), {12, 0, 0});
    ExpectVec(c->forward(), {1, 0, 0});
    c->SetPosition({10, 0, 4});
    // The same steps backwards: (0, 0, 4) from the parent, turned back to (-4, 0, 0), then halved
    // by the scale.
    ExpectVec(c->localPosition(), {-2, 0, 0});
    ExpectVec(p->InverseTransformPoint(p->TransformPoint({1, 2, 3})), {1, 2, 3});
    p->SetPosition({0, 0, 0}); // children follow
    ExpectVec(c->position(), {0, 0, 4});
}

TEST_F(TransformTest, SetParentKeepsWorldPoseOrLocalValues) {
    Transform* p = GameObject::Create("p")->transform();
    p->SetPosition({5, 0, 0});
    Transform* a = GameObject::Create("a")->transform();
    a->SetPosition({1, 1, 1});
    // Keeping the world pose rewrites the local position: 1 - 5 gives x = -4.
    a->SetParent(p, true);
    ExpectVec(a->position(), {1, 1, 1});
    ExpectVec(a->localPosition(), {-4, 1, 1});
    Transform* b = GameObject::Create("b")->transform();
    b->SetLocalPosition({1, 1, 1});
    // Keeping the local values moves the object in the world instead: 1 + 5 gives x = 6.
    b->SetParent(p, false);
    ExpectVec(b->position(), {6, 1, 1});
    // `a` is already a child of `p`, so this would close a loop; the call logs and leaves `p`
    // without a parent.
    p->SetParent(a); // a cycle is refused
    EXPECT_EQ(p->parent(), nullptr);
    EXPECT_TRUE(Logged("cannot become a child"));
}

TEST_F(TransformTest, FindSiblingsAndPaths) {
    Transform* root = GameObject::Create("Root")->transform();
    Transform* arm = GameObject::Create("Arm", root)->transform();
    Transform* hand = GameObject::Create("LeftHand", arm)->transform();
    Transform* other = GameObject::Create("Other", root)->transform();
    EXPECT_EQ(root->Find("Arm/LeftHand"), hand);
    // Find follows the path one level per name, so a grandchild's bare name misses, while FindDeep
    // searches further down.
    EXPECT_EQ(root->Find("LeftHand"), nullptr);
    EXPECT_EQ(root->FindDeep("LeftHand"), hand);
    EXPECT_EQ(other->GetSiblingIndex(), 1);
    other->SetAsFirstSibling();
    EXPECT_EQ(root->GetChild(0), other);
    EXPECT_EQ(GameObject::Find("Root/Arm/LeftHand"), hand->gameObject());
    // An index past the last child gives null.
    EXPECT_EQ(root->GetChild(5), nullptr);
}
