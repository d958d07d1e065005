/*
 * Draws the UI through real GL into an offscreen window and judges the pixels. A test adds
 * graphics under root or loads a scene, calls Capture to run frames and copy the window into rgba,
 * then samples it with At or Bright. Positions are given in reference units of the 1080 x 1920
 * canvas, two to a window pixel. At and Bright read the last copy, so Capture has to come first;
 * the GL state test queries GL instead.
 */
#include "UiFixture.h"

#include "engine/platform/Window.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/UiDemoScene.h"
#include "engine/ui/UiRenderer.h"

#include <GLES3/gl3.h>

using namespace engine;

namespace {

/// The UI drawn into an offscreen 540 x 960 window (canvas scale 0.5), read back as pixels.
class UiRender : public testkit::TestApp {
protected:
    // Four bytes per pixel with the top row first; ReadPixels fills in the buffer and its size
    // together.
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    RectTransform* root = nullptr;

    void SetUp() override {
        TestApp::SetUp();
        WindowDef def;
        def.offscreen = true;
        // The window comes first because the UI draws with its GL context. A skip here leaves
        // SetUp early, yet TearDown still runs, so the calls there also have to work with nothing
        // installed.
        if (!Window::Create(def)) GTEST_SKIP() << "no offscreen GL here";
        ASSERT_TRUE(UiSystem::Install());
        root = Canvas::Create("Canvas")->rectTransform();
        // A black backdrop so every drawn colour reads as itself.
        UiBuilder::AddFill(root, "Back")->gameObject()->AddComponent<Image>()->SetColor({0, 0, 0, 1});
    }
    void TearDown() override {
        // The app goes first, while the UI system and the GL context still exist, and the window
        // that owns the context goes last.
        TestApp::TearDown();
        UiSystem::Uninstall();
        Input::Uninstall();
        Window::Destroy();
    }
    void Capture() {
        Step(2);
        ASSERT_TRUE(Window::Get()->ReadPixels(rgba, w, h));
    }
    /// Colour at reference point (x, y) from the bottom-left of the 1080 x 1920 canvas.
    Color At(float x, float y) const {
        // Halving turns reference units into window pixels, and the row is flipped because y
        // counts upwards while the rows run downwards. Point (200, 200) reads column 100, row 960
        // - 1 - 100 = 859.
        int px = static_cast<int>(x * 0.5f), row = h - 1 - static_cast<int>(y * 0.5f);
        const uint8_t* p = &rgba[(static_cast<size_t>(row) * w + px) * 4];
        return Color(p[0], p[1], p[2], p[3]) / 255.0f;
    }
    /// Fraction of pixels in a reference rectangle brighter than `level` on every channel.
    float Bright(Rect r, float level = 0.8f) const {
        int n = 0, lit = 0;
        // A stride of 2 reference units samples each window pixel once. An empty rectangle takes
        // no samples and yields 0 instead of dividing by zero.
        for (float y = r.yMin(); y < r.yMax(); y += 2)
            for (float x = r.xMin(); x < r.xMax(); x += 2, ++n) {
                Color c = At(x, y);
                lit += c.r > level && c.g > level && c.b > level;
            }
        return n ? static_cast<float>(lit) / n : 0;
    }
    // The result is in window pixels, so it must be doubled before it is passed to At.
    static Vec2 Center(const RectTransform* rt) {
        Vec3 c[4];
        rt->GetWorldCorners(c);
        return Vec2((c[0] + c[2]) * 0.5f);
    }
    // Alpha is not compared. The default tolerance is about 7 steps of an 8-bit channel, which
    // leaves room for rounding and blending.
    static void Near(const Color& got, const Color& want, float tol = 0.03f) {
        EXPECT_NEAR(got.r, want.r, tol);
        EXPECT_NEAR(got.g, want.g, tol);
        EXPECT_NEAR(got.b, want.b, tol);
    }
};

// With no sprite the image is a plain block, and the {0, 0} anchor makes the position that of its
// bottom-left corner from the parent's.
Image* Solid(RectTransform* parent, const char* name, Color c, Vec2 size, Vec2 bottomLeft) {
    Image* img = UiBuilder::AddImage(parent, name, nullptr, c, size, bottomLeft, {0, 0});
    return img;
}

TEST_F(UiRender, ImagesLandWhereTheirRectanglesAre) {
    Solid(root, "Red", {1, 0, 0, 1}, {200, 200}, {100, 100});
    Solid(root, "Half", {0, 0, 1, 0.5f}, {200, 200}, {400, 100});
    Image* gray = Solid(root, "Gray", {1, 0, 0, 1}, {200, 200}, {700, 100});
    gray->SetMaterial(UiMaterial::Grayscale());
    Capture();
    Near(At(200, 200), {1, 0, 0, 1});
    Near(At(90, 200), {0, 0, 0, 1}); // just outside
    // Blue at half alpha over the black backdrop leaves 0.5.
    Near(At(500, 200), {0, 0, 0.5f, 1});
    // Grayscale replaces the channels with one weighted sum, in which pure red counts for 0.299.
    Near(At(800, 200), {0.299f, 0.299f, 0.299f, 1});
    EXPECT_GE(UiRenderer::lastDrawCalls(), 1);
}

TEST_F(UiRender, MasksClipAndGroupsFade) {
    RectTransform* mask = UiBuilder::AddRect(root, "Mask", {200, 200}, {100, 600}, {0, 0});
    mask->gameObject()->AddComponent<RectMask2D>();
    // The block covers x from -100 to 500 but the mask only 100 to 300, so the samples at 60 and
    // 350 lie on the block and turn black only through clipping.
    Solid(mask, "Wide", {0, 1, 0, 1}, {600, 100}, {-200, 50});
    RectTransform* faded = UiBuilder::AddRect(root, "Faded", {200, 200}, {500, 600}, {0, 0});
    faded->gameObject()->AddComponent<CanvasGroup>()->SetAlpha(0.25f);
    Solid(faded, "White", {1, 1, 1, 1}, {200, 200}, {0, 0});
    Capture();
    Near(At(200, 700), {0, 1, 0, 1});
    Near(At(60, 700), {0, 0, 0, 1});  // left of the mask
    Near(At(350, 700), {0, 0, 0, 1}); // right of it
    // The alpha is set on the parent and has to reach the child: white at 0.25 over black gives
    // 0.25.
    Near(At(600, 700), {0.25f, 0.25f, 0.25f, 1});
}

TEST_F(UiRender, TextAndTheCoinIconDraw) {
    Text* t = UiBuilder::AddLabel(root, "Label", "HELLO", 80, {1, 1, 1, 1}, TextAnchor::MiddleCenter, 0, {600, 200},
                                  {0, 400});
    (void)t;
    Image* coin = UiBuilder::AddImage(root, "Coin", UiSprites::Get("coin"), {1, 1, 1, 1}, {200, 200}, {0, -300});
    (void)coin;
    Capture();
    // The label is 600 x 200, centred 400 above the canvas centre (540, 960), so its box starts at
    // (240, 1260).
    float lit = Bright({240, 1260, 600, 200});
    EXPECT_GT(lit, 0.05f); // glyph strokes
    EXPECT_LT(lit, 0.6f);  // but not a filled block
    Color gold = At(540, 960 - 300);
    EXPECT_GT(gold.r, 0.8f);
    EXPECT_GT(gold.g, 0.5f);
    EXPECT_LT(gold.b, 0.45f);
}

TEST_F(UiRender, TheUiPassRestoresTheGlStateItChanges) {
    Solid(root, "Red", {1, 0, 0, 1}, {200, 200}, {100, 100});
    Step();
    // The frame below has to draw with blending and leave these settings as it found them. Program
    // and vertex array are unbound so that a leftover binding shows up as a nonzero name.
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glUseProgram(0);
    glBindVertexArray(0);
    Step();
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
    // Starting from -1 means that a query that writes nothing cannot pass for the expected 0.
    GLint program = -1, vao = -1;
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &vao);
    EXPECT_EQ(program, 0);
    EXPECT_EQ(vao, 0);
    // Both switches go back to GL's initial state, off, before teardown.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
}

