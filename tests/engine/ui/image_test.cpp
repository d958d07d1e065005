/*
 * Checks the geometry an Image produces for its filled, sliced and simple types, mostly by reading
 * the quads directly. The fixture makes one 400 x 100 bar; a test changes its settings, calls
 * Build and measures the resulting quads. Points are local to the bar, whose centre is the origin,
 * with y pointing up. The last test goes through the whole draw list instead, to see a material
 * reach the vertices.
 */
#include "UiFixture.h"

#include <cmath>

using namespace engine;
using uitest::UiTest;

namespace {

class ImageTest : public UiTest {
protected:
    Image* img = nullptr;
    std::vector<UiQuad> quads;
    void SetUp() override {
        UiTest::SetUp();
        img = Box(MakeCanvas()->rectTransform(), "Bar", {400, 100});
        img->SetSprite(UiSprites::Get("circle"));
    }
    // Must be called again after each change to the image, since quads holds only the last result.
    void Build() {
        quads.clear();
        img->Populate(quads);
    }
    // Each triangle is half the absolute cross product of two edges, so winding does not matter
    // and a quad with two equal corners counts as a triangle.
    static float Area(const UiQuad& q) { // two triangles (0,1,2) and (0,2,3)
        auto tri = [](Vec2 a, Vec2 b, Vec2 c) { return std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f; };
        return tri(q.p[0], q.p[1], q.p[2]) + tri(q.p[0], q.p[2], q.p[3]);
    }
    // The share of the 400 x 100 bar that is drawn, so it fits only that size. Overlapping quads
    // would count twice.
    float Covered() const {
        float a = 0;
        for (const auto& q : quads) a += Area(q);
        return a / (400.0f * 100.0f);
    }
};

struct FillCase {
    Image::FillMethod method;
    int origin;
    float amount;
    float coverage;
    Vec2 probe;  // a local point that must be covered
    Vec2 outside; // and one that must not
};

// Tests on which side of each edge the point lies. It is outside a triangle only when the signs
// are mixed, so either winding works and a point exactly on an edge counts as covered.
bool Covers(const std::vector<UiQuad>& quads, Vec2 p) {
    auto side = [](Vec2 a, Vec2 b, Vec2 c) { return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x); };
    auto inTri = [&](Vec2 a, Vec2 b, Vec2 c) {
        float d1 = side(a, b, p), d2 = side(b, c, p), d3 = side(c, a, p);
        return !((d1 < 0 || d2 < 0 || d3 < 0) && (d1 > 0 || d2 > 0 || d3 > 0));
    };
    for (const auto& q : quads)
        if (inTri(q.p[0], q.p[1], q.p[2]) || inTri(q.p[0], q.p[2], q.p[3])) return true;
    return false;
}

TEST_F(ImageTest, FilledImagesShowTheirFill) {
    using M = Image::FillMethod;
    // Radial angles are taken as if the bar were stretched to a square. With 0.875 clockwise from
    // the left, the missing eighth ends at the bottom-left corner: a triangle of 200 x 50 / 2 =
    // 5000 out of 40000. A true 45 degree cut would leave out 8750.
    const FillCase cases[] = {
        {M::Horizontal, Image::Left, 0.25f, 0.25f, {-150, 0}, {0, 0}},
        {M::Horizontal, Image::Right, 0.25f, 0.25f, {150, 0}, {0, 0}},
        {M::Vertical, Image::Bottom, 0.6f, 0.6f, {0, -40}, {0, 45}},
        {M::Vertical, Image::Top, 0.3f, 0.3f, {0, 45}, {0, -40}},
        // Clockwise from the top: a quarter is the upper-right quadrant.
        {M::Radial360, Image::Origin360Top, 0.25f, 0.25f, {100, 25}, {-100, 25}},
        {M::Radial360, Image::Origin360Bottom, 0.5f, 0.5f, {-100, 0}, {100, 0}},
        {M::Radial360, Image::Origin360Left, 0.875f, 0.875f, {100, -25}, {-190, -10}},
        {M::Horizontal, Image::Left, 0.0f, 0.0f, {1e9f, 1e9f}, {0, 0}},
    };
    img->SetType(Image::Type::Filled);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.method) << " origin " << c.origin << " amount " << c.amount);
        img->SetFillMethod(c.method);
        img->SetFillOrigin(c.origin);
        img->SetFillAmount(c.amount);
        EXPECT_FLOAT_EQ(img->fillAmount(), c.amount);
        Build();
        EXPECT_NEAR(Covered(), c.coverage, 1e-3f);
        // An amount of 0 draws nothing, so its row has no point to probe and holds a dummy far
        // away.
        if (c.coverage > 0) {
            EXPECT_TRUE(Covers(quads, c.probe));
        }
        EXPECT_FALSE(Covers(quads, c.outside));
    }
    // Out of range amounts are clamped to 0..1, not rejected.
    img->SetFillAmount(1.7f);
    EXPECT_EQ(img->fillAmount(), 1.0f);
    img->SetFillAmount(-1.0f);
    EXPECT_EQ(img->fillAmount(), 0.0f);
}

