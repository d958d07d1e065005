// The concept-based shortcuts, on small fakes that follow the engine's property convention.
#include "engine/tween/Tweening.h"
#include "tests/testkit/TestApp.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <string_view>

using namespace engine;

namespace {

// The tween shortcuts find a property by its getter and setter pair, so the method names are the
// contract that these fakes must keep. This one has a colour but no alpha(), which makes DOFade
// work through the colour's fourth channel.
struct FakeImage {
    Color c = Colors::white;
    float fill = 1.0f;
    Color color() const { return c; }
    void SetColor(const Color& v) { c = v; }
    float fillAmount() const { return fill; }
    void SetFillAmount(float f) { fill = f; }
};

// The opposite case: an alpha and no colour, so DOFade has to use SetAlpha.
struct FakeCanvasGroup {
    float a = 1.0f;
    float alpha() const { return a; }
    void SetAlpha(float v) { a = v; }
};

// The 2D and the 3D anchored positions are stored apart, so a test can tell which pair of
// accessors a tween went through.
struct FakeRect {
    Vec2 anchored{0}, size{100, 50}, offMin{0}, offMax{0};
    Vec3 anchored3{0};
    Vec2 anchoredPosition() const { return anchored; }
    void SetAnchoredPosition(const Vec2& p) { anchored = p; }
    Vec3 anchoredPosition3D() const { return anchored3; }
    void SetAnchoredPosition3D(const Vec3& p) { anchored3 = p; }
    Vec2 sizeDelta() const { return size; }
    void SetSizeDelta(const Vec2& s) { size = s; }
    Vec2 offsetMin() const { return offMin; }
    void SetOffsetMin(const Vec2& o) { offMin = o; }
    Vec2 offsetMax() const { return offMax; }
    void SetOffsetMax(const Vec2& o) { offMax = o; }
};

/// Named properties, and color() meaning "_BaseColor".
struct FakeMaterial {
    // The transparent comparison lets find() take a string_view without building a string first.
    std::map<std::string, Color, std::less<>> colors{{"_BaseColor", Colors::white}};
    std::map<std::string, float, std::less<>> floats;
    std::map<std::string, Vec4, std::less<>> vectors;
    Vec2 offset{0};
    Color GetColor(std::string_view name) const {
        auto it = colors.find(name);
        // A colour that was never set reads as black, and that is where a tween on it starts.
        return it == colors.end() ? Colors::black : it->second;
    }
    void SetColor(std::string_view name, const Color& c) { colors[std::string(name)] = c; }
    Color color() const { return GetColor("_BaseColor"); }
    void SetColor(const Color& c) { SetColor("_BaseColor", c); }
    float GetFloat(std::string_view name) const {
        return floats.count(std::string(name)) ? floats.at(std::string(name)) : 0;
    }
    void SetFloat(std::string_view name, float f) { floats[std::string(name)] = f; }
    Vec4 GetVector(std::string_view name) const {
        return vectors.count(std::string(name)) ? vectors.at(std::string(name)) : Vec4(0);
    }
    void SetVector(std::string_view name, const Vec4& v) { vectors[std::string(name)] = v; }
    // There is one offset for all texture names; the name is ignored.
    Vec2 GetTextureOffset(std::string_view) const { return offset; }
    void SetTextureOffset(std::string_view, const Vec2& o) { offset = o; }
};

/// An engine component, so its tweens end with it.
class FakeRenderer : public Component {
public:
    // Hands out the address of a member, so the material dies with the component. A tween started
    // through the renderer must therefore end with it, or it would write to freed memory.
    FakeMaterial* material() { return &own; }
    FakeMaterial own;
};

struct FakeCamera {
    Color bg = Colors::black;
    float fov = 60.0f;
    Color backgroundColor() const { return bg; }
    void SetBackgroundColor(const Color& c) { bg = c; }
    float fieldOfView() const { return fov; }
    void SetFieldOfView(float f) { fov = f; }
};

// There is neither alpha nor colour here: fading a sound means tweening its volume.
struct FakeAudio {
    float vol = 1.0f, pit = 1.0f;
    float volume() const { return vol; }
    void SetVolume(float v) { vol = v; }
    float pitch() const { return pit; }
    void SetPitch(float p) { pit = p; }
};

// Counts every write made through MovePosition and MoveRotation, which shows that the tweens use
// these calls.
struct FakeBody {
    Vec3 p{0};
    Quat q = QuatIdentity;
    int moves = 0;
    Vec3 position() const { return p; }
    void MovePosition(const Vec3& v) {
        p = v;
        ++moves;
    }
    Quat rotation() const { return q; }
    void MoveRotation(const Quat& r) {
        q = r;
        ++moves;
    }
};

// Two colours that change together, which is why its DOColor takes pairs.
struct FakeLine {
    Color start = Colors::white, end = Colors::white;
    Color startColor() const { return start; }
    Color endColor() const { return end; }
    void SetStartColor(const Color& c) { start = c; }
    void SetEndColor(const Color& c) { end = c; }
};

// These checks run at compile time. The negative ones matter as much as the others: the shortcuts
// choose their overload by these concepts, and a type that matched one too many could get the
// wrong overload or an ambiguous call.
static_assert(HasColor<FakeImage> && HasFillAmount<FakeImage> && !HasAlpha<FakeImage>);
static_assert(HasAlpha<FakeCanvasGroup> && !HasColor<FakeCanvasGroup>);
static_assert(HasMaterial<FakeRenderer> && !HasColor<FakeRenderer>);
static_assert(HasNamedColor<FakeMaterial> && HasColor<FakeMaterial> && HasNamedFloat<FakeMaterial>);
static_assert(MovableBody<FakeBody> && RotatableBody<FakeBody>);
static_assert(!MovableBody<Transform> && !RotatableBody<Transform>,
              "a transform moves through its own shortcuts");
static_assert(HasBackgroundColor<FakeCamera> && !HasColor<FakeCamera>);

// With linear easing and frames of 0.1 s, the expected values can be worked out by hand: after
// Frames(5) a one-second tween stands exactly halfway.
class ComponentTweenTest : public testkit::TestApp {
protected:
    void SetUp() override {
        TestApp::SetUp();
        Tweens::SetDefaultEase(Ease::Linear);
    }
    void Frames(int n) { Step(n, 0.1f); }
};

void ExpectColor(const Color& actual, const Color& expected, const char* what) {
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-3) << what << " channel " << i;
}

