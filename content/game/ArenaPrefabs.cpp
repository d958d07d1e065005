#include "content/game/ArenaPrefabs.h"
#include "content/game/VariantPrefabs.h"

#include "battle/fighters/Character.h"
#include "battle/fighters/HitFlash.h"
#include "battle/pickups/CollectFoodEffect.h"
#include "battle/pickups/CollectableFood.h"
#include "battle/pickups/FoodChecking.h"
#include "battle/pickups/FoodMagnet.h"
#include "battle/fighters/Ragdoll.h"
#include "battle/pickups/WeaponChest.h"
#include "content/game/WeaponPrefabs.h"
#include "content/models/HumanoidRig.h"
#include "content/models/ModelKit.h"
#include "content/models/Palette.h"
#include "content/models/Props.h"
#include "foundation/Model.h"
#include "foundation/Node.h"
#include "foundation/VfxController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Quaternion.h"
#include "engine/kit/RagdollBuilder.h"
#include "engine/kit/Ragdoller.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/tween/Tweening.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <string_view>

using namespace engine;

namespace content {

namespace {

using PS = ParticleSystem;

// ---- paths ----

constexpr const char* kHeroPath = ArenaPaths::kHero;
constexpr const char* kSuperHeroPath = ArenaPaths::kSuperHero;
constexpr const char* kEnemyPath = ArenaPaths::kEnemy;
constexpr const char* kBossPath = ArenaPaths::kBoss;
constexpr const char* kVfxPath = ArenaPaths::kVfx;
constexpr const char* kRagdolls = "Prefabs/Ragdolls/";
constexpr const char* kEnvironment = "Prefabs/Environment/";

// ---- fighters ----

/// Body sizes at scale 1, world units: the solid capsule and the slightly wider strike trigger.
constexpr float kBodyRadius = 0.4f;
constexpr float kTriggerRadius = 0.5f;
constexpr float kBodyHeight = 2.0f;
constexpr Vec3 kBodyCentre{0.0f, 1.0f, 0.0f};
/// The charge arrow lies just above the ground, centred on the feet. Its picture is clear in its
/// back half and the sprite is stretched twice along its length, so the drawn arrow runs from the
/// feet forward exactly `power` units: to where the dash will end.
constexpr float kArrowLift = 0.04f;
/// The food sensor: radius and centre (hip height), fighter units.
constexpr float kSensorRadius = 0.8f;
constexpr Vec3 kSensorCentre{0.0f, 1.0f, 0.0f};
/// The magnet booster pulls food from this far, world units.
constexpr float kMagnetRadius = 4.0f;
constexpr float kBossScale = 1.5f;
constexpr float kSuperHeroScale = 1.2f;

HumanoidLook GrandBrawler() {
    HumanoidLook l = HumanoidRig::Hero();
    l.name = "Grand Brawler";
    l.shirt = Palette::heroBlue;
    l.pants = Palette::heroBlueDark;
    l.belt = Palette::goldDark;
    l.hat = HatStyle::Helmet;
    l.hatColor = Palette::gold;
    l.cape = true;
    l.capeColor = Palette::heroBlueDark;
    l.shoulderPads = l.chestPlate = l.bracers = l.greaves = true;
    l.armour = Palette::gold;
    return l;
}

/// A white arrow pointing along +x in the right half of the picture; the left half is clear.
const std::shared_ptr<Texture>& ArrowTexture() {
    static const std::shared_ptr<Texture> tex = [] {
        constexpr int w = 128, h = 32, half = w / 2;
        auto t = std::make_shared<Texture>(w, h, "Charge Arrow");
        for (int y = 0; y < h; ++y)
            for (int x = half; x < w; ++x) {
                const float v = std::fabs((y + 0.5f) / h - 0.5f) * 2.0f; // 0 on the axis, 1 at the edge
                const float head = (w - 0.5f - x) / (half * 0.35f);      // 1 where the head starts, 0 at the tip
                const bool inside = x < half + half * 0.65f ? v < 0.4f : v < head;
                t->SetPixel(x, y, Color(1.0f, 1.0f, 1.0f, inside ? 1.0f : 0.0f));
            }
        t->SetFilterMode(FilterMode::Bilinear);
        t->SetWrapMode(TextureWrapMode::Clamp);
        t->Apply();
        return t;
    }();
    return tex;
}

/// A soft round spot fading to clear at its rim (the chest's glow).
const std::shared_ptr<Texture>& GlowTexture() {
    static const std::shared_ptr<Texture> tex = [] {
        constexpr int n = 64;
        auto t = std::make_shared<Texture>(n, n, "Soft Glow");
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                const Vec2 d((x + 0.5f) / n - 0.5f, (y + 0.5f) / n - 0.5f);
                const float a = std::clamp(1.0f - glm::length(d) * 2.0f, 0.0f, 1.0f);
                t->SetPixel(x, y, Color(1.0f, 1.0f, 1.0f, a * a));
            }
        t->SetFilterMode(FilterMode::Bilinear);
        t->SetWrapMode(TextureWrapMode::Clamp);
        t->Apply();
        return t;
    }();
    return tex;
}

/// A sprite lying on the ground (facing up), its picture's +x along the parent's forward.
SpriteRenderer* GroundSprite(const char* name, Transform* parent, const Vec3& at) {
    Transform* t = GameObject::Create(name, parent)->transform();
    t->SetLocalPosition(at);
    t->SetLocalRotation(Quaternion::LookRotation(Vec3(0.0f, -1.0f, 0.0f), Vec3(-1.0f, 0.0f, 0.0f)));
    return t->gameObject()->AddComponent<SpriteRenderer>();
}

/// The fighter's root: on the fighters' layer, a kinematic body without gravity, the solid and the
/// strike capsules, a Character and its hidden charge arrow. Sizes are at scale 1; `scale` grows
/// the whole fighter (colliders included).
Character* FighterRoot(const char* name, float scale, FighterFactory addFighter) {
    GameObject* go = GameObject::Create(name);
    go->SetLayer(LayerMask::Player);
    go->transform()->SetLocalScale(Vec3(scale));
    auto* body = go->AddComponent<Rigidbody>();
    body->SetIsKinematic(true);
    body->SetUseGravity(false);
    for (float radius : {kBodyRadius, kTriggerRadius}) {
        auto* capsule = go->AddComponent<CapsuleCollider>();
        capsule->SetRadius(radius);
        capsule->SetHeight(kBodyHeight);
        capsule->SetCenter(kBodyCentre);
        capsule->SetIsTrigger(radius == kTriggerRadius);
    }
    Character* fighter = addFighter ? addFighter(go) : go->AddComponent<Character>();
    fighter->hitFlash = go->AddComponent<HitFlash>();
    SpriteRenderer* arrow = GroundSprite("Arrow", go->transform(), Vec3(0.0f, kArrowLift, 0.0f));
    arrow->transform()->SetLocalScale(Vec3(2.0f, 1.0f, 1.0f));
    arrow->SetTexture(ArrowTexture());
    arrow->SetSize(Vec2(0.0f, 1.0f));
    arrow->SetColor(Color(1.0f, 1.0f, 1.0f, 0.0f));
    arrow->gameObject()->SetLayer(LayerMask::Player);
    fighter->arrow = arrow;
    return fighter;
}

/// A fighter whose model is in the template: the model child (at scale 1 under the root), its
/// Model set on the fighter, and the pickup sparkle and food sensor added now.
Character* FighterWithModel(const char* name, HumanoidLook look, const std::string& ragdollPath, float scale,
                            FighterFactory addFighter = nullptr) {
    Character* fighter = FighterRoot(name, scale, addFighter);
    look.scale = 1.0f; // the root carries the size, so dashes and colliders scale with it
    GameObject* model = BuildFighterModel(look, ragdollPath);
    model->transform()->SetParent(fighter->transform(), false);
    fighter->model = model->GetComponent<Model>();
    fighter->InitFoodCollect();
    return fighter;
}

GameObject* BuildHero() {
    Character* hero = FighterRoot("Hero", 1.0f, nullptr);
    hero->isEnemy = false;
    hero->isInitManually = true; // wears the current outfit, built at start
    AddWebLines(hero->gameObject());
    AddWeaponHolder(hero);
    return hero->gameObject();
}

GameObject* BuildSuperHero() {
    Character* hero = FighterWithModel("Character Grand Brawler", GrandBrawler(),
                                       RagdollPath("Grand Brawler"), kSuperHeroScale);
    hero->isEnemy = false;
    hero->isInitManually = false;
    AddCaptain(hero->gameObject());
    return hero->gameObject();
}


} // namespace

