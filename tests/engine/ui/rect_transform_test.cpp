/*
 * Checks the arithmetic that turns anchors, pivots, offsets and size deltas into rectangles. The
 * first test compares world corners with screen pixels at several resolutions and scaling modes,
 * while the others work on the fixture's 1080 x 1920 canvas. Apart from the Step that lets the
 * scaler settle, the tests read rectangles straight after a change, so a setter's effect has to be
 * visible without running a frame.
 */
#include "UiFixture.h"

#include "engine/ui/CanvasScaler.h"

using namespace engine;
using uitest::UiTest;

namespace {

// Screen size in pixels with the scaler setting to try. A match of 0 follows the width and 1 the
// height; it has no part in the expected scale when expand is set.
struct Resolution {
    int w, h;
    float match;
    bool expand = false; ///< keep the whole reference on screen instead of matching
};

class RectLayout : public UiTest {
protected:
    // Corner 0 is the bottom-left and corner 2 the top-right, which is enough for a rectangle that
    // is not rotated. The tests compare the result directly with screen pixels.
    static Rect ScreenRect(const RectTransform* rt) {
        Vec3 c[4];
        rt->GetWorldCorners(c);
        return Rect::MinMax(Vec2(c[0]), Vec2(c[2]));
    }
};

TEST_F(RectLayout, AnchorsAndPivotsPlaceChildrenAtEveryResolution) {
    const Resolution table[] = {
        {1080, 1920, 0.0f}, {720, 1280, 0.0f}, {1440, 3200, 0.0f}, {1440, 3200, 1.0f}, {1536, 2048, 0.5f},
        {900, 600, 0.0f, true}, {700, 700, 0.0f, true}, {1080, 2400, 0.0f, true},
    };
    for (const auto& res : table) {
        SCOPED_TRACE(testing::Message() << res.w << "x" << res.h << " match " << res.match);
        // The size is set before the canvas is made, and the canvas is destroyed at the end of the
        // pass, so each table row starts with its own root.
        Screen::SetHeadlessSize(res.w, res.h);
        Canvas* canvas = MakeCanvas();
        auto* scaler = canvas->GetComponent<CanvasScaler>();
        scaler->SetScreenMatchMode(res.expand ? CanvasScaler::ScreenMatchMode::Expand
                                              : CanvasScaler::ScreenMatchMode::MatchWidthOrHeight);
        scaler->SetMatchWidthOrHeight(res.match);
        Step();
        // Matching blends the two ratios in log space, which gives their weighted geometric mean.
        // For 1536 x 2048 at 0.5 the ratios 1.422 and 1.067 give about 1.232. Expand takes the
        // smaller ratio: 900 x 600 gives min(0.833, 0.3125) = 0.3125.
        float s = res.expand ? std::min(res.w / 1080.0f, res.h / 1920.0f)
                             : std::exp2(std::log2(res.w / 1080.0f) * (1 - res.match) + std::log2(res.h / 1920.0f) * res.match);
        // Every expected value below is multiplied by s, so a wrong scale ends the test here
        // instead of failing all of them.
        ASSERT_NEAR(canvas->scaleFactor(), s, 1e-4f);
        RectTransform* root = canvas->rectTransform();
        float W = static_cast<float>(res.w), H = static_cast<float>(res.h);

        // Top-right corner, pivot on that corner, inset 20 x 30 reference pixels.
        RectTransform* corner = UiBuilder::AddRect(root, "Corner", {200, 100}, {-20, -30}, {1, 1});
        Rect r = ScreenRect(corner);
        EXPECT_NEAR(r.xMax(), W - 20 * s, 0.01f);
        EXPECT_NEAR(r.yMax(), H - 30 * s, 0.01f);
        EXPECT_NEAR(r.width, 200 * s, 0.01f);
        EXPECT_NEAR(r.height, 100 * s, 0.01f);

        // Stretched with insets, and a child centred inside it with its pivot at the bottom-left.
        RectTransform* band = UiBuilder::AddFill(root, "Band", 10, 500, 30, 40);
        // The insets were passed as left, bottom, right, top, and each one scales with the canvas.
        r = ScreenRect(band);
        EXPECT_NEAR(r.xMin(), 10 * s, 0.01f);
        EXPECT_NEAR(r.xMax(), W - 30 * s, 0.01f);
        EXPECT_NEAR(r.yMin(), 500 * s, 0.01f);
        EXPECT_NEAR(r.yMax(), H - 40 * s, 0.01f);
        RectTransform* inner = RectTransform::Create("Inner", band);
        // With the pivot at the bottom-left, the anchored position places that corner, not the
        // middle, relative to the centre of the band.
        inner->SetPivot({0, 0});
        inner->SetSizeDelta({50, 60});
        inner->SetAnchoredPosition({5, 6});
        Rect ir = ScreenRect(inner);
        EXPECT_NEAR(ir.xMin(), r.center().x + 5 * s, 0.01f);
        EXPECT_NEAR(ir.yMin(), r.center().y + 6 * s, 0.01f);

        // Resizing the parent moves and stretches its children at once.
        band->SetOffsetMax({-130, -40});
        // The right inset grows from 30 to 130, so the band's centre, and Inner with it, moves
        // left by 50 reference pixels. No Step runs in between.
        EXPECT_NEAR(ScreenRect(band).xMax(), W - 130 * s, 0.01f);
        EXPECT_NEAR(ScreenRect(inner).xMin(), ScreenRect(band).center().x + 5 * s, 0.01f);
        Object::DestroyImmediate(canvas->gameObject());
    }
}

TEST_F(RectLayout, OffsetsEdgesAndSizeDeltaAgree) {
    RectTransform* root = MakeCanvas()->rectTransform();
    RectTransform* rt = RectTransform::Create("Box", root);
    // Horizontally the anchors span half of 1080, which is 540, and the offsets take away 10 + 30.
    // Vertically they coincide, so the height comes from the offsets alone: 60 - (-40) = 100.
    rt->SetAnchors({0.25f, 0.5f}, {0.75f, 0.5f});
    rt->SetPivot({0.2f, 0.8f});
    rt->SetOffsetMin({10, -40});
    rt->SetOffsetMax({-30, 60});
    EXPECT_EQ(rt->offsetMin(), Vec2(10, -40));
    EXPECT_EQ(rt->offsetMax(), Vec2(-30, 60));
    EXPECT_FLOAT_EQ(rt->rect().width, 540 - 40);
    EXPECT_FLOAT_EQ(rt->rect().height, 100);

    // Arguments are the edge, the inset from it and the size. Corner 1 is the top-left, so its y
    // has to be 1920 - 100.
    rt->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, 100, 300);
    Rect r = rt->rect();
    Vec3 c[4];
    rt->GetWorldCorners(c);
    EXPECT_FLOAT_EQ(r.height, 300);
    EXPECT_NEAR(c[1].y, 1920 - 100, 1e-3f);
    // Axis 0 is horizontal. The anchors still span 540, so a width of 222 takes a negative size
    // delta, 222 - 540 = -318.
    rt->SetSizeWithCurrentAnchors(0, 222);
    EXPECT_FLOAT_EQ(rt->rect().width, 222);
}

