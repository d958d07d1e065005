// Water splashes, the mesh morph, the fireball-hit pool and the material helpers.
#include "foundation/Material_Color.h"
#include "foundation/MeshTransform.h"
#include "foundation/Model.h"
#include "foundation/SoundManager.h"
#include "foundation/VfxController.h"
#include "foundation/Water.h"

#include "engine/audio/AudioMixer.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/kit/ObjectPool.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "tests/testkit/TestApp.h"

using namespace engine;

namespace {

// Checks visual helpers by their side effects: sounds started, pooled objects alive, vertices
// produced and material values stored. The water tests build a trigger volume and drop bodies into
// it, so a splash travels from physics through the water to the effect pool and the speaker. They
// share a static listener hook and a backend counter that keeps growing, so the hook is reset
// after each test and the counts are compared as differences. The other tests need no physics and
// build what they use in place.
class WaterTest : public testkit::TestApp {
protected:
    void SetUp() override {
        TestApp::SetUp();
        AudioMixer::Install(true);
        PhysicsWorld::Install();
        splash = Prefab::Register("Tests/Splash", [] { return GameObject::Create("Splash"); });
        vfx = GameObject::Create("Vfx")->AddComponent<VfxController>();
        vfx->water = splash;
        // Bodies appear at x = 0, so a listener at x = 5 hears them at 1 - 5/10, or half volume.
        Water::listenerPosition = [] { return Vec3(5, 0, 0); };
        GameObject* lake = GameObject::Create("Lake");
        lake->AddComponent<Water>();
        auto* volume = lake->AddComponent<BoxCollider>();
        // Reaches from -1 to 1 in height, so bones placed at 0, 0.2 and 0.4 start inside it.
        volume->SetSize(Vec3(10, 2, 10));
        volume->SetIsTrigger(true);
        // Wakes the manager now, so that whatever it starts on waking isn't counted as a splash.
        Ostra::Common::SoundManager::Instance();
    }
    void TearDown() override {
        // The hook is static and would otherwise carry over into later tests.
        Water::listenerPosition = nullptr;
        AudioMixer::Uninstall();
        TestApp::TearDown();
    }
    /// A ragdoll: a root with `parts` bodies, every one inside the water from the start.
    static GameObject* Ragdoll(int parts) {
        GameObject* root = GameObject::Create("Ragdoll");
        for (int i = 0; i < parts; ++i) {
            GameObject* bone = GameObject::Create("Bone");
            bone->transform()->SetParent(root->transform());
            bone->transform()->SetPosition(Vec3(0, 0.2f * static_cast<float>(i), 0));
            bone->AddComponent<BoxCollider>()->SetSize(Vec3(0.2f));
            // Each bone has a body and a collider of its own; the root they share is what marks
            // them as one ragdoll.
            bone->AddComponent<Rigidbody>();
        }
        return root;
    }
    static int Starts() { return static_cast<NullAudioBackend*>(AudioMixer::backend())->starts; }
    const Prefab* splash = nullptr;
    VfxController* vfx = nullptr;
};

TEST_F(WaterTest, BodyWhoseCollidersEnterTogetherSplashesOnce) {
    Step();
    const int before = Starts();
    Ragdoll(3);
    // Steps by the physics interval, so that the trigger contacts are found within these two
    // frames.
    Step(2, Time::fixedDeltaTime());
    EXPECT_EQ(Starts() - before, 1) << "one splash sound for the whole body";
    EXPECT_EQ(ObjectPool::LiveCount(), 1) << "one splash effect";
    EXPECT_NEAR(Ostra::Common::SoundManager::Instance()->speaker->volume(), 0.5f, 0.01f)
        << "about 5 units from the listener (the body has fallen a little) is half volume";

    Ragdoll(2); // a second body splashes on its own
    Step(2, Time::fixedDeltaTime());
    EXPECT_EQ(Starts() - before, 2);
    EXPECT_EQ(ObjectPool::LiveCount(), 2);

    StepSeconds(Water::kEffectSeconds + 0.1f);
    EXPECT_EQ(ObjectPool::LiveCount(), 0) << "effects go back to the pool after 3 s";
}

TEST(WaterVolume, FadesToSilenceAtTenUnits) {
    // Volume falls in a line as 1 - distance/10: 2.5 gives 0.75. At 25 that would be -1.5, so it
    // is held at 0.
    const std::pair<float, float> cases[] = {{0.0f, 1.0f}, {2.5f, 0.75f}, {10.0f, 0.0f}, {25.0f, 0.0f}};
    for (auto [distance, volume] : cases) EXPECT_FLOAT_EQ(Water::VolumeAt(distance), volume) << distance;
}

class VisualTest : public testkit::TestApp {};

TEST_F(VisualTest, MeshMorphFollowsRangeClampedToZeroOne) {
    auto from = std::make_shared<Mesh>("from");
    from->SetVertices({Vec3(0), Vec3(1, 0, 0), Vec3(0, 1, 0)});
    from->SetTriangles({0, 1, 2});
    auto to = std::make_shared<Mesh>("to");
    // The fourth vertex has no partner in the source mesh, so it must be ignored and not read into
    // the result.
    to->SetVertices({Vec3(0, 2, 0), Vec3(3, 0, 0), Vec3(0, 5, 0), Vec3(9)}); // one extra vertex
    GameObject* go = GameObject::Create("Morph");
    auto* filter = go->AddComponent<MeshFilter>();
    auto* morph = go->AddComponent<MeshTransform>();
    morph->meshFrom = from;
    morph->meshTo = to;

    struct Case {
        float range;
        float blend; // expected share of `to`
    };
    // Ranges outside 0 to 1 are held at the nearer end. The order jumps about, so a blend that
    // built on the previous result instead of on the source would show up.
    const Case cases[] = {{0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {-2.0f, 0.0f}, {3.0f, 1.0f}};
    for (const Case& c : cases) {
        morph->range = c.range;
        Step();
        ASSERT_EQ(filter->sharedMesh(), morph->currentMesh());
        const auto& v = morph->currentMesh()->vertices();
        ASSERT_EQ(v.size(), 3u) << "the working mesh keeps meshFrom's topology";
        for (size_t i = 0; i < v.size(); ++i) {
            // At a blend of 0.5, vertex 1 lies halfway between (1, 0, 0) and (3, 0, 0), at (2, 0,
            // 0).
            const Vec3 want = from->vertices()[i] + (to->vertices()[i] - from->vertices()[i]) * c.blend;
            EXPECT_NEAR(glm::distance(v[i], want), 0.0f, 1e-5f) << "range " << c.range << " vertex " << i;
        }
    }
    EXPECT_EQ(from->vertices()[1], Vec3(1, 0, 0)) << "the source mesh is never edited";
}

TEST_F(VisualTest, FireBallHitReusesInactiveCopies) {
    auto* vfx = GameObject::Create("Vfx")->AddComponent<VfxController>();
    EXPECT_EQ(VfxController::Manager, vfx);
    vfx->fireBallHit = Prefab::Register("Tests/FireBallHit", [] { return GameObject::Create("FireBallHit"); });
    GameObject* a = vfx->GetFireBallHit();
    GameObject* b = vfx->GetFireBallHit();
    EXPECT_NE(a, b) << "an active copy is not handed out again";
    // Being inactive is what marks a copy as free, so switching it off is how a user gives it
    // back.
    a->SetActive(false);
    EXPECT_EQ(vfx->GetFireBallHit(), a);
    // Still two after three requests, because the last one was met by reuse.
    EXPECT_EQ(vfx->fireBalls.size(), 2u);
}

TEST_F(VisualTest, ModelHitPosIsTheLeftFootOfItsOwnRig) {
    GameObject* go = GameObject::Create("Fighter");
    go->AddComponent<Animator>();
    GameObject* foot = GameObject::Create("LeftFoot");
    foot->transform()->SetParent(go->transform());
    // A second foot that must not be picked.
    GameObject::Create("RightFoot")->transform()->SetParent(go->transform());
    // Added last, because the model looks for its animator on waking and would find none if it
    // came first.
    auto* model = go->AddComponent<Model>(); // picks up the animator on wake
    ASSERT_NE(model->Animator(), nullptr);
    EXPECT_EQ(model->HitPos(), foot->transform());
    // The foot is looked up through the animator, so without one there is no hit position, even
    // though the foot is still in the rig.
    model->animator = nullptr;
    EXPECT_EQ(model->HitPos(), nullptr);
}

TEST(MaterialColor, BaseColorAlwaysStoresOpaqueAlpha) {
    Material m;
    Nimbrel::Material_Color::SetColor(&m, Color(0.2f, 0.4f, 0.6f, 0.1f));
    // The alpha of 0.1 passed in is replaced by 1, whereas the emission colour below keeps its
    // 0.5.
    EXPECT_EQ(m.GetColor("_BaseColor"), Color(0.2f, 0.4f, 0.6f, 1.0f));
    Nimbrel::Material_Color::SetEmissionColorCustom(&m, Color(1, 0, 0, 0.5f));
    EXPECT_EQ(m.GetColor("_EmissionColor"), Color(1, 0, 0, 0.5f));
    Nimbrel::Material_Color::SetWindSpeed(&m, 2.0f, 0.5f);
    EXPECT_EQ(m.GetFloat("_WindSpeed"), 2.0f);
    EXPECT_EQ(m.GetFloat("_WindFrequency"), 0.5f);
    Nimbrel::Material_Color::SetColor(nullptr, 1, 1, 1); // logged, nothing else
}

} // namespace