GameObject* BuildChargingEnemy(const char* name, const HumanoidLook& look, float scale) {
    Character* enemy = BuildEnemyTemplate(name, look, scale, nullptr);
    enemy->isCharge = true;
    return enemy->gameObject();
}

namespace {

// ---- effects ----

enum class Ending { Destroy, Keep, Disable, Loop };

/// A one-shot (or looping) world-space particle effect. Destroy: gone once its particles are;
/// Keep: stays for reuse (the object pool returns it on a timer, or its owner plays it again);
/// Disable: goes inactive for a pool that reuses inactive copies; Loop: keeps emitting.
PS* Effect(const char* name, Ending ending, Transform* parent = nullptr) {
    GameObject* go = GameObject::Create(name, parent);
    go->SetLayer(LayerMask::TransparentFX);
    auto* ps = go->AddComponent<PS>();
    ps->main.looping = ending == Ending::Loop;
    ps->main.duration = 0.2f;
    ps->main.simulationSpace = PS::SimulationSpace::World;
    ps->main.stopAction = ending == Ending::Destroy   ? PS::StopAction::Destroy
                          : ending == Ending::Disable ? PS::StopAction::Disable
                                                      : PS::StopAction::None;
    ps->emission.rateOverTime = 0.0f;
    ps->shape.shapeType = PS::ShapeType::Sphere;
    ps->colorOverLifetime.enabled = true;
    ps->colorOverLifetime.color = Gradient(Color(1.0f), Color(1.0f, 1.0f, 1.0f, 0.0f));
    return ps;
}

/// Particles grow or shrink from `from` to `to` times their start size over their life.
void SizeOverLife(PS* ps, float from, float to) {
    ps->sizeOverLifetime.enabled = true;
    ps->sizeOverLifetime.size = FloatCurve::Linear(from, to);
}

void Burst(PS* ps, int count, PS::Range lifetime, PS::Range speed, PS::Range size, PS::ColorRange color) {
    ps->emission.bursts = {{0.0f, count, 1, 0.01f}};
    ps->main.maxParticles = count;
    ps->main.startLifetime = lifetime;
    ps->main.startSpeed = speed;
    ps->main.startSize = size;
    ps->main.startColor = color;
}

/// Grey puffs that rise, swell and fade.
void Smoke(PS* ps, int count, float size) {
    Burst(ps, count, {0.7f, 1.2f}, {0.6f, 1.4f}, {size * 0.6f, size}, {Palette::stone, Palette::white});
    ps->main.gravityModifier = -0.05f;
    ps->main.drag = 1.5f;
    ps->shape.radius = 0.3f;
    SizeOverLife(ps, 0.6f, 1.6f);
}

GameObject* HitBurst() {
    PS* ps = Effect("Hit", Ending::Keep);
    Burst(ps, 18, {0.2f, 0.35f}, {3.0f, 6.0f}, {0.12f, 0.28f}, {Palette::white, Palette::bombYellow});
    ps->main.drag = 3.0f;
    ps->shape.radius = 0.15f;
    SizeOverLife(ps, 1.0f, 0.2f);
    return ps->gameObject();
}

GameObject* FinishingHit() {
    PS* ps = Effect("Finish Hit", Ending::Keep);
    Burst(ps, 40, {0.3f, 0.55f}, {5.0f, 9.0f}, {0.2f, 0.45f}, {Palette::white, Palette::bombYellow});
    ps->main.drag = 3.0f;
    ps->shape.radius = 0.25f;
    SizeOverLife(ps, 1.0f, 0.2f);
    ps->main.duration = 1.3f; // outlives its smoke child, which goes with it
    Smoke(Effect("Smoke", Ending::Destroy, ps->transform()), 10, 0.7f);
    return ps->gameObject();
}

GameObject* SmokePuff() {
    PS* ps = Effect("Smoke", Ending::Destroy);
    Smoke(ps, 12, 0.6f);
    return ps->gameObject();
}

GameObject* DashDust() {
    PS* ps = Effect("Dash Dust", Ending::Keep);
    Burst(ps, 12, {0.35f, 0.6f}, {1.5f, 3.0f}, {0.2f, 0.4f}, {Palette::sand, Palette::sandDark});
    ps->main.drag = 2.5f;
    ps->shape.shapeType = PS::ShapeType::Cone;
    ps->shape.angle = 35.0f;
    ps->shape.radius = 0.2f;
    SizeOverLife(ps, 0.8f, 1.5f);
    return ps->gameObject();
}

GameObject* SpeedTrail() {
    PS* ps = Effect("Speed Up Trail", Ending::Loop);
    ps->main.maxParticles = 40;
    ps->main.startLifetime = PS::Range(0.3f, 0.5f);
    ps->main.startSpeed = PS::Range(0.0f, 0.3f);
    ps->main.startSize = PS::Range(0.15f, 0.3f);
    ps->main.startColor = PS::ColorRange(Palette::pastelBlue, Palette::white);
    ps->emission.rateOverTime = 30.0f;
    ps->shape.radius = 0.3f;
    ps->shape.position = Vec3(0.0f, 0.6f, 0.0f);
    SizeOverLife(ps, 1.0f, 0.1f);
    return ps->gameObject();
}

GameObject* GroundCrack() {
    PS* ps = Effect("Ground Crack", Ending::Destroy);
    Burst(ps, 30, {0.5f, 0.9f}, {2.0f, 4.0f}, {0.25f, 0.5f}, {Palette::sandDark, Palette::stoneDark});
    ps->main.drag = 2.0f;
    ps->main.gravityModifier = 0.3f;
    ps->shape.shapeType = PS::ShapeType::Circle;
    ps->shape.radius = 0.8f;
    ps->shape.rotation = Vec3(-90.0f, 0.0f, 0.0f); // the ring lies on the ground
    ps->main.duration = 0.5f; // outlives the ring child, which goes with it
    // The dark ring of the impact stays a moment longer than the dust.
    PS* ring = Effect("Crack", Ending::Destroy, ps->transform());
    Burst(ring, 16, {0.9f, 1.2f}, {0.0f, 0.2f}, {0.3f, 0.45f}, {Palette::woodDark, Palette::charcoal});
    ring->shape.shapeType = PS::ShapeType::Circle;
    ring->shape.radius = 1.0f;
    ring->shape.radiusThickness = 0.0f;
    ring->shape.rotation = Vec3(-90.0f, 0.0f, 0.0f);
    return ps->gameObject();
}

GameObject* WaterSplash() {
    PS* ps = Effect("Water Splash", Ending::Keep);
    Burst(ps, 28, {0.5f, 0.9f}, {3.0f, 6.0f}, {0.12f, 0.3f}, {Palette::water, Palette::white});
    ps->main.gravityModifier = 1.0f;
    ps->shape.shapeType = PS::ShapeType::Cone;
    ps->shape.angle = 25.0f;
    ps->shape.radius = 0.3f;
    ps->shape.rotation = Vec3(-90.0f, 0.0f, 0.0f); // straight up
    return ps->gameObject();
}

GameObject* FireBallHit() {
    PS* ps = Effect("Fire Ball Hit", Ending::Disable);
    Burst(ps, 24, {0.3f, 0.6f}, {3.0f, 6.0f}, {0.2f, 0.4f}, {Palette::enemyOrange, Palette::bombYellow});
    ps->main.drag = 2.5f;
    ps->shape.radius = 0.25f;
    return ps->gameObject();
}

struct EffectTemplate {
    const char* name;
    const Prefab* VfxController::*slot;
    GameObject* (*build)();
};
constexpr std::array kEffects{
    EffectTemplate{"Hit", &VfxController::hit, &HitBurst},
    EffectTemplate{"Finish Hit", &VfxController::finishHit, &FinishingHit},
    EffectTemplate{"Smoke", &VfxController::smoke, &SmokePuff},
    EffectTemplate{"Water Splash", &VfxController::water, &WaterSplash},
    EffectTemplate{"Dash Dust", &VfxController::dashEffect, &DashDust},
    EffectTemplate{"Ground Crack", &VfxController::groundCracker, &GroundCrack},
    EffectTemplate{"Speed Up Trail", &VfxController::speedUpTrail, &SpeedTrail},
    EffectTemplate{"Fire Ball Hit", &VfxController::fireBallHit, &FireBallHit},
};

GameObject* BuildVfx() {
    GameObject* go = GameObject::Create("Vfx");
    auto* vfx = go->AddComponent<VfxController>();
    for (const EffectTemplate& e : kEffects) vfx->*e.slot = Prefab::Find(std::string(kVfxPath) + "/" + e.name);
    return go;
}

// ---- pickups ----

/// Food pieces bob this high over this many seconds each way.
constexpr float kBobHeight = 0.2f;
constexpr float kBobSeconds = 0.7f;
constexpr float kFoodTriggerRadius = 0.4f;

GameObject* BuildFood() {
    GameObject* go = GameObject::Create("collectable.food");
    go->AddComponent<CollectableFood>();
    auto* trigger = go->AddComponent<SphereCollider>();
    trigger->SetRadius(kFoodTriggerRadius);
    trigger->SetCenter(Vec3(0.0f, kFoodTriggerRadius, 0.0f));
    trigger->SetIsTrigger(true);
    Transform* model = Props::Food(go->transform())->transform();
    DOLocalMoveY(model, kBobHeight, kBobSeconds).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo).SetTarget(model);
    return go;
}