TEST_F(ComponentTweenTest, ColourAndAlphaOfAnythingWithAColour) {
    FakeImage image;
    FakeImage faded;
    faded.c = Color(1, 0, 0, 1);
    FakeCanvasGroup group;
    FakeCamera camera;
    FakeAudio audio;
    GameObject* go = GameObject::Create("mesh");
    FakeRenderer* renderer = go->AddComponent<FakeRenderer>();

    DOColor(&image, Color(0, 0, 1, 1), 1.0f);
    DOFade(&faded, 0.0f, 1.0f);
    DOFade(&group, 0.0f, 1.0f);
    DOColor(&camera, Colors::white, 1.0f);
    DOColor(renderer, Colors::red, 1.0f);
    // Runs beside the colour tween on the same material. Halfway, the colour gives (1, 0.5, 0.5)
    // and the fade 1 - 0.5 * 0.5 = 0.75, so the fade must survive next to the other tween's
    // writes.
    DOFade(renderer, 0.5f, 1.0f);
    DOFade(&audio, 0.0f, 1.0f);
    Frames(5);
    ExpectColor(image.c, Color(0.5f, 0.5f, 1, 1), "image");
    ExpectColor(faded.c, Color(1, 0, 0, 0.5f), "image alpha keeps the colour");
    EXPECT_NEAR(group.a, 0.5f, 1e-3);
    ExpectColor(camera.bg, Color(0.5f, 0.5f, 0.5f, 1), "camera background");
    ExpectColor(renderer->own.color(), Color(1, 0.5f, 0.5f, 0.75f), "renderer material");
    EXPECT_NEAR(audio.vol, 0.5f, 1e-3);
    // Eleven frames in all, one more than the second needs, so rounding in the summed time cannot
    // leave a tween just short of its end.
    Frames(6);
    EXPECT_NEAR(group.a, 0.0f, 1e-4);
    EXPECT_NEAR(audio.vol, 0.0f, 1e-4);
    EXPECT_EQ(Tweens::TotalActiveTweens(), 0);
}