TEST_F(ImageTest, FillKeepsTheTextureMappingOfTheVisiblePart) {
    img->SetType(Image::Type::Filled);
    // The fill method and origin stay at their defaults. The right edge of the half bar must show
    // the middle of the sprite: the picture is cut, not squeezed.
    img->SetFillAmount(0.5f);
    Build();
    ASSERT_EQ(quads.size(), 1u);
    const Vec4 uv = img->sprite()->uv;
    EXPECT_NEAR(quads[0].uv[2].x, uv.x + (uv.z - uv.x) * 0.5f, 1e-6f);
}

TEST_F(ImageTest, ARoundedBarFillsAsAShorterBarWithTheSameRoundedEnds) {
    img->SetSprite(UiSprites::Get("rounded")); // 128 px, 50 px borders
    img->rectTransform()->SetSizeDelta({400, 200});
    img->SetType(Image::Type::Filled);
    img->SetFillMethod(Image::FillMethod::Horizontal);
    img->SetFillAmount(0.5f);
    Build();
    ASSERT_EQ(quads.size(), 9u) << "drawn sliced over the filled part";
    const Vec4 uv = img->sprite()->uv;
    float right = -1e9f;
    for (const auto& q : quads) right = std::max(right, q.p[2].x);
    EXPECT_FLOAT_EQ(right, 0.0f) << "half of a bar from -200 to 200";
    // The leading end keeps the sprite's right border, not a cut through its middle.
    EXPECT_NEAR(quads[2].uv[2].x, uv.z, 1e-6f);
    // The filled part is 200 px long: two 50 px ends and a 100 px middle. Quad 2 is the right end
    // of its row.
    EXPECT_FLOAT_EQ(quads[2].p[2].x - quads[2].p[0].x, 50);
}

TEST_F(ImageTest, SlicedKeepsBordersAndPreserveAspectFits) {
    img->SetSprite(UiSprites::Get("rounded")); // 128 px, 50 px borders
    img->SetType(Image::Type::Sliced);
    img->rectTransform()->SetSizeDelta({400, 200});
    Build();
    ASSERT_EQ(quads.size(), 9u);
    EXPECT_FLOAT_EQ(quads[0].p[2].x - quads[0].p[0].x, 50); // left column keeps its width
    EXPECT_FLOAT_EQ(quads[0].p[2].y - quads[0].p[0].y, 50);
    img->SetPixelsPerUnitMultiplier(2);
    Build();
    // The multiplier divides the border: 50 / 2 = 25. It stays at 2 below, where two borders of 25
    // need 50 px but have 40, so each gets 20.
    EXPECT_FLOAT_EQ(quads[0].p[2].x - quads[0].p[0].x, 25);
    img->rectTransform()->SetSizeDelta({40, 200}); // narrower than both borders: they share the width
    Build();
    EXPECT_FLOAT_EQ(quads[0].p[2].x - quads[0].p[0].x, 20);
    img->rectTransform()->SetSizeDelta({400, 200});
    img->SetFillCenter(false);
    Build();
    // The ninth quad was the centre.
    EXPECT_EQ(quads.size(), 8u);

    img->SetType(Image::Type::Simple);
    img->rectTransform()->SetSizeDelta({400, 100});
    img->SetSprite(UiSprites::Get("circle"));
    img->SetPreserveAspect(true);
    Build();
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_FLOAT_EQ(quads[0].p[2].x - quads[0].p[0].x, 100); // a square inside 400 x 100
    EXPECT_FLOAT_EQ(quads[0].p[0].x, -50);
}

TEST_F(ImageTest, NativeSizeAndMaterialOverride) {
    img->SetSprite(UiSprites::Get("play"));
    img->SetNativeSize();
    EXPECT_EQ(img->rectTransform()->rect().size(), Vec2(64, 64));
    EXPECT_FALSE(img->material()->grayscale);
    img->SetMaterial(UiMaterial::Grayscale());
    Step();
    UiDrawList list;
    UiSystem::BuildDrawList(list, 1080, 1920);
    // One simple image is all there is to draw, so the list holds a single quad's four vertices.
    ASSERT_EQ(list.vertices().size(), 4u);
    EXPECT_EQ(list.vertices()[0].gray, 255);
}

} // namespace