/// A trigger sphere on its own kinematic body: a child sensor whose contacts stay its own.
SphereCollider* Sensor(GameObject* go, float radius, const Vec3& centre) {
    go->SetLayer(LayerMask::Player);
    auto* body = go->AddComponent<Rigidbody>();
    body->SetIsKinematic(true);
    body->SetUseGravity(false);
    auto* sphere = go->AddComponent<SphereCollider>();
    sphere->SetRadius(radius);
    sphere->SetCenter(centre);
    sphere->SetIsTrigger(true);
    return sphere;
}

GameObject* BuildMagnet() {
    GameObject* go = GameObject::Create("food.magnet");
    auto* magnet = go->AddComponent<FoodMagnet>();
    magnet->collider = Sensor(go, kMagnetRadius, kSensorCentre);
    return go;
}

GameObject* BuildFoodChecking() {
    GameObject* go = GameObject::Create("food.checking");
    Sensor(go, kSensorRadius, kSensorCentre);
    go->AddComponent<FoodChecking>();
    return go;
}

GameObject* BuildFoodEffect() {
    GameObject* go = GameObject::Create("food.effect");
    PS* ps = Effect("Sparkle", Ending::Keep, go->transform());
    ps->main.playOnAwake = false;
    ps->main.simulationSpace = PS::SimulationSpace::Local;
    Burst(ps, 12, {0.4f, 0.7f}, {1.0f, 2.2f}, {0.12f, 0.24f}, {Palette::foodGreen, Palette::pastelLemon});
    ps->main.gravityModifier = -0.1f;
    ps->shape.radius = 0.25f;
    go->AddComponent<CollectFoodEffect>()->particle = ps;
    return go;
}

