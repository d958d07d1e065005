// Damage feedback: health bars, damage popups and ragdolls.
#include "battle/fighters/BarSpacing.h"
#include "battle/fighters/BattleSettings.h"
#include "battle/fighters/DamagePopUp.h"
#include "battle/fighters/HealBarController.h"
#include "battle/fighters/HealthyBar.h"
#include "battle/fighters/Ragdoll.h"
#include "content/game/BattleFeedbackPrefabs.h"
#include "tests/testkit/TestApp.h"

#include "engine/core/Quaternion.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/kit/ObjectPool.h"
#include "engine/kit/RagdollBuilder.h"
#include "engine/kit/Ragdoller.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

using namespace engine;

namespace {

// Headless fixture that runs the engine frame by frame, so tests can read bars, popups and
// ragdolls at chosen moments. The fixtures for crowded bars and for ragdolls build on it, while
// the BarSpacing tests call the solver directly and need no engine. BattleSettings holds static
// values shared by the whole process, so they are put back after each test.
class FeedbackTest : public testkit::TestApp {
protected:
    void SetUp() override {
        TestApp::SetUp();
        // OnScreen() converts to pixels with the same 1080 x 1920, so the two must change
        // together.
        Screen::SetHeadlessSize(1080, 1920);
        ASSERT_TRUE(UiSystem::Install());
        PhysicsWorld::Install();
        content::RegisterBattleFeedbackPrefabs();
        // Read before any test body changes it, so TearDown can restore the real value.
        savedPercent_ = BattleSettings::healthPercent;
    }
    void TearDown() override {
        BattleSettings::healthPercent = savedPercent_;
        // Back to none, because the gray test starts by expecting the default material to be made
        // on demand.
        BattleSettings::gray = nullptr;
        TestApp::TearDown();
        UiSystem::Uninstall();
        Input::Uninstall();
    }

    /// A fighter standing turned away from the camera, with a bar of `max` internal health.
    HealthyBar* Bar(float max, bool isEnemy = false) {
        // Each call makes a new controller and a new fighter, and `fighter` then points to the
        // latest one only.
        auto* bars = GameObject::Create("HealBarController")->AddComponent<HealBarController>();
        fighter = GameObject::Create("Fighter")->transform();
        // The turn matters: a bar that simply inherited its parent's rotation would fail the
        // facing checks.
        fighter->SetRotation(Quaternion::Euler(0, 135, 0));
        HealthyBar* bar = bars->GetBar(isEnemy, HealBarController::kDefaultOffset, fighter);
        // A refused bar is passed on as null, so callers assert on the result before using it.
        if (bar) bar->Init(max);
        return bar;
    }

    Transform* fighter = nullptr;

private:
    // If the ASSERT in SetUp stops it early, TearDown still runs and writes this initial value.
    float savedPercent_ = 10.0f;
};

// The label is current x percent, rounded: 250 x 0.4 gives "100", 0.25 x 10 = 2.5 gives "3", and
// -0.04 x 10 = -0.4 gives "0" without a sign.
TEST_F(FeedbackTest, ShownHealthIsWholeNumbersTimesHealthPercent) {
    struct Case {
        float current, percent;
        const char* shown;
    } cases[] = {
        {250, 0.4f, "100"},  {125, 0.4f, "50"},   {0, 10, "0"},
        {0.25f, 10, "3"},    // halves round away from zero, like the format "0"
        {-0.04f, 10, "0"},   // never "-0"
        {99.96f, 1, "100"},  {33.3f, 10, "333"},
    };
    HealthyBar* bar = Bar(1);
    ASSERT_NE(bar, nullptr);
    for (const Case& c : cases) {
        BattleSettings::healthPercent = c.percent;
        // Written straight to the field, so only the formatting is exercised and not the fill or
        // the preview.
        bar->current = c.current;
        EXPECT_EQ(bar->HealToString(), c.shown) << c.current << " x " << c.percent;
    }
}

// Health 125 of 250 puts the fill at 0.5 in the same call, before any frame runs. The preview
// starts at 1.0 and needs 0.5 s of frames to arrive there.
TEST_F(FeedbackTest, FillDropsAtOnceAndThePreviewFollowsOverHalfASecond) {
    BattleSettings::healthPercent = 0.4f;
    HealthyBar* bar = Bar(250);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->transform()->parent(), fighter);
    EXPECT_EQ(bar->transform()->localPosition(), Vec3(0, 3, 0));
    EXPECT_EQ(bar->text->text(), "100");

