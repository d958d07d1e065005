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