/// The chest's box, world units: the base is 1.1 x 0.6 x 0.75 and the lid adds 0.3.
constexpr Vec3 kChestBox{1.1f, 0.9f, 0.8f};
constexpr float kGlowSize = 2.4f;

GameObject* BuildChest() {
    GameObject* go = Props::Chest();
    go->SetName("WeaponChest");
    auto* chest = go->AddComponent<WeaponChest>();
    auto* box = go->AddComponent<BoxCollider>();
    box->SetSize(kChestBox);
    box->SetCenter(Vec3(0.0f, kChestBox.y * 0.5f, 0.0f));
    if (Transform* lid = go->transform()->Find("Lid")) chest->up = lid->gameObject()->AddComponent<Nimbrel::Node>();
    // Gold sparks thrown up when it opens.
    PS* sparks = Effect("Open Sparks", Ending::Keep, go->transform());
    sparks->transform()->SetLocalPosition(Vec3(0.0f, 0.7f, 0.0f));
    sparks->main.playOnAwake = false;
    Burst(sparks, 30, {0.5f, 0.9f}, {3.0f, 5.5f}, {0.12f, 0.26f}, {Palette::gold, Palette::pastelLemon});
    sparks->main.gravityModifier = 0.6f;
    sparks->shape.shapeType = PS::ShapeType::Cone;
    sparks->shape.angle = 30.0f;
    sparks->shape.radius = 0.3f;
    sparks->shape.rotation = Vec3(-90.0f, 0.0f, 0.0f);
    chest->effect = sparks;
    // A soft golden pool of light under it, breathing, so the chest reads from far above.
    SpriteRenderer* glow = GroundSprite("Glow", go->transform(), Vec3(0.0f, 0.03f, 0.0f));
    glow->SetTexture(GlowTexture());
    glow->SetSize(Vec2(kGlowSize));
    glow->SetColor(Color(Palette::gold.r, Palette::gold.g, Palette::gold.b, 0.65f));
    Transform* g = glow->transform();
    DOScale(g, 1.15f, 0.8f).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo).SetTarget(g);
    return go;
}

