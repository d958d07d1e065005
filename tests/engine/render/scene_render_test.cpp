/*
 * Draws small scenes with real GL and checks the resulting pixels and the renderer's statistics. A
 * test sets up a camera, lights and boxes with the fixture's helpers, calls Capture, and then
 * looks up the colour on screen at a world position with PixelAt. Pixels and statistics belong to
 * the latest capture, so a change to the scene shows only after another one. Lit colours are
 * compared by ratio or with a tolerance, and not with exact values. Tests that run several cases
 * in one body destroy their boxes and camera after each, so that the next case starts with its
 * own.
 */
#include "tests/engine/render/RenderFixture.h"

#include <array>

using namespace engine;
using namespace rendertest;

TEST_F(RenderTest, LitRedCubeOnGreyFloorShowsRedAndADarkerShadowBesideIt) {
    Camera* cam = AddCamera(Vec3(0, 6, -6), Vec3(0, 0, 0));
    Light* sun = AddSun(Vec3(50, -30, 0));
    sun->SetShadowStrength(1.0f);
    AddBox("Floor", Vec3(0, -0.1f, 0), Vec3(12, 0.2f, 12), Material::Create("Lit", Color(0.6f, 0.6f, 0.6f, 1)));
    AddBox("Cube", Vec3(0, 0.5f, 0), Vec3(1.0f), Material::Create("Lit", Color(0.9f, 0.1f, 0.1f, 1)));
    Capture();

    Vec3 centre = PixelAt(cam, Vec3(0, 0.5f, 0));
    EXPECT_GT(centre.r, 0.35f);
    // Lighting changes how bright the cube is, so the test asks for red to dominate instead of for
    // a fixed colour.
    EXPECT_GT(centre.r, centre.g * 2.5f);
    EXPECT_GT(centre.r, centre.b * 2.5f);

    // The shadow falls away from the light: along its horizontal direction from the cube.
    Vec3 d = sun->direction();
    Vec3 away = glm::normalize(Vec3(d.x, 0, d.z));
    // 1.2 units from the centre is clear of the cube, whose corners reach only 0.71, so the sample
    // falls on the floor. The lit sample lies on the opposite side, towards the light.
    Vec3 shadowed = PixelAt(cam, Vec3(0, 0, 0) + away * 1.2f);
    Vec3 lit = PixelAt(cam, Vec3(0, 0, 0) - away * 2.5f);
    EXPECT_LT(Luma(shadowed), Luma(lit) * 0.8f) << "shadow " << Luma(shadowed) << " lit " << Luma(lit);
    // Grey stays grey in shadow, and no pure black.
    EXPECT_NEAR(shadowed.r, shadowed.g, 0.08f);
    // Even at full shadow strength some light must remain on the floor.
    EXPECT_GT(Luma(shadowed), 0.08f);
}

TEST_F(RenderTest, TransparentMaterialBlendsOverWhatIsBehindIt) {
    Camera* cam = AddCamera(Vec3(0, 0, -5), Vec3(0, 0, 0));
    // Created first but drawn after the opaque box: the transparent queue comes last.
    auto glass = Material::Create("Unlit Transparent", Color(0, 0, 1, 0.5f));
    AddBox("Glass", Vec3(0, 0, -1), Vec3(1.5f, 1.5f, 0.1f), glass);
    AddBox("Wall", Vec3(0, 0, 1), Vec3(4, 4, 0.1f), Material::Create("Unlit", Color(1, 0, 0, 1)));
    Capture();
    Vec3 mixed = PixelAt(cam, Vec3(0, 0, -1));
    // Half blue over full red: 0.5 * (0, 0, 1) + 0.5 * (1, 0, 0) = (0.5, 0, 0.5).
    EXPECT_NEAR(mixed.r, 0.5f, 0.06f);
    EXPECT_NEAR(mixed.b, 0.5f, 0.06f);
    // Seen from the camera, the glass covers the wall only out to 0.75 * 6 / 4 = 1.125, and the
    // wall itself ends at 2. A point at 1.6 therefore shows bare wall.
    Vec3 wallOnly = PixelAt(cam, Vec3(1.6f, 1.6f, 1));
    EXPECT_GT(wallOnly.r, 0.95f);
    EXPECT_LT(wallOnly.b, 0.05f);

    // "_Globalopacity" fades the same material further.
    glass->SetFloat("_Globalopacity", 0.0f);
    Capture();
    EXPECT_GT(PixelAt(cam, Vec3(0, 0, -1)).r, 0.95f);
}