    bar->UpdateHealth(125);
    EXPECT_EQ(bar->text->text(), "50");
    EXPECT_FLOAT_EQ(bar->fill->fillAmount(), 0.5f);
    EXPECT_FLOAT_EQ(bar->previewFill->fillAmount(), 1.0f);
    StepSeconds(0.25f);
    // Halfway through only strict bounds are checked, which leaves the shape of the easing free to
    // change.
    EXPECT_GT(bar->previewFill->fillAmount(), 0.5f);
    EXPECT_LT(bar->previewFill->fillAmount(), 1.0f);
    StepSeconds(0.25f);
    EXPECT_FLOAT_EQ(bar->previewFill->fillAmount(), 0.5f);
    EXPECT_FLOAT_EQ(bar->fill->fillAmount(), 0.5f);

    // Whatever the fighter's turn, the bar faces the arena camera.
    const Quat facing = Quaternion::Euler(50, 0, 0);
    // The absolute value is needed because q and -q are the same rotation. A dot product above
    // 0.9999 allows an error of about 1.6 degrees.
    EXPECT_GT(std::abs(glm::dot(bar->transform()->rotation(), facing)), 0.9999f);
    // Turning the parent drags the child bar along, so a single frame must be enough to face the
    // camera again.
    fighter->SetRotation(Quaternion::Euler(0, -40, 0));
    Step();
    EXPECT_GT(std::abs(glm::dot(bar->transform()->rotation(), facing)), 0.9999f);
}

TEST_F(FeedbackTest, ASecondHitRestartsThePreviewFromWhereItIs) {
    HealthyBar* bar = Bar(250);
    ASSERT_NE(bar, nullptr);
    bar->UpdateHealth(200); // preview 1 -> 0.8
    StepSeconds(0.2f);
    // 0.2 s into a 0.5 s move, so the preview must lie strictly between its start at 1.0 and its
    // end at 200 / 250 = 0.8.
    const float midway = bar->previewFill->fillAmount();
    ASSERT_GT(midway, 0.8f);
    ASSERT_LT(midway, 1.0f);

    bar->UpdateHealth(100); // preview -> 0.4, from where it is
    EXPECT_FLOAT_EQ(bar->fill->fillAmount(), 0.4f);
    Step();
    EXPECT_LE(bar->previewFill->fillAmount(), midway);
    // The 0.05 is room for one frame of movement. A restart from 0.8 instead of the current value
    // would normally fall below it.
    EXPECT_GT(bar->previewFill->fillAmount(), midway - 0.05f) << "no jump to the first hit's end";
    // The first hit had 0.3 s left. Had the second one only used that up, the preview would
    // already be at 0.4 here; with a fresh half second it is still above 0.41, and the next 0.25 s
    // takes it past the end.
    StepSeconds(0.3f);
    EXPECT_GT(bar->previewFill->fillAmount(), 0.41f) << "a full half second again, not what was left";
    StepSeconds(0.25f);
    EXPECT_FLOAT_EQ(bar->previewFill->fillAmount(), 0.4f);
}

