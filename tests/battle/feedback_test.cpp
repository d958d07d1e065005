// Damage feedback: health bars, damage popups and ragdolls.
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
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

using namespace engine;

namespace {

class FeedbackTest : public testkit::TestApp {
protected:
    void SetUp() override {
        TestApp::SetUp();
        Screen::SetHeadlessSize(1080, 1920);
        ASSERT_TRUE(UiSystem::Install());
        PhysicsWorld::Install();
        content::RegisterBattleFeedbackPrefabs();
        savedPercent_ = BattleSettings::healthPercent;
    }
    void TearDown() override {
        BattleSettings::healthPercent = savedPercent_;
        BattleSettings::gray = nullptr;
        TestApp::TearDown();
        UiSystem::Uninstall();
        Input::Uninstall();
    }

    /// A fighter standing turned away from the camera, with a bar of `max` internal health.
    HealthyBar* Bar(float max, bool isEnemy = false) {
        auto* bars = GameObject::Create("HealBarController")->AddComponent<HealBarController>();
        fighter = GameObject::Create("Fighter")->transform();
        fighter->SetRotation(Quaternion::Euler(0, 135, 0));
        HealthyBar* bar = bars->GetBar(isEnemy, HealBarController::kDefaultOffset, fighter);
        if (bar) bar->Init(max);
        return bar;
    }

    Transform* fighter = nullptr;

private:
    float savedPercent_ = 10.0f;
};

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
        bar->current = c.current;
        EXPECT_EQ(bar->HealToString(), c.shown) << c.current << " x " << c.percent;
    }
}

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
    EXPECT_GT(bar->previewFill->fillAmount(), 0.5f);
    EXPECT_LT(bar->previewFill->fillAmount(), 1.0f);
    StepSeconds(0.25f);
    EXPECT_FLOAT_EQ(bar->previewFill->fillAmount(), 0.5f);
    EXPECT_FLOAT_EQ(bar->fill->fillAmount(), 0.5f);

    // Whatever the fighter's turn, the bar faces the arena camera.
    const Quat facing = Quaternion::Euler(50, 0, 0);
    EXPECT_GT(std::abs(glm::dot(bar->transform()->rotation(), facing)), 0.9999f);
    fighter->SetRotation(Quaternion::Euler(0, -40, 0));
    Step();
    EXPECT_GT(std::abs(glm::dot(bar->transform()->rotation(), facing)), 0.9999f);
}

TEST_F(FeedbackTest, ASecondHitRestartsThePreviewFromWhereItIs) {
    HealthyBar* bar = Bar(250);
    ASSERT_NE(bar, nullptr);
    bar->UpdateHealth(200); // preview 1 -> 0.8
    StepSeconds(0.2f);
    const float midway = bar->previewFill->fillAmount();
    ASSERT_GT(midway, 0.8f);
    ASSERT_LT(midway, 1.0f);

    bar->UpdateHealth(100); // preview -> 0.4, from where it is
    EXPECT_FLOAT_EQ(bar->fill->fillAmount(), 0.4f);
    Step();
    EXPECT_LE(bar->previewFill->fillAmount(), midway);
    EXPECT_GT(bar->previewFill->fillAmount(), midway - 0.05f) << "no jump to the first hit's end";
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
    HealthyBar* shield = HealBarController::Manager->GetBarEnemyShield({0, 3, 0}, fighter);
    ASSERT_NE(shield, nullptr);
    EXPECT_NE(shield->transform()->Find("Shield"), nullptr);

    HealBarController::Manager->enemyBar = nullptr;
    EXPECT_EQ(HealBarController::Manager->GetBar(true, {0, 3, 0}, fighter), nullptr);
    EXPECT_TRUE(Logged("no health bar template"));
}