TEST_F(RenderTest, RenderersSharingMeshAndMaterialDrawInAFewCalls) {
    // Small meshes are merged on the CPU, big ones instanced: both come to one call per state.
    const auto bigMesh = BigSphere();
    // If the sphere were small enough to merge, the "big" case would quietly test the same path as
    // the small one; hence a hard stop here.
    ASSERT_GT(bigMesh->vertexCount(), DrawList::kMergeVertexLimit);
    // minDrawCalls is what gives the last case its meaning: private copies cannot share a call, so
    // about one call for each visible box is expected. For the shared cases the upper limit is the
    // real check.
    struct Case {
        const char* name;
        bool big;
        bool privateMaterials;
        int maxDrawCalls;
        int minDrawCalls;
    };
    for (const Case& c : {Case{"small, shared", false, false, 4, 1}, Case{"big, shared", true, false, 4, 1},
                          Case{"private copies", false, true, 100000, 900}}) {
        SCOPED_TRACE(c.name);
        AddCamera(Vec3(0, 30, -30), Vec3(0, 0, 0));
        AddSun(Vec3(50, -30, 0));
        auto mat = Material::Create("Lit", Color(0.8f, 0.6f, 0.3f, 1));
        std::vector<GameObject*> made;
        for (int i = 0; i < 1000; ++i) {
            // Fills a grid of 40 columns and 25 rows: x runs from -20 to 19 and, because i / 40 is
            // an integer division, z runs from -12 to 12 in whole steps.
            MeshRenderer* r = AddBox("Prop", Vec3((i % 40) - 20.0f, 0.5f, (i / 40) - 12.0f), Vec3(0.6f), mat);
            if (c.big) r->GetComponent<MeshFilter>()->SetSharedMesh(bigMesh);
            // Called only for its side effect: asking for the material gives this renderer its own
            // copy, which takes it out of the shared batch.
            if (c.privateMaterials) r->material();
            made.push_back(r->gameObject());
        }
        Capture();
        const RenderStats& s = RenderSystem::Get().stats();
        // The camera pass is one call; the shadow pass adds one more.
        EXPECT_LE(s.drawCalls, c.maxDrawCalls);
        EXPECT_GE(s.drawCalls, c.minDrawCalls);
        // Leaves room for some of the 1000 boxes to fall outside the camera's view.
        EXPECT_GE(s.visibleRenderers, 900);
        // An instance is one drawn object, even where many were merged into a single mesh and
        // drawn with one call.
        EXPECT_EQ(s.instances, s.visibleRenderers);
        // 12 is a box: six faces of two triangles.
        const int perObject = c.big ? bigMesh->triangleCount() : 12;
        EXPECT_EQ(s.triangles, perObject * s.instances);
        for (GameObject* go : made) Object::DestroyImmediate(go);
        Object::DestroyImmediate(Camera::main()->gameObject());
    }
}

TEST_F(RenderTest, FlashMixesOneRendererTowardsItsColourInsideItsSharedBatch) {
    // Small meshes reach the GPU merged on the CPU, big ones instanced: the flash must show in both.
    const auto bigMesh = BigSphere();
    ASSERT_GT(bigMesh->vertexCount(), DrawList::kMergeVertexLimit);
    for (bool big : {false, true}) {
        SCOPED_TRACE(big ? "instanced" : "merged");
        Camera* cam = AddCamera(Vec3(0, 4, -6), Vec3(0, 0.5f, 0));
        AddSun(Vec3(50, -30, 0));
        auto red = Material::Create("Lit", Color(0.9f, 0.1f, 0.1f, 1));
        MeshRenderer* flashed = AddBox("Flashed", Vec3(-1.2f, 0.5f, 0), Vec3(1.0f), red);
        MeshRenderer* plain = AddBox("Plain", Vec3(1.2f, 0.5f, 0), Vec3(1.0f), red);
        if (big)
            for (MeshRenderer* r : {flashed, plain}) r->GetComponent<MeshFilter>()->SetSharedMesh(bigMesh);
        Capture();
        // Taken before the flash as the baseline. The flash must travel with each object's own
        // data, because a change to the material would split the batch and raise this number.
        const int calls = RenderSystem::Get().stats().drawCalls;
        const Vec3 before = PixelAt(cam, Vec3(-1.2f, 0.5f, 0));

        // The alpha is the weight of the mix: 1 replaces the red completely, 0 leaves it
        // untouched.
        flashed->SetFlash(Color(1, 1, 1, 1));
        Capture();
        const Vec3 lit = PixelAt(cam, Vec3(-1.2f, 0.5f, 0));
        // The red material has only 0.1 green, so a green this high can come only from the flash.
        EXPECT_GT(lit.g, 0.5f) << "white, lit";
        EXPECT_NEAR(lit.r, lit.g, 0.12f);
        const Vec3 other = PixelAt(cam, Vec3(1.2f, 0.5f, 0));
        EXPECT_GT(other.r, other.g * 2.5f) << "the renderer beside it keeps its colour";
        EXPECT_EQ(RenderSystem::Get().stats().drawCalls, calls) << "no batch of its own";

        // Still white, but with weight 0: the pixel must return to what it was before, within
        // 0.02.
        flashed->SetFlash(Color(1, 1, 1, 0));
        Capture();
        const Vec3 after = PixelAt(cam, Vec3(-1.2f, 0.5f, 0));
        EXPECT_NEAR(after.r, before.r, 0.02f);
        EXPECT_NEAR(after.g, before.g, 0.02f);
        for (MeshRenderer* r : {flashed, plain}) Object::DestroyImmediate(r->gameObject());
        Object::DestroyImmediate(cam->gameObject());
    }
}