// ---- decoration ----

using K = ModelKit;

GameObject* BrokenPillar(Transform* parent) {
    auto mesh = K::Mesh("prop/broken-pillar", [](MeshBuilder& b) {
        b.SetColor(Palette::stone);
        ModelKit::Placed(b, Vec3(0.0f, 0.08f, 0.0f))->AddBox(Vec3(0.8f, 0.16f, 0.8f));
        b.SetColor(Palette::white);
        ModelKit::Placed(b, Vec3(0.0f, 0.56f, 0.0f))->AddCylinder(0.28f, 0.8f, 8);
        // The snapped top, tilted.
        b.SetColor(Palette::stoneDark);
        ModelKit::Placed(b, Vec3(0.04f, 0.98f, 0.0f), Quaternion::Euler(0.0f, 0.0f, 14.0f))->AddCylinder(0.26f, 0.1f, 8);
    });
    return K::Part("Broken Pillar", parent, mesh, Vec3(0.0f));
}

GameObject* Stump(Transform* parent) {
    auto mesh = K::Mesh("prop/stump", [](MeshBuilder& b) {
        b.SetColor(Palette::woodDark);
        ModelKit::Placed(b, Vec3(0.0f, 0.22f, 0.0f))->AddFrustum(0.4f, 0.32f, 0.44f, 9);
        b.SetColor(Palette::cream);
        ModelKit::Placed(b, Vec3(0.0f, 0.445f, 0.0f))->AddCylinder(0.3f, 0.01f, 9);
    });
    return K::Part("Stump", parent, mesh, Vec3(0.0f));
}