TEST_F(FeedbackTest, EachSideGetsItsOwnBarAndMissingTemplatesAreRefused) {
    HealthyBar* hero = Bar(10, false);
    HealthyBar* enemy = Bar(10, true);
    ASSERT_NE(hero, nullptr);
    ASSERT_NE(enemy, nullptr);
    EXPECT_GT(hero->fill->color().g, hero->fill->color().r) << "the hero's bar is green";
    EXPECT_GT(enemy->fill->color().r, enemy->fill->color().g) << "an enemy's bar is red";
    // `fighter` is the enemy's by now, since the second Bar() call replaced the hero's.
    HealthyBar* shield = HealBarController::Manager->GetBarEnemyShield({0, 3, 0}, fighter);
    ASSERT_NE(shield, nullptr);
    EXPECT_NE(shield->transform()->Find("Shield"), nullptr);

    // With the template gone, GetBar must return null and log the reason instead of handing out a
    // broken bar.
    HealBarController::Manager->enemyBar = nullptr;
    EXPECT_EQ(HealBarController::Manager->GetBar(true, {0, 3, 0}, fighter), nullptr);
    EXPECT_TRUE(Logged("no health bar template"));
}

// Follows one popup along its timeline: scale 0 at spawn, full size at 0.25 s without having
// moved, more than 1 unit up and over half faded at 0.5 s, back in the pool by 0.6 s.
TEST_F(FeedbackTest, DamageTextPopsRisesFadesAndGoesBackToThePool) {
    auto* popups = GameObject::Create("DamagePopUp")->AddComponent<DamagePopUp>();
    popups->defaultColor = {1, 0.9f, 0.4f, 1};
    const Vec3 at{1, 3, 2};
    popups->SpawnText("-30", at);
    // Held for the whole test, so the second hit can be shown to reuse this very object.
    Ref<GameObject> copy = GameObject::Find("Damage Text(Clone)");
    ASSERT_TRUE(copy);
    Transform* t = copy->transform();
    Text* label = copy->GetComponentInChildren<Text>();
    const float scale = 0.01f; // the template's
    EXPECT_EQ(label->text(), "-30");
    EXPECT_EQ(label->color(), popups->defaultColor);
    EXPECT_EQ(t->localScale(), Vec3(0.0f));
    EXPECT_GT(std::abs(glm::dot(t->rotation(), Quaternion::Euler(50, 0, 0))), 0.9999f);

    StepSeconds(0.25f);
    EXPECT_NEAR(t->localScale().x, scale, 1e-4f);
    EXPECT_NEAR(t->position().y, at.y, 1e-4f) << "holds still before rising";
    StepSeconds(0.25f);
    EXPECT_GT(t->position().y, at.y + 1.0f);
    EXPECT_LT(label->color().a, 0.5f);
    EXPECT_TRUE(copy->activeSelf());
    // Counted while the copy is still in use, so its return must add exactly one.
    const int idle = ObjectPool::IdleCount();
    StepSeconds(0.1f);
    EXPECT_FALSE(copy->activeSelf()) << "returned 0.55 s after it appeared";
    EXPECT_EQ(ObjectPool::IdleCount(), idle + 1);
    // The pooled object keeps its last pose, which lets the full rise of 2 units be read after the
    // return.
    EXPECT_NEAR(t->position().y, at.y + 2.0f, 1e-3f);

    // The next hit reuses it, fully visible and popping from nothing again.
    popups->SpawnText("-7", {0, 3, 0});
    EXPECT_TRUE(copy->activeSelf());
    // Back to the earlier count: the copy was taken from the pool and none was created.
    EXPECT_EQ(ObjectPool::IdleCount(), idle);
    EXPECT_EQ(label->text(), "-7");
    // The fade left the alpha low, so spawning has to reset it or the reused text would start out
    // nearly invisible.
    EXPECT_EQ(label->color().a, 1.0f);
    EXPECT_EQ(t->localScale(), Vec3(0.0f));
    StepSeconds(0.3f);
    EXPECT_NEAR(t->localScale().x, scale, 1e-4f);
}

