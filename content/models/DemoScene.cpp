/*
 * Assembles four scenes out of the rigs, props and floors, each builder registered under a name
 * that a scene load can ask for. Poses, AppIcon and Gallery share a plain stage with a fixed
 * camera, and the first two freeze their humanoids by setting the animator speed to zero. Demo
 * uses Daylight and an orbiting camera instead, and leaves its figures to a DemoDirector that
 * receives their animators at the end. Nearly everything goes through the Place helper, which
 * expects a built, non-null object.
 */
#include "content/models/DemoScene.h"

#include "content/models/AnimalRig.h"
#include "content/models/ArenaFloor.h"
#include "content/models/Daylight.h"
#include "content/models/DemoDirector.h"
#include "content/models/HumanoidRig.h"
#include "content/models/OrbitCamera.h"
#include "content/models/Palette.h"
#include "content/models/Props.h"
#include "engine/anim/Animator.h"
#include "engine/core/Quaternion.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"

namespace content {

using namespace engine;

namespace {
// Sets position and rotation outright but multiplies the scale, so a size the rig or prop already
// carries is kept. The object comes back so that calls can be nested.
GameObject* Place(GameObject* go, const Vec3& at, float yaw = 0.0f, float scale = 1.0f) {
    go->transform()->SetPosition(at);
    go->transform()->SetRotation(Quaternion::Euler(0, yaw, 0));
    if (scale != 1.0f) go->transform()->SetLocalScale(go->transform()->localScale() * scale);
    return go;
}

ParticleSystem* Sparkles(const Vec3& at) {
    GameObject* go = GameObject::Create("Sparkles");
    go->transform()->SetPosition(at);
    // Turns the +z axis straight up, so the cone of particles opens upward.
    go->transform()->SetRotation(Quaternion::Euler(-90, 0, 0));
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->main.startLifetime = ParticleSystem::Range(0.8f, 1.4f);
    ps->main.startSpeed = ParticleSystem::Range(1.5f, 3.0f);
    ps->main.startSize = ParticleSystem::Range(0.12f, 0.25f);
    ps->main.startColor = ParticleSystem::ColorRange(Palette::gold, Palette::pastelLemon);
    ps->main.gravityModifier = 0.25f;
    ps->main.simulationSpace = ParticleSystem::SimulationSpace::World;
    ps->emission.rateOverTime = 18.0f;
    ps->shape.shapeType = ParticleSystem::ShapeType::Cone;
    ps->shape.angle = 25.0f;
    ps->shape.radius = 0.3f;
    ps->colorOverLifetime.enabled = true;
    // White at full alpha to white at zero alpha: the start colour keeps its hue and only fades
    // out.
    ps->colorOverLifetime.color = Gradient(Color(1, 1, 1, 1), Color(1, 1, 1, 0));
    ps->sizeOverLifetime.enabled = true;
    ps->sizeOverLifetime.size = FloatCurve::Linear(1.0f, 0.3f);
    return ps;
}

ParticleSystem* Burst(const Vec3& at) {
    GameObject* go = GameObject::Create("PowerBurst");
    go->transform()->SetPosition(at);
    auto* ps = go->AddComponent<ParticleSystem>();
    // Stays idle until something calls Play, and since it does not loop each call gives a single
    // puff.
    ps->main.playOnAwake = false;
    ps->main.looping = false;
    ps->main.duration = 0.2f;
    ps->main.startLifetime = ParticleSystem::Range(0.4f, 0.7f);
    ps->main.startSpeed = ParticleSystem::Range(3.0f, 6.0f);
    ps->main.startSize = ParticleSystem::Range(0.2f, 0.4f);
    ps->main.startColor = ParticleSystem::ColorRange(Palette::white, Palette::bombYellow);
    ps->main.drag = 2.0f;
    // With no steady rate, the particles come only from the burst entry at time 0.
    ps->emission.rateOverTime = 0.0f;
    ps->emission.bursts = {{0.0f, 40, 1, 0.0f}};
    ps->shape.shapeType = ParticleSystem::ShapeType::Sphere;
    ps->shape.radius = 0.4f;
    ps->colorOverLifetime.enabled = true;
    ps->colorOverLifetime.color = Gradient(Color(1, 1, 1, 1), Color(1, 1, 1, 0));
    return ps;
}
} // namespace

void DemoScene::Register() {
    SceneManager::RegisterScene("Demo", [](Scene& s) { Build(s); });
    SceneManager::RegisterScene("Gallery", [](Scene& s) { BuildGallery(s); });
    SceneManager::RegisterScene("Poses", [](Scene& s) { BuildPoses(s); });
    SceneManager::RegisterScene("AppIcon", [](Scene& s) { BuildAppIcon(s); });
}

namespace {
// The showcase scenes share one sun and a fixed camera looking at `target` from `eye`.
void BuildShowcaseStage(const Vec3& eye, const Vec3& target) {
    // Clears settings such as fog that a scene loaded earlier may have left behind, since these
    // are global.
    RenderSettings::Reset();
    GameObject* sun = GameObject::Create("Sun");
    sun->transform()->SetRotation(Quaternion::Euler(52, 58, 0));
    sun->AddComponent<Light>()->SetIntensity(0.9f);
    GameObject* cam = GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<Camera>()->SetFieldOfView(40.0f);
    cam->transform()->SetPosition(eye);
    // Comes after SetPosition, because the direction to the target depends on where the camera
    // stands.
    cam->transform()->LookAt(target);
}
} // namespace

void DemoScene::BuildPoses(Scene&) {
    BuildShowcaseStage(Vec3(0, 13.0f, -19.0f), Vec3(0, 0.6f, 0.0f));
    ArenaFloor::Build(FloorLook::Grass, Vec2(10.0f, 12.0f));
    struct Pose {
        const char* state;
        float at;
    };
    // Taken as fractions of clip length, the start values land near key poses: 0.5 of
    // WeaponAttack1's 0.55 s is 0.275 s, next to its strike at 0.28 s, and 0.6 of PowerUp's 1.1 s
    // is 0.66 s, inside the held leap.
    const Pose poses[] = {{"Idle", 0.5f},        {"Run", 0.0f},         {"Fly", 0.0f},       {"StopFly", 0.4f},
                          {"Hit", 0.2f},         {"Dance", 0.0f},       {"PowerUp", 0.6f},   {"WeaponAttack1", 0.5f},
                          {"WeaponAttack2", 0.35f}, {"WeaponAttack4", 0.5f}, {"ShieldBlock", 0.0f}, {"MageAttack", 0.5f},
                          {"Outfit", 0.0f},      {"ShieldWalk", 0.0f},  {"WeaponAttack3", 0.4f}, {"Idle", 0.0f}};
    // The bound must match the number of entries in poses. Figures fill rows of four: i = 5 is
    // column 1, row 1, so x = -1.1 and z = 0.9, wearing outfit 5. The first column is the hero.
    for (int i = 0; i < 16; ++i) {
        GameObject* h = Place(HumanoidRig::Build(i % 4 == 0 ? HumanoidRig::Hero() : HumanoidRig::Outfits()[static_cast<size_t>(i) % 9]),
                              Vec3(-3.3f + 2.2f * static_cast<float>(i % 4), 0, 3.3f - 2.4f * static_cast<float>(i / 4)), 180.0f);
        Animator* a = h->GetComponent<Animator>();
        a->Play(poses[i].state, 0, poses[i].at);
        // The last figure repeats Idle with the weapon layer, index 1 in the humanoid controller,
        // at full weight, so the right arm shows the weapon hold.
        if (i == 15) a->SetLayerWeight(1, 1.0f);
        // Stops the clip from advancing, which holds the pose chosen by Play.
        a->SetSpeed(0.0f);
    }
}

void DemoScene::BuildAppIcon(Scene&) {
    // Square and close: the hero mid power-up with a fox at its feet, on a patch of grass under the
    // sky gradient, so the picture reads at 48 px in a launcher.
    BuildShowcaseStage(Vec3(0.6f, 2.4f, -5.4f), Vec3(0.05f, 1.05f, 0.0f));
    ArenaFloor::Build(FloorLook::Grass, Vec2(8.0f, 8.0f));
    // Yaw 180 would face straight down -z. 195 turns the hero a little towards the fox, and the
    // fox's 160 turns it back towards the hero.
    GameObject* hero = Place(HumanoidRig::Build(HumanoidRig::Hero()), Vec3(0.3f, 0, -0.3f), 195.0f);
    Animator* a = hero->GetComponent<Animator>();
    a->Play("PowerUp", 0, 0.6f);
    a->SetSpeed(0.0f);
    Place(AnimalRig::Build("fox"), Vec3(-0.95f, 0, 0.4f), 160.0f, 0.75f);
    Place(Props::Coin(), Vec3(1.15f, 0.3f, -0.7f), 35.0f, 0.8f);
}

void DemoScene::BuildGallery(Scene&) {
    // Portrait rows of four: the twenty species, eight hybrids, then the outfits.
    BuildShowcaseStage(Vec3(0, 26.0f, -21.0f), Vec3(0, 0, -0.5f));
    ArenaFloor::Build(FloorLook::PastelTiles, Vec2(11.0f, 26.0f));
    // Slots run along x and then towards the camera: slot 5 is at x = -1.3, z = 8.8. The counter n
    // carries on through all three loops, so one more species shifts the hybrids and outfits after
    // it.
    auto slot = [](int i) { return Vec3(-3.9f + 2.6f * static_cast<float>(i % 4), 0, 11.0f - 2.2f * static_cast<float>(i / 4)); };
    int n = 0;
    for (const AnimalLook& a : AnimalLook::Species()) Place(AnimalRig::Build(a), slot(n++), 180.0f);
    for (const char* h : {"tiger_x_peacock", "cat_x_rabbit", "pig_x_elephant", "frog_x_owl", "panda_x_deer", "dog_x_lion",
                          "sheep_x_fox", "penguin_x_cow"})
        Place(AnimalRig::Build(h), slot(n++), 180.0f);
    // Twenty species and eight hybrids fill exactly seven rows, so the outfits begin a row of
    // their own, set 0.4 further forward.
    for (const HumanoidLook& o : HumanoidRig::Outfits()) Place(HumanoidRig::Build(o), slot(n++) + Vec3(0, 0, -0.4f), 180.0f);
}

void DemoScene::Build(Scene&) {
    Daylight::Build();

    GameObject* cam = GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    Camera* camera = cam->AddComponent<Camera>();
    camera->SetFieldOfView(50.0f);
    // Well past the fog's end distance of 70, so geometry is fully fogged before it is clipped.
    camera->SetFarClipPlane(120.0f);
    auto* orbit = cam->AddComponent<OrbitCamera>();
    orbit->target = Vec3(0, 0.6f, -0.6f);
    orbit->distance = 13.5f;
    orbit->height = 15.5f;
    orbit->speed = 5.0f;
    orbit->swing = 35.0f;
    orbit->angle = -12.0f;
    // OrbitCamera's own Place, not the helper above; called once its fields hold their final
    // values.
    orbit->Place();

    ArenaFloor::Build(FloorLook::Sand, Vec2(12.0f, 12.0f));
    // The default height of -0.6 crosses the upper slab about halfway, so the narrower lower box
    // stays under the water.
    ArenaFloor::Water();

    GameObject* hero = Place(HumanoidRig::Build(HumanoidRig::Hero()), Vec3(0, 0, -1.0f), 180.0f);
    Place(HumanoidRig::Build(HumanoidRig::Enemy()), Vec3(-3.0f, 0, 2.5f), 150.0f);
    GameObject* boss = Place(HumanoidRig::Build(HumanoidRig::Boss()), Vec3(2.8f, 0, 3.4f), 200.0f);
    boss->GetComponent<Animator>()->SetBool("Run", false);

    std::vector<Ref<Animator>> animals;
    struct Pet {
        const char* species;
        Vec3 at;
        float yaw;
    };
    for (const Pet& p : {Pet{"fox", Vec3(-2.4f, 0, -3.2f), 160.0f}, Pet{"panda", Vec3(2.6f, 0, -2.6f), 200.0f},
                         Pet{"peacock", Vec3(-0.2f, 0, 1.6f), 185.0f},
                         Pet{"tiger_x_peacock", Vec3(3.6f, 0, -0.4f), 230.0f}}) {
        GameObject* a = Place(AnimalRig::Build(p.species), p.at, p.yaw);
        // The order sets each animal's turn in the director: index 3 has the same phase as index
        // 0, so the hybrid moves in step with the fox.
        animals.push_back(a->GetComponent<Animator>());
    }

    GameObject* cage = Place(Props::Cage(), Vec3(-4.2f, 0, -0.2f), 20.0f);
    // Parented to the cage yet placed with the cage's own x and z, because Place takes world
    // coordinates.
    Place(AnimalRig::Build("rabbit", cage->transform()), Vec3(-4.2f, 0.2f, -0.2f), 190.0f);
    GameObject* chest = Place(Props::Chest(), Vec3(4.2f, 0, 4.6f), 205.0f);
    chest->transform()->Find("Lid")->SetLocalEulerAngles(Vec3(-75, 0, 0));
    // The chest must already be placed, as the point is converted from its local space. The
    // sparkles are not its child and would not follow a later move.
    Sparkles(chest->transform()->TransformPoint(Vec3(0, 0.7f, 0)));

    for (const Vec3& p : {Vec3(-5.3f, 0, 5.0f), Vec3(-4.2f, 0, 5.3f)}) Place(Props::Crate(), p, 15.0f * p.x);
    // Sits over the midpoint of the two crates below: x near -4.75, z 5.15.
    Place(Props::Crate(), Vec3(-4.8f, 1.0f, 5.15f), 30.0f, 0.9f);
    for (const Vec3& p : {Vec3(5.3f, 0, 1.6f), Vec3(5.2f, 0, 2.6f)}) Place(Props::Barrel(), p);
    Place(Props::Rock(0), Vec3(-5.4f, 0, -5.2f), 40.0f, 1.3f);
    Place(Props::Rock(2), Vec3(5.2f, 0, -5.3f), 10.0f);
    Place(Props::Tree(0), Vec3(-5.5f, 0, 2.2f), 0.0f, 1.1f);
    Place(Props::Tree(1), Vec3(5.6f, 0, -3.6f), 0.0f, 1.0f);
    Place(Props::Fence(4), Vec3(-2.4f, 0, 6.0f));
    Place(Props::Bush(), Vec3(1.3f, 0, 5.6f), 30.0f);
    Place(Props::Flower(Palette::pink), Vec3(-1.2f, 0, -5.6f));
    Place(Props::Flower(Palette::bombYellow), Vec3(-0.7f, 0, -5.4f));
    // A zigzag: x grows by 0.55 per coin while z alternates between -4.4 and -4.15.
    for (int i = 0; i < 5; ++i) Place(Props::Coin(), Vec3(1.2f + 0.55f * i, 0, -4.4f + 0.25f * (i % 2)), 30.0f * i);
    for (const Vec3& p : {Vec3(-1.8f, 0, 3.8f), Vec3(2.2f, 0, 0.4f), Vec3(-3.4f, 0, -1.8f)}) Place(Props::Food(), p);

    auto* director = GameObject::Create("DemoDirector")->AddComponent<DemoDirector>();
    director->hero = hero->GetComponent<Animator>();
    director->animals = animals;
    // Same x and z as the hero, at body height, so the power-up burst surrounds it.
    director->burst = Burst(Vec3(0, 1.2f, -1.0f));
}

} // namespace content
