// Without a window the renderer draws nothing and makes no GL call, but the components keep working.
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/GpuResources.h"
#include "engine/render/IconCache.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"
#include "engine/render/TrailRenderer.h"
#include "tests/testkit/TestApp.h"

using namespace engine;

namespace {

// Fixture for the tests that need a renderer in the scene. Box gives them a complete one, with
// transform, mesh filter and material, so that a test only changes the part it is about.
class NullRendererTest : public testkit::TestApp {
protected:
    static MeshRenderer* Box(const Vec3& pos, std::shared_ptr<Material> mat) {
        // Built on the first call and then shared by all boxes of all tests until the program
        // ends. A test that needs another shape must swap the mesh on the filter, as the
        // level-of-detail test does, and not edit this one.
        static auto mesh = [] {
            MeshBuilder b;
            b.AddBox(Vec3(1.0f));
            return b.Build("Box");
        }();
        GameObject* go = GameObject::Create("Box");
        go->transform()->SetPosition(pos);
        go->AddComponent<MeshFilter>()->SetSharedMesh(mesh);
        auto* r = go->AddComponent<MeshRenderer>();
        r->SetSharedMaterial(std::move(mat));
        return r;
    }
};

TEST_F(NullRendererTest, MaterialsAreSharedUntilARendererAsksForItsOwnCopy) {
    auto shared = Material::Create("Lit", Colors::white, "Body");
    MeshRenderer* a = Box(Vec3(0), shared);
    MeshRenderer* b = Box(Vec3(2, 0, 0), shared);
    // Written through the shared pointer after both renderers took it: b must see red because it
    // holds the same object, not a copy.
    shared->SetColor(Colors::red);
    EXPECT_EQ(b->sharedMaterial()->color(), Colors::red);

    // The first call to material() gives a its private copy, and from then on a's sharedMaterial()
    // returns that copy too. Blue must therefore reach neither b nor the shared material, which
    // both stay red.
    a->material()->SetColor("_Color", Colors::blue);
    EXPECT_EQ(a->material()->GetColor("_BaseColor"), Colors::blue) << "_Color and _BaseColor are one value";
    EXPECT_EQ(a->material()->name(), "Body (Instance)");
    EXPECT_NE(a->sharedMaterial(), shared);
    EXPECT_EQ(b->sharedMaterial()->color(), Colors::red);
    EXPECT_EQ(shared->color(), Colors::red);

    // A copy of the object gets its own copy of the private material, but keeps shared ones.
    MeshRenderer* aCopy = Object::Instantiate(a);
    MeshRenderer* bCopy = Object::Instantiate(b);
    // Had the copied renderer kept a's pointer, this green would show on a as well.
    aCopy->sharedMaterial()->SetColor(Colors::green);
    EXPECT_EQ(a->sharedMaterial()->color(), Colors::blue);
    EXPECT_EQ(bCopy->sharedMaterial(), shared);

    // Named properties the game writes, with their defaults.
    Material m;
    EXPECT_EQ(m.GetFloat("_Globalopacity"), 1.0f);
    EXPECT_EQ(m.GetColor("_TintColor"), Colors::white);
    EXPECT_EQ(m.GetColor("_EmissionColor"), Colors::clear);
    // Written under one name and read under the other: "_Emission" and "_EmissionColor" must lead
    // to the same value.
    m.SetColor("_Emission", Colors::red);
    EXPECT_EQ(m.GetColor("_EmissionColor"), Colors::red);
    m.SetMainTextureOffset(Vec2(0, -0.5f));
    EXPECT_EQ(m.GetTextureOffset("_MainTex"), Vec2(0, -0.5f));
    m.SetFloat("_WindSpeed", 2.0f);
    // A float set by name has to land in the typed parameter block, not just in a lookup by name.
    EXPECT_EQ(m.params().windSpeed, 2.0f);
}

TEST_F(NullRendererTest, NothingIsDrawnButBoundsFollowTheTransform) {
    MeshRenderer* r = Box(Vec3(0), nullptr);
    // Without a camera there would be nothing to draw in any case, and zero draw calls would prove
    // nothing.
    GameObject::Create("Cam")->AddComponent<Camera>();
    Step(3);
    EXPECT_FALSE(RenderSystem::Get().hasGpu());
    EXPECT_FALSE(GpuResources::live());
    EXPECT_EQ(RenderSystem::Get().stats().drawCalls, 0);
    EXPECT_NEAR(r->bounds().center().x, 0.0f, 1e-5f);
    // No frame is stepped between the move and the check, so bounds() has to work from the current
    // transform and not from a value kept since the last frame.
    r->transform()->SetPosition(Vec3(5, 0, 0));
    r->transform()->SetLocalScale(Vec3(2, 1, 1));
    EXPECT_NEAR(r->bounds().center().x, 5.0f, 1e-5f);
    EXPECT_NEAR(r->bounds().size().x, 2.0f, 1e-5f);
    // A rotated box's bounds grow to hold it.
    r->transform()->SetRotation(Quaternion::Euler(0, 45, 0));
    // The box is 2 by 1 by 1 after scaling. Turned 45 degrees about y, its depth is (2 + 1) *
    // 0.707 = 2.12, against 1 before the turn.
    EXPECT_GT(r->bounds().size().z, 1.5f);

    // Icons still come back (blank), cached by key.
    int built = 0;
    auto icon = IconCache::Get("test-box", [&] {
        ++built;
        return Box(Vec3(0), nullptr)->gameObject();
    });
    // This builder would raise the counter and return no object, so an unchanged counter and the
    // same icon show that the second request never ran it.
    EXPECT_EQ(IconCache::Get("test-box", [&] { return (++built, nullptr); }), icon);
    EXPECT_EQ(built, 1);
    EXPECT_EQ(icon->glId(), 0u);
    IconCache::Clear();
}

TEST_F(NullRendererTest, ACrowdOverTheTriangleBudgetStepsDownALevelOfDetailTogether) {
    // 1,000 triangles at full detail, 200 at the next level, 40 at the last; 1 unit tall.
    auto level = [](int triangles) {
        auto m = std::make_shared<Mesh>("Level");
        m->SetVertices({Vec3(0), Vec3(1, 0, 0), Vec3(0, 1, 0)});
        // Only the triangle count matters here, so all indices point at vertex 0; a level of 200
        // gets 600 indices.
        m->SetTriangles(std::vector<uint32_t>(static_cast<size_t>(triangles) * 3, 0));
        return m;
    };
    auto full = level(1000);
    // Each entry pairs a mesh with the share of the view height below which it takes over. At 7
    // units the share is 1/7 = 0.143, above 0.1, so full detail. Halved it is 0.071, the 200
    // level; quartered it is 0.036, below 0.04, the 40 level.
    std::vector<MeshRenderer::Lod> lods = {{level(200), 0.1f}, {level(40), 0.04f}};
    RenderView view;
    view.lodScale = 1.0f; // a share of the view height is size / distance
    std::vector<Renderer*> visible;
    // Each at 7 units: 1/7 of the view height, full detail; judged twice or four times smaller, the
    // next levels.
    auto crowd = [&](int n) {
        // Destroys the previous crowd first, and the list is cleared right after because its
        // pointers are dead by then. crowd(0) therefore just empties the scene of fighters.
        for (Renderer* r : visible) Object::DestroyImmediate(r->gameObject());
        visible.clear();
        for (int i = 0; i < n; ++i) {
            MeshRenderer* r = Box(Vec3(static_cast<float>(i) * 0.01f, 0, 7), nullptr);
            r->GetComponent<MeshFilter>()->SetSharedMesh(full);
            r->SetLods(lods, 1.0f);
            visible.push_back(r);
        }
    };
    struct Case {
        int fighters, budget;
        // How many times smaller than its real size each renderer is judged; the view's lodScale
        // ends up as 1 / bias.
        float bias;
        const Mesh* drawn;
    };
    // The limit is inclusive: 10 * 1000 = 10000 fits at bias 1, while 11 * 1000 does not and goes
    // to 2. There 50 * 200 = 10000 still fits, and 51 * 200 = 10200 goes to 4. 300 * 40 = 12000 is
    // still over, but 4 is the last step, so the budget is a goal and not a hard cap; budget 0
    // ends there too.
    for (const Case& c : {Case{10, 10000, 1.0f, full.get()}, Case{11, 10000, 2.0f, lods[0].mesh.get()},
                          Case{50, 10000, 2.0f, lods[0].mesh.get()}, Case{51, 10000, 4.0f, lods[1].mesh.get()},
                          Case{300, 10000, 4.0f, lods[1].mesh.get()}, Case{3, 0, 4.0f, lods[1].mesh.get()}}) {
        SCOPED_TRACE(testing::Message() << c.fighters << " fighters, budget " << c.budget);
        crowd(c.fighters);
        // FitLodBudget writes the new lodScale into the view it is given, so every case starts
        // from a fresh copy.
        RenderView v = view;
        EXPECT_EQ(RenderSystem::FitLodBudget(visible, v, c.budget), c.bias);
        EXPECT_FLOAT_EQ(v.lodScale, 1.0f / c.bias);
        EXPECT_EQ(static_cast<MeshRenderer*>(visible.front())->MeshFor(v), c.drawn);
    }
    // Meshes without coarser levels neither count nor change.
    crowd(0);
    for (int i = 0; i < 100; ++i) visible.push_back(Box(Vec3(0, 0, 7), nullptr));
    RenderView v = view;
    EXPECT_EQ(RenderSystem::FitLodBudget(visible, v, 0), 1.0f);
}

TEST_F(NullRendererTest, CameraProjectsAndUnprojectsInALeftHandedWorld) {
    GameObject* go = GameObject::Create("Cam");
    go->transform()->SetPosition(Vec3(0, 10, -10));
    go->transform()->LookAt(Vec3(0));
    Camera* cam = go->AddComponent<Camera>();
    // The camera looks straight at the origin, so the point lands in the middle of the viewport. z
    // is the distance in front of the camera in world units: sqrt(10 * 10 + 10 * 10) = 14.14.
    Vec3 v = cam->WorldToViewportPoint(Vec3(0));
    EXPECT_NEAR(v.x, 0.5f, 1e-4f);
    EXPECT_NEAR(v.y, 0.5f, 1e-4f);
    EXPECT_NEAR(v.z, std::sqrt(200.0f), 1e-3f);
    // +x is right on screen, up in the world is up on screen; behind the camera z < 0.
    EXPECT_GT(cam->WorldToViewportPoint(Vec3(1, 0, 0)).x, 0.5f);
    EXPECT_GT(cam->WorldToViewportPoint(Vec3(0, 1, 0)).y, 0.5f);
    // This point lies on the line of sight extended backwards through the camera, so only the sign
    // of z tells it from one in front.
    EXPECT_LT(cam->WorldToViewportPoint(Vec3(0, 20, -20)).z, 0.0f);
    // Off-centre points at two depths go to the world and back. z is allowed a larger error than x
    // and y because it is in world units, up to 30, and not a fraction of the screen.
    for (Vec3 p : {Vec3(0.2f, 0.7f, 5.0f), Vec3(0.9f, 0.1f, 30.0f)}) {
        Vec3 back = cam->WorldToViewportPoint(cam->ViewportToWorldPoint(p));
        EXPECT_NEAR(back.x, p.x, 1e-3f);
        EXPECT_NEAR(back.y, p.y, 1e-3f);
        EXPECT_NEAR(back.z, p.z, 1e-2f);
    }
    Ray ray = cam->ViewportPointToRay(Vec2(0.5f));
    EXPECT_NEAR(glm::dot(ray.direction, glm::normalize(Vec3(0, -1, 1))), 1.0f, 1e-4f);
    EXPECT_EQ(Camera::main(), cam) << "an untagged camera still serves as main when it is the only one";
}

// Fixture for the particle tests. It makes emitters whose particle count is known exactly, and
// puts back the scene budget, which is shared by all particle systems.
class ParticleTest : public testkit::TestApp {
protected:
    // With no rate and no looping, the burst at time 0 is the only source of particles. Emission
    // ends after 0.1 s, while the particles live on for the given lifetime.
    ParticleSystem* MakeBurst(int count, float lifetime) {
        GameObject* go = GameObject::Create("Burst");
        auto* ps = go->AddComponent<ParticleSystem>();
        ps->main.looping = false;
        ps->main.duration = 0.1f;
        ps->main.startLifetime = lifetime;
        ps->main.maxParticles = 500;
        ps->emission.rateOverTime = 0.0f;
        ps->emission.bursts = {{0.0f, count, 1, 0.0f}};
        // The component was added before its settings were written; stopping and playing again
        // starts the cycle afresh, so the burst at time 0 comes out under the new settings.
        ps->Stop();
        ps->Play();
        return ps;
    }
    void TearDown() override {
        // The budget is static, so a lower one set by a test would otherwise still hold in the
        // tests that run after it.
        ParticleSystem::SetSceneBudget(4000);
        TestApp::TearDown();
    }
};

TEST_F(ParticleTest, BurstLivesItsLifetimeThenTheStopActionRuns) {
    ParticleSystem* ps = MakeBurst(30, 0.5f);
    ps->main.stopAction = ParticleSystem::StopAction::Destroy;
    // The reference turns false when the object is destroyed. ps itself dangles from then on, so
    // the checks after the long step use only this reference and the static count.
    Ref<GameObject> owner = ps->gameObject();
    // Ten frames are about 0.17 s: past the 0.1 s of emission but within the 0.5 s of life. That
    // is the window where the system still plays but no longer emits.
    Step(10);
    EXPECT_EQ(ps->particleCount(), 30);
    EXPECT_EQ(ParticleSystem::liveParticleCount(), 30);
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_FALSE(ps->isEmitting());
    StepSeconds(0.6f);
    EXPECT_EQ(ParticleSystem::liveParticleCount(), 0);
    EXPECT_FALSE(owner) << "Destroy stop action removes the object once the last particle dies";
}

TEST_F(ParticleTest, SceneBudgetCapsEveryEmitterTogether) {
    ParticleSystem::SetSceneBudget(100);
    ParticleSystem* a = MakeBurst(80, 5.0f);
    ParticleSystem* b = MakeBurst(80, 5.0f);
    Step(2);
    // 160 particles were asked for. Only the sum is checked, since how the 100 are divided between
    // the two emitters is not part of the rule.
    EXPECT_EQ(a->particleCount() + b->particleCount(), 100);
    a->Clear();
    // Clearing one emitter must take its particles out of the shared count at once, without
    // waiting for a frame.
    EXPECT_EQ(ParticleSystem::liveParticleCount(), b->particleCount());
    b->Stop(true, ParticleSystem::StopBehavior::StopEmittingAndClear);
    EXPECT_EQ(ParticleSystem::liveParticleCount(), 0);
    EXPECT_TRUE(b->isStopped());
}

TEST_F(ParticleTest, WorldSpaceParticlesStayBehindAMovingEmitterLocalOnesFollowIt) {
    for (auto space : {ParticleSystem::SimulationSpace::World, ParticleSystem::SimulationSpace::Local}) {
        ParticleSystem* ps = MakeBurst(10, 5.0f);
        ps->main.simulationSpace = space;
        ps->main.startSpeed = 0.0f;
        // With no shape and no start speed, all ten particles are born at the emitter's origin and
        // stay there, so the centre of the bounds tells which space they live in.
        ps->shape.enabled = false;
        ps->emission.enabled = false;
        // Emitted by hand before the move, with automatic emission off; a particle born after the
        // move would pull the world-space centre away from 0.
        ps->Emit(10);
        ps->transform()->SetPosition(Vec3(10, 0, 0));
        Step(1);
        float cx = ps->bounds().center().x;
        if (space == ParticleSystem::SimulationSpace::World) EXPECT_NEAR(cx, 0.0f, 0.01f);
        else EXPECT_NEAR(cx, 10.0f, 0.01f);
        Object::DestroyImmediate(ps->gameObject());
    }
}

TEST_F(ParticleTest, GravityAndRateAndLoopingShapeTheFlow) {
    GameObject* go = GameObject::Create("Fountain");
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->main.startSpeed = 0.0f;
    ps->main.startLifetime = 10.0f;
    ps->main.gravityModifier = 1.0f;
    // The cycle is shorter than the two seconds simulated. An emitter that did not loop would stop
    // at about 30 particles, and with a ten-second life none has died yet, so 60 are expected.
    ps->main.duration = 1.0f;
    ps->emission.rateOverTime = 30.0f;
    ps->shape.enabled = false;
    StepSeconds(2.0f);
    // 30 per second, looping past the cycle.
    EXPECT_NEAR(ps->particleCount(), 60, 2);
    EXPECT_LT(ps->bounds().min().y, -10.0f) << "the oldest have fallen about g t^2 / 2";
}

TEST_F(NullRendererTest, LineAndTrailGeometryStaysOnTheCPU) {
    GameObject* go = GameObject::Create("Rope");
    auto* line = go->AddComponent<LineRenderer>();
    line->SetPositionCount(2);
    line->SetPosition(0, Vec3(-3, 0, 0));
    line->SetPosition(1, Vec3(4, 1, 0));
    line->SetWidth(0.2f);
    // The bounds include half the width on each side: -3 - 0.1 = -3.1 and 4 + 0.1 = 4.1.
    EXPECT_NEAR(line->bounds().min().x, -3.1f, 1e-4f);
    EXPECT_NEAR(line->bounds().max().x, 4.1f, 1e-4f);
    // The line has two points, so index 5 is out of range; the call must report it in the log.
    line->SetPosition(5, Vec3(0));
    EXPECT_TRUE(Logged("position index 5"));

    GameObject* mover = GameObject::Create("Comet");
    auto* trail = mover->AddComponent<TrailRenderer>();
    trail->SetTime(0.5f);
    trail->SetMinVertexDistance(0.1f);
    for (int i = 0; i < 30; ++i) {
        // 0.2 units a frame is more than the minimum vertex distance of 0.1, so each step is long
        // enough to leave a new point.
        mover->transform()->SetPosition(Vec3(i * 0.2f, 0, 0));
        Step(1);
    }
    // Half a second at 60 frames: about 30 points ever lived, those older than 0.5 s are gone.
    EXPECT_GE(trail->positionCount(), 25);
    EXPECT_LE(trail->positionCount(), 31);
    mover->SetActive(false);
    mover->SetActive(true);
    EXPECT_EQ(trail->positionCount(), 0) << "re-enabling must not streak from the old place";
}

} // namespace