// Touching bars are stacked upwards from the lowest, one bar height plus the gap apart. For
// centres at 0 and 0.1 the upper bar needs 0.4 x (1 + kGap) - 0.1, because its own height already
// covers part of the way. Bars at equal height stack in the order listed.
TEST(BarSpacing, LiftsOnlyBarsThatTouchAndNeverPastTheCap) {
    // Bars 1.7 x 0.4 at the given centres; lifts once settled.
    struct Case {
        const char* what;
        std::vector<Vec2> centers;
        // The crowd case has literal numbers that fit a gap of 0.15: each level adds 0.4 x 1.15 =
        // 0.46, and the fifth bar would need 1.84 but is cut to 1.6. Changing kGap or the cap
        // means changing these too. At the cap, bars may overlap.
        std::vector<float> lifts;
    } cases[] = {
        {"apart sideways", {{0, 0}, {1.8f, 0}}, {0, 0}},
        {"apart upwards", {{0, 0}, {0.5f, 0.5f}}, {0, 0}},
        {"side by side, overlapping", {{0, 0}, {1.0f, 0.1f}}, {0, 0.4f * (1 + BarSpacing::kGap) - 0.1f}},
        {"the lower one stays", {{0, 0.1f}, {0.3f, 0}}, {0.4f * (1 + BarSpacing::kGap) - 0.1f, 0}},
        {"three in a heap stack", {{0, 0}, {0.1f, 0}, {0.2f, 0}},
         {0, 0.4f * (1 + BarSpacing::kGap), 0.8f * (1 + BarSpacing::kGap)}},
        {"a crowd stops at the cap", {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}},
         {0, 0.46f, 0.92f, 1.38f, 1.6f, 1.6f}},
    };
    // One solver serves all the cases, so a heap must not be affected by the one solved before it.
    BarSpacing spacing;
    for (const Case& c : cases) {
        std::vector<BarSpacing::Bar> bars;
        for (size_t i = 0; i < c.centers.size(); ++i)
            bars.push_back({c.centers[i], {0.85f, 0.2f}, 0.0f, 0.0f, static_cast<uint32_t>(i)});
        // Zero elapsed time puts each lift straight on its target, so settled values can be
        // compared without running frames.
        spacing.Solve(bars, 0.0f);
        for (size_t i = 0; i < bars.size(); ++i) {
            EXPECT_NEAR(bars[i].lift, c.lifts[i], 1e-4f) << c.what << ", bar " << i;
            EXPECT_EQ(bars[i].lift, bars[i].target) << c.what << ": no easing with no time";
        }
    }
}

TEST(BarSpacing, EasesAndKeepsTheStackingWhileFightersShuffle) {
    BarSpacing spacing;
    // Bar 0 is 0.05 higher, so it is the one to lift, by 0.46 - 0.05 = 0.41.
    std::vector<BarSpacing::Bar> bars = {{{0, 0.05f}, {0.85f, 0.2f}, 0, 0, 0}, {{0.4f, 0}, {0.85f, 0.2f}, 0, 0, 1}};
    spacing.Solve(bars, 1.0f / 60);
    EXPECT_GT(bars[0].lift, 0.0f);
    EXPECT_LT(bars[0].lift, bars[0].target) << "eases, does not jump";
    for (int i = 0; i < 60; ++i) spacing.Solve(bars, 1.0f / 60);
    ASSERT_NEAR(bars[0].lift, 0.41f, 1e-3f);

    // The fighters trade places by small steps, back and forth: the lifted bar stays lifted and
    // its lift never leaps.
    float last = bars[0].lift;
    for (int frame = 0; frame < 120; ++frame) {
        // The jitter flips sign every frame while a slow drift is added. Bar 0 sinks below bar 1
        // once wobble exceeds 0.125, which first happens at frame 47 (0.08 + 0.047); from then on
        // the lower bar changes on every frame. A solver that chose the lowest afresh each time
        // would swap the lifts back and forth.
        const float wobble = (frame % 2 ? 0.08f : -0.08f) + 0.001f * static_cast<float>(frame);
        bars[0].center.y = 0.05f - 0.2f * wobble;
        bars[1].center.y = 0.2f * wobble;
        spacing.Solve(bars, 1.0f / 60);
        EXPECT_EQ(bars[1].lift, 0.0f) << "frame " << frame;
        // The jitter moves the needed lift by about 0.4 x 0.16 = 0.064 per frame, so following it
        // without easing would break this limit.
        EXPECT_LT(std::abs(bars[0].lift - last), 0.05f) << "frame " << frame;
        last = bars[0].lift;
    }
}

