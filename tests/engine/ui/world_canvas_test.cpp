#include "UiFixture.h"

#include <glm/gtc/matrix_transform.hpp>

using namespace engine;
using uitest::UiTest;

namespace {

class WorldCanvas : public UiTest {
protected:
    Canvas* canvas = nullptr;
    int clicks = 0;
    void SetUp() override {
        UiTest::SetUp();
        // A camera looking down +z at x in [-10, 10], y in [-20, 20].
        UiSystem::SetWorldViewProjection([](Mat4& vp) {
            vp = glm::ortho(-10.0f, 10.0f, -20.0f, 20.0f, -100.0f, 100.0f);
            return true;
        });
        canvas = Canvas::Create("Bar", 0, RenderMode::WorldSpace);
        RectTransform* rt = canvas->rectTransform();
        rt->SetSizeDelta({200, 100});
        canvas->transform()->SetLocalScale(Vec3(0.01f)); // 2 x 1 world units
        canvas->transform()->SetPosition({2, 3, 0});
        CountingButton(rt, "Hit", {200, 100}, {0, 0}, clicks);
        Step();
    }
    void TearDown() override {
        UiSystem::SetWorldViewProjection(nullptr);
        UiTest::TearDown();
    }
};

TEST_F(WorldCanvas, IsLaidOutInWorldUnitsAndProjectsToTheScreen) {
    // A world canvas keeps its own size; the screen does not drive it.
    EXPECT_EQ(canvas->rectTransform()->rect().size(), Vec2(200, 100));
    Vec2 s = canvas->WorldToScreenPoint({2, 3, 0});
    EXPECT_NEAR(s.x, (0.2f + 1) * 0.5f * 1080, 0.01f);
    EXPECT_NEAR(s.y, (0.15f + 1) * 0.5f * 1920, 0.01f);
    Vec2 local;
    ASSERT_TRUE(canvas->rectTransform()->ScreenPointToLocalPoint(s + Vec2(27, 0), local));
    EXPECT_NEAR(local.x, 27 * (20.0f / 1080) / 0.01f, 0.05f); // screen pixels back to canvas units
    EXPECT_NEAR(local.y, 0, 0.05f);
}

TEST_F(WorldCanvas, TakesHitsAndDrawsWithTheWorldViewProjection) {
    Vec2 s = canvas->WorldToScreenPoint({2, 3, 0});
    Tap(s);
    EXPECT_EQ(clicks, 1);
    Tap(s + Vec2(80, 0)); // 1.5 units right of the centre, off the 2-unit-wide bar
    EXPECT_EQ(clicks, 1);
    UiDrawList list;
    UiSystem::BuildDrawList(list, 1080, 1920);
    ASSERT_EQ(list.quadCount(), 1u);
    EXPECT_NEAR(list.vertices()[0].x, 1.0f, 1e-4f); // world units, left edge
    EXPECT_NEAR(list.vertices()[2].y, 3.5f, 1e-4f);
    Vec4 clip = list.viewProjections()[0] * Vec4(2, 3, 0, 1);
    EXPECT_NEAR(clip.x, 0.2f, 1e-5f);

    // Without a camera there is nothing to draw it with or hit it through.
    UiSystem::SetWorldViewProjection(nullptr);
    UiSystem::BuildDrawList(list, 1080, 1920);
    EXPECT_EQ(list.quadCount(), 0u);
    Tap(s);
    EXPECT_EQ(clicks, 1);
}

} // namespace

namespace {

TEST(UiBatching, OneBatchAcrossCanvasesOfOneMatrixAndUpToFourFontPages) {
    const Vec3 p[4] = {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}};
    const Vec2 uv[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    const uint32_t white = 0xffffffffu, atlas = 7;
    const Mat4 camera = glm::ortho(-10.0f, 10.0f, -20.0f, 20.0f, -100.0f, 100.0f);
    UiDrawList list;
    // Three health bars on canvases of their own: back, fill, then an outlined label, whose
    // outline and fill glyphs sit on two pages.
    for (int bar = 0; bar < 3; ++bar) {
        list.BeginCanvas(camera, false);
        list.AddQuad(p, uv, white, atlas, false, false);
        list.AddQuad(p, uv, white, atlas, false, false);
        list.AddQuad(p, uv, white, 20, true, false);
        list.AddQuad(p, uv, white, 21, true, false);
    }
    ASSERT_EQ(list.batches().size(), 1u);
    EXPECT_EQ(list.viewProjections().size(), 1u);
    const UiBatch& b = list.batches()[0];
    EXPECT_EQ(b.quadCount, 12u);
    EXPECT_EQ(b.spriteTexture, atlas);
    ASSERT_EQ(b.fontCount, 2);
    EXPECT_EQ(b.fontTextures[0], 20u);
    EXPECT_EQ(b.fontTextures[1], 21u);
    // Each corner names where it samples: the sprite, or its page's slot.
    const uint8_t expected[4] = {0, 0, 1, 2};
    for (uint32_t q = 0; q < 12; ++q) EXPECT_EQ(list.vertices()[q * 4].fontTexture, expected[q % 4]) << q;

    // Two more pages fit; a fifth starts a batch, as do another sprite texture and another matrix.
    list.AddQuad(p, uv, white, 22, true, false);
    list.AddQuad(p, uv, white, 23, true, false);
    EXPECT_EQ(list.batches().size(), 1u);
    list.AddQuad(p, uv, white, 24, true, false);
    ASSERT_EQ(list.batches().size(), 2u);
    EXPECT_EQ(list.vertices().back().fontTexture, 1);
    list.AddQuad(p, uv, white, 8, false, false); // the new batch had no sprite yet
    EXPECT_EQ(list.batches().size(), 2u);
    list.AddQuad(p, uv, white, 9, false, false);
    EXPECT_EQ(list.batches().size(), 3u);
    list.BeginCanvas(glm::ortho(0.0f, 1080.0f, 0.0f, 1920.0f, -1e5f, 1e5f), true);
    list.AddQuad(p, uv, white, 9, false, false);
    EXPECT_EQ(list.batches().size(), 4u);
    EXPECT_EQ(list.viewProjections().size(), 2u);
}

} // namespace
