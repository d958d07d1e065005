/*
 * Builds the enemy variants and the hero's extra gear from code: a shield bearer, a mage and a
 * bomb carrier, their ragdolls, the things that are thrown or blow up, and a protective bubble.
 * Small helpers make the meshes, particle bursts and trigger bodies, and larger builders assemble
 * those into templates that are registered under their paths. The mage and the bomb carrier look
 * up their fireball and explosion by path while being built, so those entries have to exist by
 * then. Two further functions add web lines or a throwable shield to a hero object that already
 * exists.
 */
#include "content/game/VariantPrefabs.h"

#include "battle/fighters/Character.h"
#include "battle/variants/Bomb.h"
#include "battle/variants/Captain.h"
#include "battle/variants/CharacterMage.h"
#include "battle/variants/CharacterShield.h"
#include "battle/variants/EnemyAttackListener.h"
#include "battle/variants/EnemyBomb.h"
#include "battle/variants/EnemyMageFireBall.h"
#include "battle/variants/EnemyShield.h"
#include "battle/variants/Shield.h"
#include "battle/variants/ShieldProtected.h"
#include "battle/variants/SpiderMan.h"
#include "content/game/ArenaPrefabs.h"
#include "content/models/HumanoidRig.h"
#include "content/models/ModelKit.h"
#include "content/models/Palette.h"
#include "foundation/Model.h"

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Quaternion.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"

#include <cmath>
#include <string>

using namespace engine;