// Checks the spacing through a real camera, measuring the bars in pixels. All bars come from one
// controller, unlike those from Bar(), which makes a controller per call.
class BarsOfCloseFighters : public FeedbackTest {
protected:
    void SetUp() override {
        FeedbackTest::SetUp();
        // The arena camera: 50 degrees down, 14 units back.
        GameObject* go = GameObject::Create("Main Camera");
        go->SetTag("MainCamera");
        camera = go->AddComponent<Camera>();
        camera->SetFieldOfView(60.0f);
        const float pitch = glm::radians(HealthyBar::kFacingPitch);
        // This is 14 units straight back along the view direction, so the camera looks at the
        // origin. Its pitch equals the bars' facing pitch, which keeps them parallel to the image
        // and makes a lift along their plane go straight up the screen.
        go->transform()->SetPosition({0, std::sin(pitch) * 14.0f, -std::cos(pitch) * 14.0f});
        go->transform()->SetRotation(Quaternion::Euler(HealthyBar::kFacingPitch, 0, 0));
        bars = GameObject::Create("HealBarController")->AddComponent<HealBarController>();
        // The callback captures the fixture and reads its camera, so it must not outlive either.
        UiSystem::SetWorldViewProjection([this](Mat4& vp) {
            vp = camera->viewProjectionMatrix();
            return true;
        });
    }
    void TearDown() override {
        // Cleared before the base teardown, while the fixture and its camera still exist.
        UiSystem::SetWorldViewProjection(nullptr);
        FeedbackTest::TearDown();
    }

    // The bar is a child of the fighter, so `scale` enlarges both the bar and its offset.
    HealthyBar* Fighter(const Vec3& at, bool isEnemy, float turn, float scale = 1.0f) {
        Transform* t = GameObject::Create("Fighter")->transform();
        t->SetPosition(at);
        t->SetRotation(Quaternion::Euler(0, turn, 0));
        t->SetLocalScale(Vec3(scale));
        HealthyBar* bar = bars->GetBar(isEnemy, HealBarController::kDefaultOffset, t);
        if (bar) bar->Init(100);
        return bar;
    }

    /// The bar's back (what the player sees of it) in screen pixels: xMin, yMin, xMax, yMax.
    Vec4 OnScreen(HealthyBar* bar) const {
        Vec3 corners[4];
        bar->transform()->Find("Back")->GetComponent<RectTransform>()->GetWorldCorners(corners);
        // Starts inside out, so the first corner sets all four sides.
        Vec4 box{1e9f, 1e9f, -1e9f, -1e9f};
        const Mat4 vp = camera->viewProjectionMatrix();
        for (const Vec3& w : corners) {
            const Vec4 c = vp * Vec4(w, 1.0f);
            // Dividing by w gives -1..1 across the screen, which is then mapped to pixels: 0,0
            // becomes 540,960.
            const Vec2 px = (Vec2(c) / c.w + 1.0f) * 0.5f * Vec2(1080, 1920);
            box = {std::min(box.x, px.x), std::min(box.y, px.y), std::max(box.z, px.x), std::max(box.w, px.y)};
        }
        return box;
    }
    static bool Overlap(const Vec4& a, const Vec4& b) {
        // Strict comparisons, so bars that merely share an edge do not count as overlapping.
        return a.x < b.z && b.x < a.z && a.y < b.w && b.y < a.w;
    }

    Camera* camera = nullptr;
    HealBarController* bars = nullptr;
};