TEST_F(UiRender, TheDemoSceneShowsEveryPiece) {
    UiDemoScene::Register();
    ASSERT_TRUE(SceneManager::LoadSceneImmediate(UiDemoScene::kName));
    Capture();
    struct Piece {
        const char* path;
        Vec2 offset; // reference pixels from the object's centre
        Color color;
    };
    const Piece pieces[] = {
        {"Panel", {-465, -300}, UiBuilder::kPanel},
        {"Panel/Body/PlayRow/Play/Face", {0, -40}, UiBuilder::kGreen},
        {"Panel/Body/Modes/NORMAL/On", {-120, -40}, UiBuilder::kBlue},
        {"Panel/Body/Progress/Track/Fill", {-200, -20}, UiBuilder::kGreen},
        {"Panel/Body/Buttons/Locked/Face", {-100, -30}, {0.5f, 0.5f, 0.5f, 1}},
        {"Panel/Body/Carousel/Pets/Viewport/Content/Page/Cards/BUNNY", {0, -150}, {1, 1, 1, 1}},
        {"Joystick/Background/Handle", {30, 0}, {0.95f, 0.95f, 0.95f, 1}},
    };
    for (const auto& p : pieces) {
        SCOPED_TRACE(p.path);
        GameObject* go = GameObject::Find(std::string("UiDemo Canvas/") + p.path);
        // A missing object ends the test, since its transform is read next; the trace names the
        // path that failed.
        ASSERT_NE(go, nullptr);
        Vec2 c = Center(go->GetComponent<RectTransform>()) * 2.0f + p.offset; // screen to reference pixels
        // The tolerance is wider than in the other tests, about 30 steps of an 8-bit channel.
        Near(At(c.x, c.y), p.color, 0.12f);
    }
}

} // namespace