TEST_F(ComponentTweenTest, MaterialNamedProperties) {
    FakeMaterial m;
    m.SetColor("_TintColor", Color(1, 1, 1, 0.5f));
    m.SetFloat("_Globalopacity", 0.8f);
    DOColor(&m, Colors::red, "_EmissionColor", 1.0f);
    DOFade(&m, 0.0f, "_TintColor", 1.0f);
    // Fades in from 0 to its set value after a delay: the value drops to 0 at once.
    DOFloat(&m, m.GetFloat("_Globalopacity"), "_Globalopacity", 1.0f).From(0.0f).SetDelay(0.5f);
    DOVector(&m, Vec4(2, 4, 6, 8), "_Params", 1.0f);
    DOOffset(&m, Vec2(0, 0.5f), "_MainTex", 1.0f).From(Vec2(0, -0.5f));
    // Checked before any frame has run: From() writes the start value at once, even when a delay
    // follows.
    EXPECT_FLOAT_EQ(m.GetFloat("_Globalopacity"), 0.0f);
    EXPECT_FLOAT_EQ(m.offset.y, -0.5f);
    Frames(5);
    ExpectColor(m.GetColor("_EmissionColor"), Color(0.5f, 0, 0, 1), "emission from black");
    EXPECT_NEAR(m.GetColor("_TintColor").a, 0.25f, 1e-3);
    EXPECT_FLOAT_EQ(m.GetFloat("_Globalopacity"), 0.0f) << "still in its delay";
    EXPECT_NEAR(m.GetVector("_Params").w, 4.0f, 1e-3);
    // Halfway between -0.5 and 0.5.
    EXPECT_NEAR(m.offset.y, 0.0f, 1e-3);
    // A material is no engine object: its tweens are found (and stopped) by pointer.
    EXPECT_EQ(Tweens::Kill(&m), 5);
    // A name of 64 characters is too long: no tween is started, the returned handle is inactive
    // and the reason is logged.
    EXPECT_FALSE(DOFloat(&m, 1.0f, std::string(64, 'x'), 1.0f).IsActive());
    EXPECT_TRUE(Logged("property name"));
}

TEST_F(ComponentTweenTest, UiFillAnchoredPositionSizeAndOffsets) {
    FakeImage bar;
    FakeRect rect;
    rect.anchored = Vec2(10, 20);
    DOFillAmount(&bar, 0.0f, 1.0f);
    DOAnchorPosY(&rect, 120.0f, 1.0f);
    DOAnchorPos3D(&rect, Vec3(0, 0, 30), 1.0f);
    DOSizeDelta(&rect, Vec2(200, 150), 1.0f);
    DOOffsetMinX(&rect, 10.0f, 1.0f);
    DOOffsetMaxY(&rect, -20.0f, 1.0f);
    Frames(5);
    EXPECT_NEAR(bar.fill, 0.5f, 1e-3);
    EXPECT_NEAR(rect.anchored.x, 10.0f, 1e-4) << "y only";
    EXPECT_NEAR(rect.anchored.y, 70.0f, 1e-3);
    EXPECT_NEAR(rect.anchored3.z, 15.0f, 1e-3);
    EXPECT_NEAR(rect.size.x, 150.0f, 1e-3);
    EXPECT_NEAR(rect.offMin.x, 5.0f, 1e-3);
    EXPECT_NEAR(rect.offMax.y, -10.0f, 1e-3);
    EXPECT_FLOAT_EQ(rect.offMax.x, 0.0f);

    // The last argument rounds to whole numbers, so 0.4 ends at 0 and 0.6 at 1. The earlier y
    // tween still has half a second to run; eleven frames outlast both.
    DOAnchorPos(&rect, Vec2(0.4f, 0.6f), 1.0f, true);
    Frames(11);
    EXPECT_FLOAT_EQ(rect.anchored.x, 0.0f) << "snapped";
    EXPECT_FLOAT_EQ(rect.anchored.y, 1.0f);
}

