/*
 * Builds the procedural characters, animals, floors and props and checks them through the engine's
 * own components, without comparing pictures. Rigs are looked up by bone or child name, since
 * animation and game code depend on those names, and clips are run by setting animator parameters
 * and stepping frames. Sharing is checked by comparing mesh, material and texture pointers, so
 * building an equal part as a second object would fail even if it looked the same. The tests also
 * hold sizes, levels of detail and pivots to numeric bounds.
 */
#include "content/models/AnimalLook.h"
#include "content/models/AnimalRig.h"
#include "content/models/ArenaFloor.h"
#include "content/models/DemoScene.h"
#include "content/models/HumanoidAnimations.h"
#include "content/models/HumanoidRig.h"
#include "content/models/ModelKit.h"
#include "content/models/Props.h"
#include "engine/anim/Animator.h"
#include "engine/core/Quaternion.h"
#include "engine/render/DrawList.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "tests/testkit/TestApp.h"

#include <set>

using namespace engine;
using namespace content;

namespace {

using ModelsTest = testkit::TestApp;

TEST_F(ModelsTest, HumanoidBonesAreNamedPartsTheAnimatorFinds) {
    GameObject* hero = HumanoidRig::Build(HumanoidRig::Hero());
    Animator* animator = hero->GetComponent<Animator>();
    ASSERT_NE(animator, nullptr);
    // Sixteen bones are asked for, and for each the object's name must equal the bone's name, so a
    // lookup by enum and a lookup by name reach the same transform.
    for (auto bone : {HumanBodyBones::Hips, HumanBodyBones::Spine, HumanBodyBones::Chest, HumanBodyBones::Head,
                      HumanBodyBones::LeftUpperArm, HumanBodyBones::LeftLowerArm, HumanBodyBones::LeftHand,
                      HumanBodyBones::RightUpperArm, HumanBodyBones::RightLowerArm, HumanBodyBones::RightHand,
                      HumanBodyBones::LeftUpperLeg, HumanBodyBones::LeftLowerLeg, HumanBodyBones::LeftFoot,
                      HumanBodyBones::RightUpperLeg, HumanBodyBones::RightLowerLeg, HumanBodyBones::RightFoot}) {
        Transform* t = animator->GetBoneTransform(bone);
        ASSERT_NE(t, nullptr) << HumanBoneName(bone);
        EXPECT_EQ(t->gameObject()->name(), HumanBoneName(bone));
    }
    Transform* foot = animator->GetBoneTransform(HumanBodyBones::LeftFoot);
    EXPECT_EQ(hero->transform()->FindDeep("LeftFoot"), foot);
    // Left is -x in a left-handed world facing +z; the feet are at the ground, the head near the top.
    EXPECT_LT(foot->position().x, 0.0f);
    EXPECT_LT(foot->position().y, 0.1f);
    // Starts empty so that only the renderers count. Starting from a box at the origin could hide
    // a model floating above the ground.
    Bounds all = Bounds::Empty();
    for (auto* r : hero->GetComponentsInChildren<MeshRenderer>()) all.Encapsulate(r->bounds());
    EXPECT_NEAR(all.min().y, 0.0f, 0.05f);
    EXPECT_NEAR(all.max().y, HumanoidRig::kHeight, 0.15f);
    EXPECT_NE(hero->transform()->FindDeep("WeaponRoot"), nullptr);

    GameObject* boss = HumanoidRig::Build(HumanoidRig::Boss());
    Bounds big = Bounds::Empty();
    for (auto* r : boss->GetComponentsInChildren<MeshRenderer>()) big.Encapsulate(r->bounds());
    // The factor is 1.4 rather than 1.5 to leave room for parts that do not scale exactly: a hero
    // 1.8 high needs a boss above 2.52.
    EXPECT_GT(big.size().y, all.size().y * 1.4f) << "bosses are half as large again";
}

TEST_F(ModelsTest, HumanoidClipsAnswerTheFightersParameters) {
    GameObject* hero = HumanoidRig::Build(HumanoidRig::Hero());
    Animator* a = hero->GetComponent<Animator>();
    Transform* arm = a->GetBoneTransform(HumanBodyBones::RightUpperArm);
    int attacks = 0;
    // The comparison adds 1 for an OnAttack event and 0 for other events. The counter is a local
    // captured by reference, so the listener must not fire after this test body ends.
    a->onAnimationEvent().AddListener(Delegate<void(const AnimationEvent&)>::Owned(
        a, [&](const AnimationEvent& e) { attacks += e.name == "OnAttack"; }));
    Step(3);
    struct Case {
        const char* trigger;
        const char* state;
    };
    // One trigger at a time: the state must be entered within 8 steps, and 1.5 seconds later the
    // clip must have ended and fallen back to Idle by itself.
    for (Case c : {Case{"Hit", "Hit"}, Case{"PowerUp", "PowerUp"}, Case{"MageAttack", "MageAttack"}}) {
        a->SetTrigger(c.trigger);
        Step(8); // past the cross-fade
        EXPECT_TRUE(a->GetCurrentAnimatorStateInfo().IsName(c.state)) << c.trigger;
        StepSeconds(1.5f);
        EXPECT_TRUE(a->GetCurrentAnimatorStateInfo().IsName("Idle")) << c.trigger << " returns to idle";
    }
    // One strike after all three triggers also shows that Hit and PowerUp raise no OnAttack.
    EXPECT_EQ(attacks, 1) << "the mage attack strikes once";
    for (int id = 1; id <= HumanoidAnimations::kWeaponAttacks; ++id) {
        // The number is set before the trigger, so it is in place when the transition is chosen.
        // Attack ids start at 1 and name the state: id 2 must play "WeaponAttack2".
        a->SetInteger("WeaponAttackInt", id);
        a->SetTrigger("WeaponAttack");
        Step(6);
        EXPECT_TRUE(a->GetCurrentAnimatorStateInfo().IsName("WeaponAttack" + std::to_string(id)));
        StepSeconds(1.0f);
    }
    // The count runs on from the mage attack, so each weapon clip has to strike exactly once on
    // average; a clip without its event leaves the total short.
    EXPECT_EQ(attacks, 1 + HumanoidAnimations::kWeaponAttacks);
    // The weapon layer raises the right arm when the game gives it weight.
    Quat before = arm->localRotation();
    // Layer 1 has to move the arm by more than 20 degrees from the pose it had just before, while
    // the base layer goes on underneath.
    a->SetLayerWeight(1, 0.8f);
    Step(2);
    EXPECT_GT(Quaternion::Angle(before, arm->localRotation()), 20.0f);
    a->SetBool("Run", true);
    Step(20);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo().IsName("Run"));
}