struct Decoration {
    const char* name;
    std::function<GameObject*(Transform*)> build;
    /// Largest side of its footprint, world units.
    float footprint;
};

const std::vector<Decoration>& Decorations() {
    static const std::vector<Decoration> list{
        {"Rock", [](Transform* p) { return Props::Rock(0, p); }, 0.9f},
        {"Rock Small", [](Transform* p) { return Props::Rock(1, p); }, 0.6f},
        {"Crate", [](Transform* p) { return Props::Crate(p); }, 0.8f},
        {"Barrel", [](Transform* p) { return Props::Barrel(p); }, 0.7f},
        {"Bush", [](Transform* p) { return Props::Bush(p); }, 1.0f},
        {"Broken Pillar", &BrokenPillar, 0.8f},
        {"Stump", &Stump, 0.75f},
    };
    return list;
}

/// The decoration scaled to its footprint, standing on y = 0, with a box around its drawn shape
/// on the Default layer (food scattering sweeps against it).
GameObject* BuildDecoration(const Decoration& d) {
    GameObject* go = GameObject::Create(d.name);
    GameObject* model = d.build(go->transform());
    Bounds b = Bounds::Empty();
    for (Renderer* r : model->GetComponentsInChildren<Renderer>()) b.Encapsulate(r->bounds());
    const Vec3 size = b.isEmpty() ? Vec3(d.footprint) : b.size();
    const float s = d.footprint / std::max({size.x, size.z, 1e-3f});
    Transform* t = model->transform();
    t->SetLocalScale(t->localScale() * s);
    t->SetLocalPosition(Vec3(-b.center().x, -b.min().y, -b.center().z) * s);
    // A fixed body, so a dash that meets a prop is struck short there (hit effect, no push).
    auto* body = go->AddComponent<Rigidbody>();
    body->SetIsKinematic(true);
    body->SetUseGravity(false);
    auto* box = go->AddComponent<BoxCollider>();
    box->SetSize(size * s);
    box->SetCenter(Vec3(0.0f, size.y * s * 0.5f, 0.0f));
    go->SetLayer(LayerMask::Default);
    return go;
}

} // namespace