TEST_F(ComponentTweenTest, CameraFieldOfViewAndAudioPitch) {
    FakeCamera camera;
    FakeAudio audio;
    DOFieldOfView(&camera, 40.0f, 1.0f);
    DOPitch(&audio, 2.0f, 1.0f);
    Frames(5);
    EXPECT_NEAR(camera.fov, 50.0f, 1e-3);
    EXPECT_NEAR(audio.pit, 1.5f, 1e-3);
}

TEST_F(ComponentTweenTest, BodiesMoveThroughThePhysicsCalls) {
    FakeBody body;
    body.p = Vec3(1, 2, 3);
    DOMoveY(&body, 4.0f, 1.0f);
    DORotate(&body, Vec3(0, 90, 0), 1.0f);
    Frames(5);
    EXPECT_NEAR(body.p.y, 3.0f, 1e-3);
    EXPECT_FLOAT_EQ(body.p.x, 1.0f);
    // Compares by angle because a quaternion and its negative stand for the same rotation.
    EXPECT_LT(Quaternion::Angle(body.q, Quaternion::Euler(0, 45, 0)), 0.05f);
    // Two tweens over five frames make at least ten calls.
    EXPECT_GE(body.moves, 10);
    // Lets both tweens finish before the position is set by hand; one still running would
    // overwrite it.
    Frames(6);

    // A dash: speed-based, and the knock-back jump.
    body.p = Vec3(0);
    // Speed-based, the 20 is units per second and not a duration: 10 units take 0.5 s, so six
    // frames are enough.
    DOMove(&body, Vec3(0, 0, 10), 20.0f).SetSpeedBased();
    Frames(6);
    EXPECT_FLOAT_EQ(body.p.z, 10.0f);
    DOJump(&body, Vec3(2, 0, 10), 0.5f, 1, 1.0f);
    Frames(5);
    // Start and end are both at height 0, so halfway through the single jump the body is at the
    // top of its arc.
    EXPECT_NEAR(body.p.y, 0.5f, 1e-3);
}

TEST_F(ComponentTweenTest, LineRendererEndColours) {
    FakeLine line;
    DOColor(&line, Color2{Colors::white, Colors::white}, Color2{Colors::red, Color(1, 1, 1, 0)}, 1.0f);
    Frames(5);
    ExpectColor(line.start, Color(1, 0.5f, 0.5f, 1), "start");
    ExpectColor(line.end, Color(1, 1, 1, 0.5f), "end");
}

TEST_F(ComponentTweenTest, AComponentTargetEndsItsTweens) {
    GameObject* go = GameObject::Create("mesh");
    FakeRenderer* renderer = go->AddComponent<FakeRenderer>();
    bool completed = false;
    Tween t = DOColor(renderer, Colors::red, 1.0f).OnComplete([&] { completed = true; });
    EXPECT_TRUE(Tweens::IsTweening(renderer));
    Frames(2);
    // The component goes with its object. The tween must then end without running its completion
    // callback, since it was cut off and did not finish.
    Object::Destroy(go);
    Frames(2);
    EXPECT_FALSE(t.IsActive());
    EXPECT_FALSE(completed);
    // The cast gives the null pointer a type, which the overload choice needs. A null target
    // yields an inactive tween and a log entry.
    EXPECT_FALSE(DOFade(static_cast<FakeCanvasGroup*>(nullptr), 0.0f, 1.0f).IsActive());
    EXPECT_TRUE(Logged("DOFade: no target"));
}

} // namespace