TEST_F(ModelsTest, TwentySpeciesAndTheirHybridsBuild) {
    const auto& species = AnimalLook::Species();
    ASSERT_EQ(species.size(), 20u);
    std::set<std::string> names;
    // Holds mesh addresses. Equal parts share one cached mesh, so two species with the same head
    // would collapse into one entry and the count would fall below 20.
    std::set<const Mesh*> heads;
    for (const AnimalLook& s : species) {
        names.insert(s.name);
        GameObject* a = AnimalRig::Build(s);
        ASSERT_NE(a->GetComponent<Animator>(), nullptr);
        Transform* head = a->transform()->FindDeep("Head");
        ASSERT_NE(head, nullptr) << s.name;
        heads.insert(head->GetComponent<MeshFilter>()->sharedMesh().get());
        EXPECT_EQ(a->transform()->FindDeep("LegBL") != nullptr, true) << s.name;
        // The back legs are required of all species, the front pair only of those with four legs,
        // so a two-legged animal must have LegBL and no LegFL.
        EXPECT_EQ(a->transform()->FindDeep("LegFL") != nullptr, s.legCount == 4) << s.name;
        EXPECT_EQ(a->transform()->FindDeep("WingL") != nullptr, s.wings != WingStyle::None) << s.name;
    }
    EXPECT_EQ(names.size(), 20u);
    EXPECT_EQ(heads.size(), 20u) << "every species has its own head";

    // The name is two species joined by "_x_", and the order matters: the tiger gives body and
    // pattern, the peacock the head.
    const AnimalLook* h = AnimalLook::Find("tiger_x_peacock");
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->pattern, PatternStyle::Stripes) << "body and pattern of the first parent";
    EXPECT_EQ(h->tail, TailStyle::Fan) << "the showier tail";
    EXPECT_EQ(h->snoutStyle, SnoutStyle::Beak) << "head features of the second parent";
    // Compares addresses, so a second lookup must return the stored hybrid and not an equal copy.
    EXPECT_EQ(AnimalLook::Find("tiger_x_peacock"), h) << "hybrids are made once";
    // A hybrid with an unknown parent gives null instead of a half-made animal.
    EXPECT_EQ(AnimalLook::Find("tiger_x_unicorn"), nullptr);
    GameObject* hybrid = AnimalRig::Build("tiger_x_peacock");
    ASSERT_NE(hybrid, nullptr);
    EXPECT_NE(hybrid->transform()->FindDeep("WingL"), nullptr);
    EXPECT_EQ(AnimalRig::Build("nothing"), nullptr);
    EXPECT_TRUE(Logged("no animal species \"nothing\""));

    // Running is the "Velocity" float.
    Animator* anim = hybrid->GetComponent<Animator>();
    Transform* leg = hybrid->transform()->FindDeep("LegBL");
    Step(2);
    anim->SetFloat("Velocity", 1.0f);
    float swing = 0.0f;
    for (int i = 0; i < 30; ++i) {
        Step(1);
        // Keeps the largest angle over 30 frames, because a swinging leg passes through its rest
        // pose and a single sample could land there.
        swing = std::max(swing, Quaternion::Angle(QuatIdentity, leg->localRotation()));
    }
    EXPECT_GT(swing, 20.0f);
}