TEST_F(BarsOfCloseFighters, DoNotOverlapOnScreen) {
    // The hero with an enemy just beside it, one a step behind, and a big one (a boss) in the
    // heap; a lone enemy far off keeps its bar where it was.
    HealthyBar* hero = Fighter({0, 0, 0}, false, 135);
    HealthyBar* beside = Fighter({0.6f, 0, 0.1f}, true, -30);
    HealthyBar* behind = Fighter({-0.3f, 0, 0.5f}, true, 80);
    HealthyBar* boss = Fighter({0.2f, 0, -1.3f}, true, 10, 1.5f);
    HealthyBar* lone = Fighter({6, 0, 4}, true, 0);
    ASSERT_TRUE(hero && beside && behind && boss && lone);
    std::vector<HealthyBar*> heap = {hero, beside, behind, boss};
    // No frame has run yet to turn the bars to the camera, so it is done by hand; otherwise the
    // starting overlap would be measured on bars seen at an angle.
    for (HealthyBar* bar : heap) bar->transform()->SetRotation(Quaternion::Euler(HealthyBar::kFacingPitch, 0, 0));
    // All six pairs must overlap at the start, or the later check could pass without any spacing
    // at work.
    for (size_t i = 0; i < heap.size(); ++i)
        for (size_t j = i + 1; j < heap.size(); ++j)
            ASSERT_TRUE(Overlap(OnScreen(heap[i]), OnScreen(heap[j]))) << "at first, bars " << i << " and " << j;

    StepSeconds(0.5f);
    for (size_t i = 0; i < heap.size(); ++i)
        for (size_t j = i + 1; j < heap.size(); ++j)
            EXPECT_FALSE(Overlap(OnScreen(heap[i]), OnScreen(heap[j]))) << "bars " << i << " and " << j;
    // Exact equality on purpose: a bar that touches no other must not be nudged at all.
    EXPECT_EQ(lone->transform()->localPosition(), HealBarController::kDefaultOffset);
    for (HealthyBar* bar : heap) {
        // Lifted straight up the screen, never sideways, and not far.
        const Vec3 shift = bar->transform()->position() -
                           bar->transform()->parent()->TransformPoint(HealBarController::kDefaultOffset);
        EXPECT_NEAR(glm::dot(shift, HealthyBar::PlaneRight()), 0.0f, 1e-4f);
        // The cap counts in bar heights of 0.4; the factor 1.5 is the boss's scale, the largest in
        // the heap, and is used for all four.
        EXPECT_LE(glm::length(shift), BarSpacing::kMaxLift * 0.4f * 1.5f + 1e-3f);
    }

    // Once they walk apart the bars settle back onto their fighters.
    beside->transform()->parent()->SetPosition({-5, 0, 0});
    behind->transform()->parent()->SetPosition({5, 0, 0});
    boss->transform()->parent()->SetPosition({0, 0, 6});
    StepSeconds(1.0f);
    for (HealthyBar* bar : heap)
        EXPECT_LT(glm::distance(bar->transform()->localPosition(), HealBarController::kDefaultOffset), 1e-3f);
}

// Builds a small ragdoll in code and wires up by hand the references that Ragdoll works with.
class RagdollTest : public FeedbackTest {
protected:
    /// A three-bone rig at `at`, its hips on the root.
    Ragdoll* Make(const Vec3& at) {
        GameObject* root = GameObject::Create("Ragdoll");
        root->transform()->SetPosition(at);
        Transform* hips = GameObject::Create("Hips", root->transform())->transform();
        Transform* spine = GameObject::Create("Spine", hips)->transform();
        spine->SetLocalPosition({0, 0.5f, 0});
        Transform* head = GameObject::Create("Head", spine)->transform();
        head->SetLocalPosition({0, 0.5f, 0});
        const RagdollBone recipe[] = {{"Hips", 0.15f, 0.5f}, {"Spine", 0.12f, 0.3f}, {"Head", 0.12f, 0.2f}};
        Ragdoller* ragdoller = RagdollBuilder::Build(root->transform(), recipe, 10.0f);
        auto* r = root->AddComponent<Ragdoll>();
        r->mmRagdoller = ragdoller;
        // The bodies are fetched only after Build(), as nothing here adds them to the bones
        // itself.
        r->rb = hips->gameObject()->GetComponent<Rigidbody>();
        r->head = head->gameObject()->GetComponent<Rigidbody>();
        return r;
    }
};