TEST_F(RenderTest, AMirroredPieceInTheMergedStreamShowsItsLitOutsideAndCastsItsShadow) {
    // The stream culls back faces: a mirrored piece must turn its winding and normals over first.
    ASSERT_LE(Cube()->vertexCount(), DrawList::kMergeVertexLimit);
    Camera* cam = AddCamera(Vec3(0, 5, -6), Vec3(0, 0.5f, 0));
    Light* sun = AddSun(Vec3(50, -30, 0));
    sun->SetShadowStrength(1.0f);
    AddBox("Floor", Vec3(0, -0.1f, 0), Vec3(14, 0.2f, 14), Material::Create("Lit", Color(0.6f, 0.6f, 0.6f, 1)));
    auto red = Material::Create("Lit", Color(0.9f, 0.1f, 0.1f, 1));
    AddBox("Plain", Vec3(-1.5f, 0.5f, 0), Vec3(1.0f), red);
    // A negative scale on one axis turns the order of each triangle's corners around. Left as it
    // is, the outside would be culled as a back face and the normals would point the wrong way for
    // the light.
    AddBox("Mirrored", Vec3(1.5f, 0.5f, 0), Vec3(-1.0f, 1.0f, 1.0f), red);
    Capture();
    const Vec3 d = sun->direction();
    const Vec3 away = glm::normalize(Vec3(d.x, 0, d.z));
    for (float x : {-1.5f, 1.5f}) {
        SCOPED_TRACE(x < 0 ? "plain" : "mirrored");
        // The top and the face towards the camera, lit as the plain cube's.
        for (const Vec3& p : {Vec3(x, 1.0f, -0.2f), Vec3(x, 0.5f, -0.5f)}) {
            const Vec3 c = PixelAt(cam, p);
            // The same spot on the unmirrored cube serves as the reference. For x = -1.5 the cube
            // is compared with itself, so there only the other checks count.
            const Vec3 plain = PixelAt(cam, Vec3(-1.5f, p.y, p.z));
            EXPECT_GT(c.r, c.g * 2.5f);
            EXPECT_NEAR(c.r, plain.r, 0.04f);
        }
        const Vec3 shadowed = PixelAt(cam, Vec3(x, 0, 0) + away * 1.2f);
        const Vec3 lit = PixelAt(cam, Vec3(x, 0, 0) - away * 2.2f);
        EXPECT_LT(Luma(shadowed), Luma(lit) * 0.8f);
    }
}

TEST_F(RenderTest, CameraCullingMaskHidesALayer) {
    Camera* cam = AddCamera(Vec3(0, 0, -5), Vec3(0, 0, 0));
    cam->SetClearFlags(CameraClearFlags::SolidColor);
    cam->SetBackgroundColor(Color(0, 0, 0, 1));
    MeshRenderer* box = AddBox("OnLayer8", Vec3(0, 0, 0), Vec3(1.0f), Material::Create("Unlit", Color(0, 1, 0, 1)));
    box->gameObject()->SetLayer(8);
    Capture();
    // Shows that the box is visible to begin with; otherwise the black pixel after the mask change
    // could have another cause.
    EXPECT_GT(PixelAt(cam, Vec3(0)).g, 0.9f);

    // All bits set except bit 8, so every layer but the box's is drawn.
    cam->SetCullingMask(~(1u << 8));
    Capture();
    EXPECT_LT(PixelAt(cam, Vec3(0)).g, 0.05f);
    EXPECT_EQ(RenderSystem::Get().stats().visibleRenderers, 0);
}