TEST_F(ModelsTest, RebuildingAScenePutsNoNewMeshesInTheCache) {
    DemoScene::Register();
    ASSERT_TRUE(SceneManager::LoadSceneImmediate("Demo"));
    const int meshes = ModelKit::cachedMeshCount();
    // Guards the comparison below: with an empty scene or an unused cache, the count would also
    // stay the same.
    EXPECT_GT(meshes, 30);
    Step(2);
    ASSERT_TRUE(SceneManager::LoadSceneImmediate("Demo"));
    // The count must not grow on a reload, or each return to a scene would leave more meshes in
    // memory.
    EXPECT_EQ(ModelKit::cachedMeshCount(), meshes);
    // Equal parts share one mesh and the one lit material, so they can draw together.
    auto* crate = Props::Crate();
    auto* other = Props::Crate();
    EXPECT_EQ(crate->GetComponent<MeshFilter>()->sharedMesh(), other->GetComponent<MeshFilter>()->sharedMesh());
    GameObject* a = HumanoidRig::Build(HumanoidRig::Enemy());
    GameObject* b = HumanoidRig::Build(HumanoidRig::Enemy());
    // Takes different parts from two separate enemies, so the material must be shared across both
    // parts and characters.
    EXPECT_EQ(a->transform()->FindDeep("Head")->GetComponent<MeshRenderer>()->sharedMaterial(),
              b->transform()->FindDeep("Chest")->GetComponent<MeshRenderer>()->sharedMaterial());
}

TEST_F(ModelsTest, PartsCarryCoarserLevelsForSmallViews) {
    GameObject* hero = HumanoidRig::Build(HumanoidRig::Hero());
    auto* head = hero->transform()->FindDeep("Head")->GetComponent<MeshRenderer>();
    // Fatal, because the checks below call back() on this list, which is undefined on an empty
    // vector.
    ASSERT_FALSE(head->lods().empty());
    for (const auto& l : head->lods()) EXPECT_LT(l.mesh->triangleCount(), head->mesh()->triangleCount());
    RenderView view;
    view.lodScale = 1.0f;
    view.position = Vec3(0, 1, -3);
    EXPECT_EQ(head->MeshFor(view), head->mesh()) << "close up: full detail";
    // A hundred times farther than the first view, with the same scale, so distance alone makes
    // the choice.
    view.position = Vec3(0, 1, -300);
    EXPECT_EQ(head->MeshFor(view), head->lods().back().mesh.get()) << "far away: the coarsest";
    // Back at the near distance that gave full detail above, so only the shadow flag can explain
    // the coarsest mesh.
    view.shadowPass = true;
    view.position = Vec3(0, 1, -3);
    EXPECT_EQ(head->MeshFor(view), head->lods().back().mesh.get()) << "shadows always use the coarsest";
}

TEST_F(ModelsTest, FloorsChestAndCage) {
    std::set<const Texture*> looks;
    for (int i = 0; i < ProceduralTextures::kFloorLooks; ++i) {
        GameObject* floor = ArenaFloor::Build(static_cast<FloorLook>(i), Vec2(20.0f));
        auto* top = floor->transform()->Find("Top")->GetComponent<MeshRenderer>();
        looks.insert(top->sharedMaterial()->mainTexture().get());
        // A floor 20 units wide with a texture scale of 5 repeats every 20 / 5 = 4 units.
        EXPECT_EQ(top->sharedMaterial()->mainTextureScale(), Vec2(5.0f)) << "tiles every 4 units";
    }
    // The set holds texture addresses, so this fails if two floor looks share a texture.
    EXPECT_EQ(looks.size(), static_cast<size_t>(ProceduralTextures::kFloorLooks));

    GameObject* chest = Props::Chest();
    Transform* lid = chest->transform()->Find("Lid");
    ASSERT_NE(lid, nullptr);
    // Measures the highest point of the lid anew at each call, so it can be read before and after
    // the turn.
    auto front = [&] { return lid->GetComponent<MeshRenderer>()->bounds().max().y; };
    float shut = front();
    lid->SetLocalEulerAngles(Vec3(-110, 0, 0));
    // The rise depends on the pivot: a lid turned about its own centre would gain less height than
    // one hinged at its back edge.
    EXPECT_GT(front(), shut + 0.3f) << "opening swings the lid up about its back edge";
    EXPECT_NE(Props::Cage(), nullptr);
}

} // namespace