std::string RagdollPath(std::string_view look) { return std::string(kRagdolls).append(look); }

Character* BuildEnemyTemplate(const char* name, const HumanoidLook& look, float scale, FighterFactory addFighter) {
    Character* enemy = FighterWithModel(name, look, RagdollPath(look.name), scale, addFighter);
    enemy->isEnemy = true;
    enemy->autoGetData = false; // the level generator gives the stats right after spawning
    return enemy;
}

ParticleSystem* BuildBurst(const char* name, Transform* parent, int count, ParticleSystem::Range lifetime,
                           ParticleSystem::Range speed, ParticleSystem::Range size, ParticleSystem::ColorRange color) {
    PS* ps = Effect(name, Ending::Keep, parent);
    ps->main.playOnAwake = false;
    Burst(ps, count, lifetime, speed, size, color);
    return ps;
}

GameObject* BuildFighterModel(const HumanoidLook& look, const std::string& ragdollPath) {
    GameObject* go = HumanoidRig::Build(look);
    auto* model = go->AddComponent<Model>();
    model->Reset();
    model->ragdoll = Prefab::Find(ragdollPath);
    if (Transform* w = go->transform()->FindDeep("WeaponRoot"))
        model->weaponRoot = w->gameObject()->AddComponent<Nimbrel::Node>();
    if (Transform* f = go->transform()->FindDeep("FoodRoot"))
        model->foodRoot = f->gameObject()->AddComponent<Nimbrel::Node>();
    return go;
}

GameObject* BuildRagdoll(const HumanoidLook& look) {
    GameObject* go = HumanoidRig::Build(look);
    go->SetName("Ragdoll " + look.name);
    const std::vector<RagdollBone> bones = RagdollBuilder::Humanoid(HumanoidRig::kHeight);
    Ragdoller* ragdoller = RagdollBuilder::Build(go->transform(), bones);
    auto* ragdoll = go->AddComponent<Ragdoll>();
    ragdoll->mmRagdoller = ragdoller;
    if (ragdoller) ragdoll->rb = ragdoller->mainBody();
    if (Transform* head = go->transform()->FindDeep("Head")) ragdoll->head = head->gameObject()->GetComponent<Rigidbody>();
    return go;
}

void RegisterArenaPrefabs() {
    const HumanoidLook looks[] = {HumanoidRig::Hero(), HumanoidRig::Enemy(), HumanoidRig::Boss(), GrandBrawler()};
    for (const HumanoidLook& look : looks) {
        const std::string name = look.name == "Default" ? "Hero" : look.name;
        Prefab::Register(RagdollPath(name), [look] { return BuildRagdoll(look); }, "Ragdoll " + name);
    }
    Prefab::Register(kHeroPath, &BuildHero);
    Prefab::Register(kSuperHeroPath, &BuildSuperHero);
    Prefab::Register(kEnemyPath, [] { return BuildChargingEnemy("Enemy", HumanoidRig::Enemy(), 1.0f); });
    Prefab::Register(kBossPath, [] { return BuildChargingEnemy("Boss", HumanoidRig::Boss(), kBossScale); });

    for (const EffectTemplate& e : kEffects) Prefab::Register(std::string(kVfxPath) + "/" + e.name, e.build, e.name);
    Prefab::Register(kVfxPath, &BuildVfx);

    Prefab::Register(CollectableFood::PrefabPath, &BuildFood);
    Prefab::Register(FoodMagnet::PrefabPath, &BuildMagnet);
    Prefab::Register(CollectFoodEffect::PrefabPath, &BuildFoodEffect);
    Prefab::Register(FoodChecking::PrefabPath, &BuildFoodChecking);
    Prefab::Register(WeaponChest::PrefabPath, &BuildChest);

    for (const Decoration& d : Decorations())
        Prefab::Register(kEnvironment + std::string(d.name), [&d] { return BuildDecoration(d); }, d.name);
    RegisterVariantPrefabs();
}

std::vector<const Prefab*> EnvironmentTemplates() {
    std::vector<const Prefab*> out;
    for (const Decoration& d : Decorations())
        if (const Prefab* p = Prefab::Find(kEnvironment + std::string(d.name))) out.push_back(p);
    return out;
}

} // namespace content