TEST_F(RenderTest, CameraDrawsIntoATextureThatASpriteShows) {
    // A second camera renders a green box into a texture; the main camera shows it on a sprite.
    Texture* seen = nullptr;
    {
        GameObject* go = GameObject::Create("RTCamera");
        // The preview scene stands 100 units away and on its own layer, which the main camera
        // masks out, so its box can reach the screen only through the sprite.
        go->transform()->SetPosition(Vec3(100, 0, -3));
        auto* rt = go->AddComponent<Camera>();
        auto target = Texture::CreateRenderTarget(64, 64, "Preview");
        rt->SetTargetTexture(target);
        rt->SetClearFlags(CameraClearFlags::SolidColor);
        rt->SetBackgroundColor(Color(0, 0, 0, 1));
        rt->SetCullingMask(1u << 9);
        // The texture has to be filled before the main camera shows it, hence the lower depth.
        rt->SetDepth(-1);
        // In the upper half of the preview: the texture keeps its rows the right way up.
        MeshRenderer* box = AddBox("Subject", Vec3(100, 0.9f, 0), Vec3(1.0f), Material::Create("Unlit", Color(0, 1, 0, 1)));
        box->gameObject()->SetLayer(9);
        GameObject* s = GameObject::Create("Screen");
        auto* sprite = s->AddComponent<SpriteRenderer>();
        sprite->SetTexture(target);
        sprite->SetSize(Vec2(2, 2));
        // A plain pointer, usable after this block only because the camera and the sprite go on
        // holding the texture.
        seen = target.get();
    }
    Camera* cam = AddCamera(Vec3(0, 0, -4), Vec3(0, 0, 0));
    cam->SetCullingMask(~(1u << 9));
    Capture();
    EXPECT_NE(seen->glId(), 0u);
    // The subject spans y from 0.4 to 1.4 and its camera stands at y = 0, so it fills part of the
    // upper half. With the rows upside down, green would turn up at -0.5 instead.
    Vec3 upper = PixelAt(cam, Vec3(0, 0.5f, 0));
    EXPECT_GT(upper.g, 0.8f);
    EXPECT_LT(upper.r, 0.2f);
    Vec3 lower = PixelAt(cam, Vec3(0, -0.5f, 0));
    EXPECT_LT(lower.g, 0.1f);
}