TEST_F(FeedbackTest, DamageTextPopsRisesFadesAndGoesBackToThePool) {
    auto* popups = GameObject::Create("DamagePopUp")->AddComponent<DamagePopUp>();
    popups->defaultColor = {1, 0.9f, 0.4f, 1};
    const Vec3 at{1, 3, 2};
    popups->SpawnText("-30", at);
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
    const int idle = ObjectPool::IdleCount();
    StepSeconds(0.1f);
    EXPECT_FALSE(copy->activeSelf()) << "returned 0.55 s after it appeared";
    EXPECT_EQ(ObjectPool::IdleCount(), idle + 1);
    EXPECT_NEAR(t->position().y, at.y + 2.0f, 1e-3f);

    // The next hit reuses it, fully visible and popping from nothing again.
    popups->SpawnText("-7", {0, 3, 0});
    EXPECT_TRUE(copy->activeSelf());
    EXPECT_EQ(ObjectPool::IdleCount(), idle);
    EXPECT_EQ(label->text(), "-7");
    EXPECT_EQ(label->color().a, 1.0f);
    EXPECT_EQ(t->localScale(), Vec3(0.0f));
    StepSeconds(0.3f);
    EXPECT_NEAR(t->localScale().x, scale, 1e-4f);
}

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
        r->rb = hips->gameObject()->GetComponent<Rigidbody>();
        r->head = head->gameObject()->GetComponent<Rigidbody>();
        return r;
    }
};

TEST_F(RagdollTest, LeavesTheWorldTheFrameItIsPastThirtyUnits) {
    struct Case {
        Vec3 at;
        bool kept;
    } cases[] = {
        {{29.9f, 0, 0}, true},  {{0, 0, -30}, true},    {{30.05f, 0, 0}, false},
        {{31, 0, 0}, false},    {{22, 0, 22}, false},   {{0, -31, 0}, false}, // sunk under the arena
    };
    for (const Case& c : cases) {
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
    while (r && frames < 300) {
        EXPECT_LE(glm::length(centre->position()), Ragdoll::kMaxDistance) << "frame " << frames;
        Step();
        ++frames;
    }
    EXPECT_FALSE(r) << "flew off and was removed";
}

TEST_F(RagdollTest, PushesGoLimpAndADeathByDamageFliesThroughEverything) {
    Ragdoll* r = Make({0, 1, 0});
    r->AddForceToHead({0, 0, 1});
    EXPECT_TRUE(r->isInit);
    ASSERT_EQ(r->rigidbodies.size(), 3u);
    for (const auto& body : r->rigidbodies) EXPECT_FALSE(body->isKinematic());
    EXPECT_FALSE(r->rigidbodies[0]->gameObject()->GetComponent<Collider>()->isTrigger());
    Step();
    EXPECT_GT(r->head->velocity().z, 1.0f);

    r->AddForceAll({0, 1, 0});
    EXPECT_EQ(r->rigidbodies.size(), 3u) << "a second Init collects the same bodies once";
    for (const auto& body : r->rigidbodies) EXPECT_TRUE(body->gameObject()->GetComponent<Collider>()->isTrigger());
    Step();
    EXPECT_GT(glm::length(r->rb->angularVelocity()), 0.1f) << "spun";
}

TEST_F(RagdollTest, GrayCoversEverySlotOfEveryRenderer) {
    Ragdoll* r = Make({0, 1, 0});
    auto* body = r->CenterBody()->gameObject()->AddComponent<MeshRenderer>();
    auto skin = Material::Create("Lit", {0.2f, 0.4f, 1, 1});
    body->SetSharedMaterials({skin, skin});
    auto* hat = r->head->gameObject()->AddComponent<MeshRenderer>();
    hat->SetSharedMaterial(skin);

    r->Gray(); // none set by the scene: the default grey
    ASSERT_NE(BattleSettings::gray, nullptr);
    EXPECT_EQ(body->sharedMaterials(), std::vector(2, BattleSettings::gray));
    EXPECT_EQ(hat->sharedMaterial(), BattleSettings::gray);

    BattleSettings::gray = Material::Create("Lit", {0.5f, 0.5f, 0.5f, 1});
    r->Gray();
    EXPECT_EQ(hat->sharedMaterial(), BattleSettings::gray);
}

} // namespace