TEST_F(RectLayout, TransformMovesAndReparentingAreAdopted) {
    RectTransform* root = MakeCanvas()->rectTransform();
    RectTransform* a = UiBuilder::AddRect(root, "A", {400, 400}, {-200, 0});
    RectTransform* b = UiBuilder::AddRect(root, "B", {400, 400}, {300, 500});
    RectTransform* child = UiBuilder::AddRect(a, "Child", {50, 50}, {10, 20});

    // A tween on the local position reads back as a change of the anchored position.
    Vec3 lp = child->transform()->localPosition();
    // The anchored position follows the move: (10, 20) + (7, -3) = (17, 17).
    child->transform()->SetLocalPosition(lp + Vec3(7, -3, 0));
    EXPECT_EQ(child->anchoredPosition(), Vec2(17, 17));

    // Reparenting that keeps the world place keeps the rectangle where it was on screen.
    Vec2 before = Center(child);
    // The true argument keeps the world position, so the anchored position has to change instead:
    // the child is at (-183, 17) from the root's centre and B at (300, 500), which makes it (-483,
    // -483).
    child->transform()->SetParent(b->transform(), true);
    EXPECT_NEAR(Center(child).x, before.x, 1e-3f);
    EXPECT_NEAR(Center(child).y, before.y, 1e-3f);
    // And resizing the new parent moves it as a child of the new parent.
    Vec2 anchored = child->anchoredPosition();
    // The child is anchored to B's centre, which stays put when B widens about its own pivot, so
    // the anchored position must not change.
    b->SetSizeDelta({600, 400});
    EXPECT_EQ(child->anchoredPosition(), anchored);
}

} // namespace