TEST_F(RenderTest, IconRendersTheModelIntoATransparentTextureOnce) {
    int builds = 0;
    auto build = [&] {
        ++builds;
        return AddBox("IconBox", Vec3(40, 0, 0), Vec3(1.0f), Material::Create("Unlit", Color(1, 0, 0, 1)))->gameObject();
    };
    IconStyle style;
    style.size = 64;
    auto icon = IconCache::Get("test/red-box", build, style);
    EXPECT_EQ(IconCache::Get("test/red-box", build, style), icon);
    EXPECT_EQ(builds, 1);
    EXPECT_EQ(GameObject::Find("IconBox"), nullptr) << "the model is gone once pictured";

    // Read the icon back from its framebuffer.
    std::vector<uint8_t> px(64 * 64 * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, GpuResources::Framebuffer(*icon));
    glReadPixels(0, 0, 64, 64, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    // Back to the default framebuffer, so that later drawing does not go into the icon.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Four bytes a pixel, row by row: row 32, column 32 starts at byte (32 * 64 + 32) * 4 = 8320.
    // Offset 3 within a pixel is its alpha.
    const uint8_t* centre = &px[(32 * 64 + 32) * 4];
    EXPECT_GT(centre[0], 200);
    EXPECT_GT(centre[3], 200);
    EXPECT_EQ(px[3], 0) << "the corner stays transparent";
    IconCache::Clear();
}

namespace {
// The icon's centre pixel, read back from its framebuffer.
std::array<uint8_t, 4> IconCentre(const Texture& icon) {
    std::array<uint8_t, 4> px{};
    glBindFramebuffer(GL_FRAMEBUFFER, GpuResources::Framebuffer(icon));
    glReadPixels(icon.width() / 2, icon.height() / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return px;
}
} // namespace

TEST_F(RenderTest, DeferredIconsWaitForTheFrameAfterTheNextOneAndAnAskedOneGoesFirst) {
    IconCache::SetDeferred(true);
    std::vector<std::string> built;
    // Makes a builder that notes when it runs. The name is captured by value because the builder
    // runs in a later frame, when the argument is long gone; the list is captured by reference and
    // must outlive the builders.
    auto box = [&built](std::string name) {
        return [&built, name] {
            built.push_back(name);
            return AddBox(name.c_str(), Vec3(40, 0, 0), Vec3(1.0f), Material::Create("Unlit", Color(1, 0, 0, 1)))->gameObject();
        };
    };
    IconStyle style;
    style.size = 32;
    auto first = IconCache::GetLater("test/first", box("First"), style);
    auto second = IconCache::GetLater("test/second", box("Second"), style);
    auto third = IconCache::GetLater("test/third", box("Third"), style);
    EXPECT_EQ(IconCache::GetLater("test/first", box("Again"), style), first) << "one texture per key";
    // Asked for again (a screen shows it): drawn before the older ones.
    EXPECT_EQ(IconCache::Get("test/third", nullptr), third);
    Step(1); // the frame that asked and the next one draw without them
    EXPECT_TRUE(built.empty());
    // Three and not five: asking again for a key that is already waiting adds no entry.
    EXPECT_EQ(IconCache::pendingCount(), 3);
    Step(4); // then the frame loop draws them by itself, a few a frame
    // Third leads because it was asked for again, and the others keep their order. "Again" is
    // missing because the builder of a repeated request is dropped.
    EXPECT_EQ(built, (std::vector<std::string>{"Third", "First", "Second"}));
    EXPECT_EQ(IconCache::pendingCount(), 0);
    for (const auto& icon : {first, second, third}) EXPECT_GT(IconCentre(*icon)[0], 200) << icon->name();
    EXPECT_EQ(GameObject::Find("Third"), nullptr) << "the model is gone once pictured";

    // Off (replays, screenshots), a later icon is drawn when asked.
    IconCache::SetDeferred(false);
    auto now = IconCache::GetLater("test/now", box("Now"), style);
    // No frame has been stepped since the request, so the builder must have run inside GetLater
    // itself.
    EXPECT_EQ(built.back(), "Now");
    EXPECT_GT(IconCentre(*now)[0], 200);
    IconCache::Clear();
}

TEST_F(RenderTest, ShadowsStayWhileTheCameraMovesAndCastersRest) {
    Camera* cam = AddCamera(Vec3(0, 12, -10), Vec3(0, 0, 0));
    Light* sun = AddSun(Vec3(50, -30, 0));
    sun->SetShadowStrength(1.0f);
    AddBox("Floor", Vec3(0, -0.1f, 0), Vec3(14, 0.2f, 14), Material::Create("Lit", Color(0.6f, 0.6f, 0.6f, 1)));
    // Cubes spread over the floor, so their shadows land all over the shadow map.
    const Vec3 spots[] = {{-4, 0, -4}, {4, 0, -4}, {-4, 0, 4}, {4, 0, 4}, {0, 0, 0}};
    for (const Vec3& p : spots) AddBox("Cube", p + Vec3(0, 0.5f, 0), Vec3(1.0f), Material::Create("Lit", Color(0.9f, 0.1f, 0.1f, 1)));
    Vec3 d = sun->direction();
    Vec3 away = glm::normalize(Vec3(d.x, 0, d.z));
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        // Resting casters come from the cached layer; the camera moves on.
        cam->transform()->SetPosition(Vec3(std::sin(k * 0.3f) * 3.0f, 12, -10));
        cam->transform()->LookAt(Vec3(0));
        // Several frames pass with the cubes at rest, so the capture that follows shows shadows
        // from the cache and not from the first drawing.
        Step(5);
        Capture();
        for (const Vec3& p : spots) {
            // The shadow is looked up beside every cube from each camera position; a cached shadow
            // that drifted with the camera would miss some of these spots.
            float shadowed = Luma(PixelAt(cam, p + away * 1.1f));
            float lit = Luma(PixelAt(cam, p - away * 1.2f));
            EXPECT_LT(shadowed, lit * 0.8f) << "cube at " << p.x << "," << p.z;
        }
    }
}