namespace content {

namespace {

using K = ModelKit;
using PS = ParticleSystem;

// ---- props ----

/// The bearer's kite of steel: a rounded plate with a rim and a boss, facing +z from the hand.
GameObject* ShieldPlate(Transform* parent, const Color& face, const Color& rim) {
    // The builder bakes both colours into the mesh, so both are part of its name; otherwise plates
    // of different colours would share one name.
    auto mesh = K::Mesh("prop/shield/" + K::Hex(face) + K::Hex(rim), [face, rim](MeshBuilder& b) {
        b.SetColor(rim);
        b.AddRoundedBox(Vec3(0.78f, 0.96f, 0.08f), 0.06f, 2);
        b.SetColor(face);
        // SetColor holds for the shapes added after it. The face is 0.06 thick and centred at
        // 0.03, so its front lies at 0.06, ahead of the rim's 0.04; the boss is turned from the y
        // axis to z to point forward.
        ModelKit::Placed(b, Vec3(0.0f, 0.0f, 0.03f))->AddRoundedBox(Vec3(0.64f, 0.82f, 0.06f), 0.05f, 2);
        b.SetColor(rim);
        ModelKit::Placed(b, Vec3(0.0f, 0.05f, 0.07f), Quaternion::Euler(90.0f, 0.0f, 0.0f))->AddCylinder(0.13f, 0.06f, 10);
    });
    return K::Part("Shield Plate", parent, mesh, Vec3(0.0f));
}

/// The boomerang shield: a round disc with rings and a star, lying in its own x-y plane.
GameObject* RoundShield(Transform* parent) {
    auto mesh = K::Mesh("prop/round-shield", [](MeshBuilder& b) {
        // Cylinders stand along y; this turn makes the whole stack face z and holds until
        // PopTransform. Inside it, a step up in y is a step forward.
        b.PushTransform(Vec3(0.0f), Quaternion::Euler(90.0f, 0.0f, 0.0f));
        b.SetColor(Palette::enemyRed);
        b.AddCylinder(0.42f, 0.06f, 16);
        b.SetColor(Palette::white);
        // Each inner disc is as thick as the one before but 0.012 further forward, so its colour
        // stands clear of the larger disc's face instead of lying in the same plane. The back
        // stays red.
        ModelKit::Placed(b, Vec3(0.0f, 0.012f, 0.0f))->AddCylinder(0.31f, 0.06f, 16);
        b.SetColor(Palette::heroBlue);
        ModelKit::Placed(b, Vec3(0.0f, 0.024f, 0.0f))->AddCylinder(0.2f, 0.06f, 14);
        b.SetColor(Palette::white);
        ModelKit::Placed(b, Vec3(0.0f, 0.05f, 0.0f))->AddCone(0.12f, 0.04f, 5);
        b.PopTransform();
    });
    return K::Part("Round Shield", parent, mesh, Vec3(0.0f));
}

/// A black bomb with a yellow band and a short fuse; its renderer blinks when lit.
MeshRenderer* BombBody(Transform* parent) {
    // Shell, band, cap and fuse are one mesh, so the single renderer returned here covers the
    // whole bomb.
    auto mesh = K::Mesh("prop/bomb", [](MeshBuilder& b) {
        b.SetColor(Palette::bombBlack);
        b.AddIcosphere(0.3f, 2);
        b.SetColor(Palette::bombYellow);
        ModelKit::Placed(b, Vec3(0.0f, 0.06f, 0.0f))->AddTorus(0.28f, 0.04f, 16, 4);
        b.SetColor(Palette::charcoal);
        ModelKit::Placed(b, Vec3(0.0f, 0.32f, 0.0f))->AddCylinder(0.08f, 0.08f, 8);
        b.SetColor(Palette::woodDark);
        ModelKit::Placed(b, Vec3(0.0f, 0.42f, 0.0f), Quaternion::Euler(0.0f, 0.0f, 20.0f))->AddCylinder(0.025f, 0.14f, 5);
    });
    GameObject* go = K::Part("Bomb Body", parent, mesh, Vec3(0.0f));
    return go->GetComponent<MeshRenderer>();
}

// ---- effects ----

PS* Burst(const char* name, int count, PS::Range life, PS::Range speed, PS::Range size, PS::ColorRange color,
          Transform* parent = nullptr) {
    // A one-shot system: the steady rate is zero, so the particles come from the burst at time 0,
    // and `count` is also the cap, which leaves room for the full burst. They fly in world space,
    // fade to transparent over their life, and the object is destroyed when the system stops.
    GameObject* go = GameObject::Create(name, parent);
    go->SetLayer(LayerMask::TransparentFX);
    auto* ps = go->AddComponent<PS>();
    ps->main.looping = false;
    ps->main.duration = 0.3f;
    ps->main.simulationSpace = PS::SimulationSpace::World;
    ps->main.stopAction = PS::StopAction::Destroy;
    ps->main.maxParticles = count;
    ps->main.startLifetime = life;
    ps->main.startSpeed = speed;
    ps->main.startSize = size;
    ps->main.startColor = color;
    ps->emission.rateOverTime = 0.0f;
    ps->emission.bursts = {{0.0f, count, 1, 0.01f}};
    ps->shape.shapeType = PS::ShapeType::Sphere;
    ps->colorOverLifetime.enabled = true;
    ps->colorOverLifetime.color = Gradient(Color(1.0f), Color(1.0f, 1.0f, 1.0f, 0.0f));
    return ps;
}

/// Fire thrown out, a dark cloud rising after it: the bomb's blast, gone once it has played.
GameObject* BombExplosion() {
    PS* fire = Burst("Bomb Explosion", 48, {0.35f, 0.7f}, {6.0f, 11.0f}, {0.35f, 0.8f},
                     {Palette::bombYellow, Palette::enemyOrange});
    fire->main.drag = 4.0f;
    fire->shape.radius = 0.4f;
    // The longest smoke lives 1.3 seconds and the longest fire 0.7, so 1.4 covers both; smoke made
    // to last longer needs this raised too.
    fire->main.duration = 1.4f; // outlives its smoke, which goes with it
    fire->sizeOverLifetime.enabled = true;
    fire->sizeOverLifetime.size = FloatCurve::Linear(1.0f, 0.3f);
    PS* smoke = Burst("Smoke", 22, {0.8f, 1.3f}, {1.0f, 2.5f}, {0.6f, 1.1f}, {Palette::charcoal, Palette::stoneDark},
                      fire->transform());
    // Negative gravity lifts the smoke, which also grows from 0.7 to 1.8 of its size while the
    // fire shrinks to 0.3.
    smoke->main.gravityModifier = -0.08f;
    smoke->main.drag = 1.2f;
    smoke->shape.radius = 0.6f;
    smoke->sizeOverLifetime.enabled = true;
    smoke->sizeOverLifetime.size = FloatCurve::Linear(0.7f, 1.8f);
    return fire->gameObject();
}

/// A soft ring band that scrolls across the bubble when it is struck.
const std::shared_ptr<Texture>& RippleTexture() {
    static const std::shared_ptr<Texture> tex = [] {
        constexpr int w = 8, h = 64;
        auto t = std::make_shared<Texture>(w, h, "Shield Ripple");
        for (int y = 0; y < h; ++y) {
            const float v = (y + 0.5f) / h;
            // A bell curve over the height, the same in each column. Near the middle, y = 32 gives
            // v = 0.508 and an alpha of about 0.997; at y = 0 the band is practically 0 and the
            // alpha falls to the 0.35 base, so the texture never turns fully clear.
            const float band = std::exp(-std::pow((v - 0.5f) * 9.0f, 2.0f));
            for (int x = 0; x < w; ++x) t->SetPixel(x, y, Color(1.0f, 1.0f, 1.0f, 0.35f + 0.65f * band));
        }
        t->SetFilterMode(FilterMode::Bilinear);
        // Clamped so that scrolling past an edge repeats the plain 0.35 rim; with a repeating wrap
        // the band would come round again.
        t->SetWrapMode(TextureWrapMode::Clamp);
        t->Apply();
        return t;
    }();
    return tex;
}

/// A trigger on its own kinematic body (contacts stay the object's own).
template <typename C> C* KinematicTrigger(GameObject* go) {
    auto* body = go->AddComponent<Rigidbody>();
    body->SetIsKinematic(true);
    body->SetUseGravity(false);
    auto* c = go->AddComponent<C>();
    c->SetIsTrigger(true);
    return c;
}

// ---- the booster's bubble ----

constexpr float kBubbleRadius = 1.35f;
constexpr float kBubbleOpacity = 0.45f;

GameObject* BuildBubble() {
    GameObject* go = GameObject::Create("shield v2");
    go->SetLayer(LayerMask::Player);
    auto* sphere = KinematicTrigger<SphereCollider>(go);
    sphere->SetRadius(kBubbleRadius);
    // Raised by its own radius, so the sphere's lowest point is at the object's origin and its top
    // at 2.7. The mesh uses the same offset and radius, which keeps the picture and the trigger in
    // step.
    sphere->SetCenter(Vec3(0.0f, kBubbleRadius, 0.0f));
    go->SetTag(ShieldProtected::kTag);
    // The pivot stands the ripple's z axis up, so turning the mesh about z turns it about the vertical.
    Transform* pivot = K::Node("Pivot", go->transform(), Vec3(0.0f, kBubbleRadius, 0.0f), Vec3(-90.0f, 0.0f, 0.0f));
    auto mat = Material::Create("Unlit Transparent", Color(0.55f, 0.85f, 1.0f, 1.0f), "Shield Bubble");
    mat->SetMainTexture(RippleTexture());
    mat->SetFloat("_Globalopacity", kBubbleOpacity);
    mat->SetColor("_TintColor", Color(1.0f, 1.0f, 1.0f, 0.0f));
    auto mesh = K::Mesh("prop/bubble", [](MeshBuilder& b) { b.AddSphere(kBubbleRadius, 20, 12); }, true);
    GameObject* shell = K::Part("Bubble", pivot, mesh, Vec3(0.0f), Vec3(0.0f), mat);
    auto* bubble = go->AddComponent<ShieldProtected>();
    bubble->collider = sphere;
    bubble->meshRenderer = shell->GetComponent<MeshRenderer>();
    return go;
}

// ---- thrown shield and fireball ----

GameObject* BuildThrownShield() {
    GameObject* go = GameObject::Create("Captain Shield");
    go->SetLayer(LayerMask::Player);
    // The trigger is a little wider than the disc drawn, 0.5 against 0.42, so a near miss by eye
    // still counts as a touch.
    KinematicTrigger<SphereCollider>(go)->SetRadius(0.5f);
    RoundShield(go->transform());
    go->AddComponent<Shield>();
    return go;
}

constexpr float kFireBallRadius = 0.3f;

GameObject* BuildFireBall() {
    GameObject* go = GameObject::Create("Enemy Mage Fire Ball");
    go->SetLayer(LayerMask::Player);
    KinematicTrigger<SphereCollider>(go)->SetRadius(kFireBallRadius);
    // The core has a radius of 0.21 inside a see-through glow of 0.3, which is also the trigger's
    // radius. The colours are in the meshes; the materials stay white so as not to tint them.
    auto core = K::Mesh("prop/fireball", [](MeshBuilder& b) {
        b.SetColor(Palette::bombYellow);
        b.AddIcosphere(kFireBallRadius * 0.7f, 1);
    });
    K::Part("Core", go->transform(), core, Vec3(0.0f), Vec3(0.0f), Material::Create("Unlit", Palette::white, "Fire Core"));
    auto glow = K::Mesh("prop/fireball-glow", [](MeshBuilder& b) {
        b.SetColor(Color(Palette::enemyOrange.r, Palette::enemyOrange.g, Palette::enemyOrange.b, 0.55f));
        b.AddIcosphere(kFireBallRadius, 1);
    });
    K::Part("Glow", go->transform(), glow, Vec3(0.0f), Vec3(0.0f),
            Material::Create("Unlit Transparent", Palette::white, "Fire Glow"));
    // Embers left behind in the world as it flies.
    GameObject* trail = GameObject::Create("Trail", go->transform());
    trail->SetLayer(LayerMask::TransparentFX);
    auto* ps = trail->AddComponent<PS>();
    ps->main.looping = true;
    ps->main.simulationSpace = PS::SimulationSpace::World;
    // At 40 a second and at most 0.45 seconds of life, about 18 embers are alive at once, so the
    // cap of 24 leaves room to spare.
    ps->main.maxParticles = 24;
    ps->main.startLifetime = PS::Range(0.25f, 0.45f);
    ps->main.startSpeed = PS::Range(0.0f, 0.4f);
    ps->main.startSize = PS::Range(0.12f, 0.24f);
    ps->main.startColor = PS::ColorRange(Palette::enemyOrange, Palette::bombYellow);
    ps->emission.rateOverTime = 40.0f;
    ps->shape.shapeType = PS::ShapeType::Sphere;
    ps->shape.radius = 0.12f;
    ps->sizeOverLifetime.enabled = true;
    ps->sizeOverLifetime.size = FloatCurve::Linear(1.0f, 0.1f);
    auto* ball = go->AddComponent<EnemyMageFireBall>();
    ball->speed = 7.0f;
    return go;
}

// ---- the enemy kinds ----

/// The held shield on the bearer's left hand: a kinematic body with its collider off until broken.
EnemyShield* HeldShield(Transform* hand) {
    GameObject* go = GameObject::Create("Enemy Shield", hand);
    go->transform()->SetLocalPosition(Vec3(0.0f, -0.05f, 0.16f));
    go->SetLayer(LayerMask::Default);
    ShieldPlate(go->transform(), Palette::shieldSteel, Palette::stoneDark);
    auto* body = go->AddComponent<Rigidbody>();
    body->SetIsKinematic(true);
    body->SetUseGravity(false);
    body->SetMass(10.0f);
    auto* box = go->AddComponent<BoxCollider>();
    box->SetSize(Vec3(0.78f, 0.96f, 0.14f));
    // The box has the plate's width and height but stays off while the shield is held, so it makes
    // no contacts there. The mass set above has no effect until the body stops being kinematic.
    box->SetEnabled(false);
    auto* shield = go->AddComponent<EnemyShield>();
    shield->collider = box;
    shield->shieldBody = body;
    return shield;
}

/// Shield bearers never dash, and stand to block once the hero is within this many units.
constexpr float kShieldView = 6.0f;

GameObject* BuildShieldBearer() {
    // The factory adds a CharacterShield, which is what makes the static_cast below valid; change
    // the two together. The same holds for the mage.
    Character* f = BuildEnemyTemplate("Enemy Shield", HumanoidRig::ShieldBearer(), 1.0f,
                                      [](GameObject* go) -> Character* { return go->AddComponent<CharacterShield>(); });
    auto* bearer = static_cast<CharacterShield*>(f);
    bearer->viewDistance = kShieldView;
    bearer->distanceFollow = 2.0f;
    if (Transform* hand = f->transform()->FindDeep("LeftHand")) bearer->shield = HeldShield(hand);
    return f->gameObject();
}

GameObject* BuildShieldRagdoll() {
    GameObject* go = BuildRagdoll(HumanoidRig::ShieldBearer());
    // A plain prop: the ragdoll's own shield only shows or hides.
    if (Transform* hand = go->transform()->FindDeep("LeftHand")) {
        GameObject* held = GameObject::Create("Enemy Shield", hand);
        // Same offset as in HeldShield, so the shield doesn't jump when the ragdoll takes the
        // bearer's place. This one has no body or collider, and the component's fields for them
        // stay unset.
        held->transform()->SetLocalPosition(Vec3(0.0f, -0.05f, 0.16f));
        ShieldPlate(held->transform(), Palette::shieldSteel, Palette::stoneDark);
        held->AddComponent<EnemyShield>();
    }
    return go;
}

GameObject* BuildMage() {
    Character* f = BuildEnemyTemplate("Enemy Mage", HumanoidRig::Mage(), 1.0f,
                                      [](GameObject* go) -> Character* { return go->AddComponent<CharacterMage>(); });
    auto* mage = static_cast<CharacterMage*>(f);
    mage->fireBallTemplate = Prefab::Find(VariantPaths::kFireBall);
    // Fixed to the root, not to a hand, so the arm's animation doesn't move the point: 1.25 up and
    // 0.7 ahead.
    mage->attackTransform = K::Node("Attack Point", f->transform(), Vec3(0.0f, 1.25f, 0.7f));
    // The listener goes on the model's object, not the root, and the mage keeps a reference to it;
    // with no model that reference stays unset.
    if (Model* model = f->model.get()) mage->attackListener = model->gameObject()->AddComponent<EnemyAttackListener>();
    return f->gameObject();
}

/// Bomb carriers walk up and light their fuse once this near the hero.
constexpr float kBombReach = 2.2f;
constexpr float kBombFuse = 2.1f;
// Wider than kBombReach, so a hero 2.2 away when the fuse is lit is inside the blast and has to
// gain another 0.8 before it goes off.
constexpr float kBlastRadius = 3.0f;

GameObject* BuildBomber() {
    Character* f = BuildEnemyTemplate("Enemy Bomb", HumanoidRig::Bomber(), 1.0f, nullptr);
    // It charges only to decide when to chase (power covers the distance) and never dashes:
    // the bomb is its attack.
    f->isCharge = true;
    f->canAttack = false;
    f->distanceFollow = 1.2f;
    // Hidden before the reference is cleared, since the arrow can't be reached through `f`
    // afterwards; with it null, the character has no arrow to show again.
    if (SpriteRenderer* arrow = f->arrow.get()) arrow->gameObject()->SetActive(false);
    f->arrow = nullptr;
    GameObject* holder = GameObject::Create("Bomb", f->transform());
    // The holder starts under the root and moves to the right hand if the rig has one. Its
    // position is set after that, as an offset from whichever parent it ended up with.
    if (Transform* hand = f->transform()->FindDeep("RightHand")) holder->transform()->SetParent(hand, false);
    holder->transform()->SetLocalPosition(Vec3(0.0f, -0.2f, 0.2f));
    auto* bomb = holder->AddComponent<Bomb>();
    bomb->renderer = BombBody(holder->transform());
    bomb->bombEffect = Prefab::Find(VariantPaths::kBombExplosion);
    bomb->duration = kBombFuse;
    bomb->explosionRadius = kBlastRadius;
    bomb->layerMask = LayerMask::GetMask({"Default", "Player"});
    auto* carrier = f->gameObject()->AddComponent<EnemyBomb>();
    carrier->character = f;
    carrier->bomb = bomb;
    carrier->distanceExplosion = kBombReach;
    return f->gameObject();
}

} // namespace

void AddWebLines(GameObject* hero) {
    auto* web = hero->AddComponent<SpiderMan>();
    const auto mat = Material::Create("Unlit", Palette::white, "Web");
    // Loops over the addresses of both fields, so the assignment at the end fills the component
    // itself. Each line has its own object but shares the material, and takes its points in world
    // space, so they don't move along with the hero.
    for (Ref<LineRenderer>* slot : {&web->lineRenderer, &web->lineRenderer2}) {
        GameObject* go = GameObject::Create("Web Line", hero->transform());
        auto* line = go->AddComponent<LineRenderer>();
        line->SetUseWorldSpace(true);
        line->SetWidth(0.05f);
        line->SetMaterial(mat);
        *slot = line;
    }
}

void AddCaptain(GameObject* hero) {
    auto* captain = hero->AddComponent<Captain>();
    captain->shield = Prefab::Find(VariantPaths::kCaptainShield);
    if (Transform* hand = hero->transform()->FindDeep("LeftHand")) {
        GameObject* held = GameObject::Create("Held Shield", hand);
        held->transform()->SetLocalPosition(Vec3(0.0f, -0.05f, 0.14f));
        RoundShield(held->transform());
        // The held shield doubles as the launch point, so a throw can start where the hand is.
        // Without a "LeftHand" node no shield is held and shootPos stays unset.
        captain->shootPos = held->transform();
    }
}

void RegisterVariantPrefabs() {
    // The explosion and the fireball come before the enemies that look them up with Prefab::Find,
    // so the lookup works even if a builder runs as soon as it is registered.
    Prefab::Register(VariantPaths::kBombExplosion, &BombExplosion, "Bomb Explosion");
    Prefab::Register(VariantPaths::kFireBall, &BuildFireBall);
    Prefab::Register(VariantPaths::kCaptainShield, &BuildThrownShield);
    Prefab::Register(ShieldProtected::kPrefabPath, &BuildBubble);
    Prefab::Register(RagdollPath("Bomber"), [] { return BuildRagdoll(HumanoidRig::Bomber()); }, "Ragdoll Bomber");
    Prefab::Register(RagdollPath("Mage"), [] { return BuildRagdoll(HumanoidRig::Mage()); }, "Ragdoll Mage");
    Prefab::Register(RagdollPath("Shield"), &BuildShieldRagdoll, "Ragdoll Shield");
    Prefab::Register(VariantPaths::kEnemyShield, &BuildShieldBearer);
    Prefab::Register(VariantPaths::kEnemyMage, &BuildMage);
    Prefab::Register(VariantPaths::kEnemyBomb, &BuildBomber);
}

} // namespace content