// The limit is a distance from the origin and includes 30 itself: 0,0,-30 stays, while 22,0,22
// goes, since its length is about 31.1 although each axis is under 30.
TEST_F(RagdollTest, LeavesTheWorldTheFrameItIsPastThirtyUnits) {
    struct Case {
        Vec3 at;
        bool kept;
    } cases[] = {
        {{29.9f, 0, 0}, true},  {{0, 0, -30}, true},    {{30.05f, 0, 0}, false},
        {{31, 0, 0}, false},    {{22, 0, 22}, false},   {{0, -31, 0}, false}, // sunk under the arena
    };
    for (const Case& c : cases) {
        // The Ref turns false once the object is destroyed, which is how removal is detected.
        Ref<Ragdoll> r = Make(c.at);
        Step();
        EXPECT_EQ(static_cast<bool>(r), c.kept) << c.at.x << "," << c.at.y << "," << c.at.z;
        if (r) Object::Destroy(r->gameObject());
        Step();
    }

    // Thrown: it is never seen alive beyond the radius.
    Ref<Ragdoll> r = Make({0, 1, 0});
    Ref<Transform> centre = r->CenterBody();
    Step();
    r->AddForceAll({1, 0.5f, 0});
    int frames = 0;
    // Checked after every frame, so the ragdoll has to be removed in the same frame that carries
    // it past the limit. The 300 frames end the loop if it never leaves, and the check below then
    // fails.
    while (r && frames < 300) {
        EXPECT_LE(glm::length(centre->position()), Ragdoll::kMaxDistance) << "frame " << frames;
        Step();
        ++frames;
    }
    EXPECT_FALSE(r) << "flew off and was removed";
}

// The two pushes differ in their colliders: a push to the head leaves them solid, while a push to
// the whole body turns them into triggers that pass through things.
TEST_F(RagdollTest, PushesGoLimpAndADeathByDamageFliesThroughEverything) {
    Ragdoll* r = Make({0, 1, 0});
    r->AddForceToHead({0, 0, 1});
    EXPECT_TRUE(r->isInit);
    ASSERT_EQ(r->rigidbodies.size(), 3u);
    for (const auto& body : r->rigidbodies) EXPECT_FALSE(body->isKinematic());
    EXPECT_FALSE(r->rigidbodies[0]->gameObject()->GetComponent<Collider>()->isTrigger());
    // A force shows up in the velocity only after a physics step.
    Step();
    EXPECT_GT(r->head->velocity().z, 1.0f);

    r->AddForceAll({0, 1, 0});
    // Both pushes initialise the ragdoll, so without a guard the list would grow to six.
    EXPECT_EQ(r->rigidbodies.size(), 3u) << "a second Init collects the same bodies once";
    for (const auto& body : r->rigidbodies) EXPECT_TRUE(body->gameObject()->GetComponent<Collider>()->isTrigger());
    Step();
    EXPECT_GT(glm::length(r->rb->angularVelocity()), 0.1f) << "spun";
}

TEST_F(RagdollTest, GrayCoversEverySlotOfEveryRenderer) {
    Ragdoll* r = Make({0, 1, 0});
    auto* body = r->CenterBody()->gameObject()->AddComponent<MeshRenderer>();
    auto skin = Material::Create("Lit", {0.2f, 0.4f, 1, 1});
    // Two slots, so replacing only the first material would be caught.
    body->SetSharedMaterials({skin, skin});
    auto* hat = r->head->gameObject()->AddComponent<MeshRenderer>();
    hat->SetSharedMaterial(skin);

    r->Gray(); // none set by the scene: the default grey
    ASSERT_NE(BattleSettings::gray, nullptr);
    EXPECT_EQ(body->sharedMaterials(), std::vector(2, BattleSettings::gray));
    EXPECT_EQ(hat->sharedMaterial(), BattleSettings::gray);

    // A material set later must win over the default, even on renderers that are already gray.
    BattleSettings::gray = Material::Create("Lit", {0.5f, 0.5f, 0.5f, 1});
    r->Gray();
    EXPECT_EQ(hat->sharedMaterial(), BattleSettings::gray);
}

} // namespace
