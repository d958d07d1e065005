/*
 * Builds the weapons, their swing effects, the hero's attack zones and the weapon and booster
 * icons from code. One table of looks drives the weapon side: each entry is registered as a held
 * model and as a particle burst, and the same model is drawn again for its icon. The hero's side
 * is separate: a weapon holder is added to the hero, and the trigger zones and ground pictures
 * made for it are handed over through its fields. Zones and pictures take their sizes from the
 * same constants, so what the player sees on the ground follows the area that hits.
 */
#include "content/game/WeaponPrefabs.h"

#include "battle/boosters/BoosterData.h"
#include "battle/fighters/Character.h"
#include "battle/weapons/CharacterWeapon.h"
#include "battle/weapons/Weapon.h"
#include "battle/weapons/WeaponEffect.h"
#include "content/models/ModelKit.h"
#include "content/models/Palette.h"
#include "content/models/Props.h"

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Quaternion.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/IconCache.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

using namespace engine;

namespace content {

using K = ModelKit;
using PS = ParticleSystem;

namespace {

// Prefix for both registered paths; the look's name is appended, giving for example
// "Prefabs/Weapons/Sword" and "Prefabs/Weapons/Sword Effect".
constexpr const char* kWeapons = "Prefabs/Weapons/";

// ---- the attack zones, hero units ----

/// The sword's arc: a box in front of the hero, `kSwordReach` deep and `kSwordWidth` wide.
constexpr float kSwordReach = 2.6f;
// Width runs along the hero's x and reach along z. The ground picture takes the two in the
// opposite order, because its own x axis points forward.
constexpr float kSwordWidth = 3.0f;
/// The scythe's ring around the hero.
constexpr float kScytheRadius = 2.4f;
// The zones are centred at half this height, so the sword's box stands on the hero's origin
// instead of sinking below it.
constexpr float kZoneHeight = 2.0f;
// Keeps the flat pictures just above the hero's origin, so they do not coincide with a floor at
// that height.
constexpr float kIndicatorLift = 0.05f;

/// A ground picture of `n` pixels: white where `inside(u, v)` (u, v in [-1, 1]) with a brighter rim.
std::shared_ptr<Texture> GroundTexture(const char* name, const std::function<float(float, float)>& shape) {
    constexpr int n = 128;
    auto t = std::make_shared<Texture>(n, n, name);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // Samples at pixel centres, which keeps the picture symmetric: x = 0 gives u = -0.996
            // and x = 127 gives 0.996.
            const float u = (x + 0.5f) / n * 2.0f - 1.0f, v = (y + 0.5f) / n * 2.0f - 1.0f;
            // The colour stays white and only alpha carries the shape, so the sprite's tint
            // decides the final colour.
            t->SetPixel(x, y, Color(1.0f, 1.0f, 1.0f, std::clamp(shape(u, v), 0.0f, 1.0f)));
        }
    t->SetFilterMode(FilterMode::Bilinear);
    // With bilinear filtering, a repeating texture would blend the opposite edge into the border.
    t->SetWrapMode(TextureWrapMode::Clamp);
    t->Apply();
    return t;
}

/// Soft fill with a bright rim: `d` is 0 at the centre and 1 on the edge.
float Rim(float d) {
    // Needed for the corners of a round picture, where the distance goes up to about 1.41.
    if (d > 1.0f) return 0.0f;
    // The fill grows slowly and then jumps at the rim: d = 0.5 gives 0.375, d = 0.9 gives 0.475,
    // and anything beyond that up to 1 gives 0.9.
    return d > 0.9f ? 0.9f : 0.25f + 0.25f * d;
}

const std::shared_ptr<Texture>& RingTexture() {
    // Built on the first call and shared from then on. With the scythe's radius of 2.4, the rim
    // takes the outer 0.24 units.
    static const auto tex = GroundTexture("Scythe Zone", [](float u, float v) { return Rim(std::sqrt(u * u + v * v)); });
    return tex;
}

/// A fan opening forward (+u in the picture, the hero's forward once laid on the ground).
const std::shared_ptr<Texture>& ArcTexture() {
    // Taking the larger of |u| and |v| makes the outline a full square with the rim along all four
    // sides. Stretched to reach by width, it matches the sword's box collider.
    static const auto tex = GroundTexture("Sword Zone", [](float u, float v) {
        const float d = std::max(std::fabs(u), std::fabs(v));
        return Rim(d);
    });
    return tex;
}

// Makes two nested objects: the outer one holds position, scale and the active flag, the inner
// "Face" holds the rotation and the sprite. The sprite is returned, so a caller that wants the
// object to show or scale must go up to its parent.
SpriteRenderer* Indicator(const char* name, Transform* parent, const Vec3& at, const std::shared_ptr<Texture>& tex,
                          Vec2 size, const Color& tint) {
    Transform* t = GameObject::Create(name, parent)->transform();
    t->SetLocalPosition(at);
    // Lying face up; the picture's +x along the hero's forward, as the charge arrow.
    Transform* face = GameObject::Create("Face", t)->transform();
    // The sprite's forward points down and its up along the hero's -x; up cross forward then gives
    // +z for its right. That is why the first size component is the length ahead of the hero.
    face->SetLocalRotation(Quaternion::LookRotation(Vec3(0.0f, -1.0f, 0.0f), Vec3(-1.0f, 0.0f, 0.0f)));
    auto* sprite = face->gameObject()->AddComponent<SpriteRenderer>();
    sprite->SetTexture(tex);
    sprite->SetSize(size);
    sprite->SetColor(tint);
    t->gameObject()->SetLayer(LayerMask::Player);
    face->gameObject()->SetLayer(LayerMask::Player);
    // Only x and z start at zero, as the picture lies in that plane. Showing it takes both
    // activating the object and scaling these two up.
    t->SetLocalScale(Vec3(0.0f, 1.0f, 0.0f));
    t->gameObject()->SetActive(false);
    return sprite;
}

// The object is switched off before the caller adds a collider, so the zone is set up while
// inactive.
GameObject* Zone(const char* name, Transform* parent) {
    GameObject* go = GameObject::Create(name, parent);
    go->SetLayer(LayerMask::Player);
    go->SetActive(false);
    return go;
}

// ---- the weapons ----

struct WeaponLook {
    // Serves as the key everywhere: prefab path, mesh name and icon name. Two entries with one
    // name would collide in all three.
    const char* name;
    // Blade and trim colour only the swing effect's sparks; the model's colours are set inside
    // `build`, so a recolour has to be made in both places.
    Color blade;
    Color trim;
    std::function<void(MeshBuilder&)> build;
};

void Handle(MeshBuilder& b, float length) {
    b.SetColor(Palette::woodDark);
    // Leaves 0.15 below the origin, where the weapon is held: a length of 1.1 spans -0.15 to 0.95,
    // which ends at the centre of the hammer's head.
    K::Placed(b, Vec3(0.0f, length * 0.5f - 0.15f, 0.0f))->AddCylinder(0.05f, length, 6);
}

// The table is static because the registered builders and icon builders keep references to its
// entries. Entries must stay in place for the whole run.
const std::vector<WeaponLook>& Looks() {
    static const std::vector<WeaponLook> looks{
        {"Sword", Palette::shieldSteel, Palette::gold,
         [](MeshBuilder& b) {
             Handle(b, 0.35f);
             b.SetColor(Palette::gold);
             K::Placed(b, Vec3(0.0f, 0.22f, 0.0f))->AddBox(Vec3(0.42f, 0.07f, 0.1f));
             b.SetColor(Palette::shieldSteel);
             // Spans 0.255 to 1.305, starting exactly at the top of the guard.
             K::Placed(b, Vec3(0.0f, 0.78f, 0.0f))->AddBox(Vec3(0.14f, 1.05f, 0.04f));
             // A small square turned by 45 degrees forms the point; its lower corner dips to about
             // 1.29, inside the blade, so no gap shows.
             K::Placed(b, Vec3(0.0f, 1.36f, 0.0f), Quaternion::Euler(0.0f, 0.0f, 45.0f))->AddBox(Vec3(0.1f, 0.1f, 0.04f));
         }},
        {"Scythe", Palette::metal, Palette::mageViolet,
         [](MeshBuilder& b) {
             Handle(b, 1.5f);
             b.SetColor(Palette::mageViolet);
             K::Placed(b, Vec3(0.0f, 1.2f, 0.0f))->AddCylinder(0.07f, 0.1f, 6);
             b.SetColor(Palette::metal);
             // The curved blade: three tilted segments sweeping back from the top.
             for (int i = 0; i < 3; ++i) {
                 // The segments tilt by 20, 45 and 70 degrees, sit at x of about -0.25, -0.43 and
                 // -0.44, and thin from 0.1 to 0.06 towards the tip.
                 const float a = 20.0f + i * 25.0f;
                 const float r = 0.25f + i * 0.22f;
                 b.PushTransform(Vec3(-r * std::cos(glm::radians(a - 20.0f)), 1.25f - i * 0.05f, 0.0f),
                                 Quaternion::Euler(0.0f, 0.0f, a));
                 b.AddBox(Vec3(0.3f, 0.1f - i * 0.02f, 0.03f));
                 // Each segment is placed from the weapon's own frame; without the pop, the next
                 // tilt and offset would add to this one.
                 b.PopTransform();
             }
         }},
        {"Hammer", Palette::stoneDark, Palette::enemyOrange,
         [](MeshBuilder& b) {
             Handle(b, 1.1f);
             b.SetColor(Palette::stoneDark);
             K::Placed(b, Vec3(0.0f, 0.95f, 0.0f))->AddRoundedBox(Vec3(0.6f, 0.32f, 0.32f), 0.05f, 1);
             b.SetColor(Palette::enemyOrange);
             // The band is 0.02 thicker than the head, so it stands out by 0.01 on each side
             // instead of sharing the head's faces.
             K::Placed(b, Vec3(0.0f, 0.95f, 0.0f))->AddBox(Vec3(0.2f, 0.34f, 0.34f));
         }},
        {"Spear", Palette::shieldSteel, Palette::enemyRed,
         [](MeshBuilder& b) {
             Handle(b, 1.7f);
             b.SetColor(Palette::enemyRed);
             K::Placed(b, Vec3(0.0f, 1.35f, 0.0f))->AddCylinder(0.07f, 0.08f, 6);
             b.SetColor(Palette::shieldSteel);
             K::Placed(b, Vec3(0.0f, 1.4f, 0.0f))->AddCone(0.1f, 0.4f, 6);
         }},
    };
    return looks;
}

// Shared by the held weapon and its icon; the icon passes no parent and gets a free-standing
// object.
GameObject* WeaponModel(const WeaponLook& look, Transform* parent) {
    auto mesh = K::Mesh(std::string("weapon/") + look.name, look.build);
    return K::Part(look.name, parent, mesh, Vec3(0.0f));
}

GameObject* BuildWeapon(const WeaponLook& look) {
    GameObject* go = GameObject::Create(look.name);
    go->AddComponent<Assets::Nimbrel::Scripts::Application::Entities::Weapon::Weapon>();
    WeaponModel(look, go->transform());
    return go;
}

/// A flat ring of sparks in the weapon's colours thrown out around the hero at the swing.
GameObject* BuildWeaponEffect(const WeaponLook& look) {
    GameObject* go = GameObject::Create(std::string(look.name) + " Effect");
    go->SetLayer(LayerMask::TransparentFX);
    go->transform()->SetLocalPosition(Vec3(0.0f, 1.0f, 0.0f));
    auto* ps = go->AddComponent<PS>();
    // The effect waits to be played. With no looping and no stop action, the object remains after
    // the burst and can be played again.
    ps->main.playOnAwake = false;
    ps->main.looping = false;
    ps->main.duration = 0.3f;
    // Sparks already thrown stay in the world instead of following the hero as he moves.
    ps->main.simulationSpace = PS::SimulationSpace::World;
    ps->main.stopAction = PS::StopAction::None;
    ps->emission.rateOverTime = 0.0f;
    ps->emission.bursts = {{0.0f, 36, 1, 0.01f}};
    // Equal to the burst's count of 36, so a larger burst needs a larger cap too.
    ps->main.maxParticles = 36;
    ps->main.startLifetime = PS::Range(0.25f, 0.4f);
    ps->main.startSpeed = PS::Range(5.0f, 8.0f);
    ps->main.startSize = PS::Range(0.15f, 0.3f);
    ps->main.startColor = PS::ColorRange(look.blade, look.trim);
    // Without drag, the fastest and longest-lived spark would fly 8 * 0.4 = 3.2 units.
    ps->main.drag = 3.0f;
    ps->shape.shapeType = PS::ShapeType::Circle;
    ps->shape.radius = 0.6f;
    // Turns the emitting circle from upright to flat, so the sparks leave along the ground.
    ps->shape.rotation = Vec3(90.0f, 0.0f, 0.0f);
    ps->colorOverLifetime.enabled = true;
    ps->colorOverLifetime.color = Gradient(Color(1.0f), Color(1.0f, 1.0f, 1.0f, 0.0f));
    go->AddComponent<WeaponEffect>()->particles = ps;
    return go;
}

} // namespace

// Everything is parented to the hero's root, so zones and pictures move and turn with him, and all
// offsets below are in his space.
void AddWeaponHolder(Character* hero) {
    Transform* root = hero->transform();
    auto* holder = hero->gameObject()->AddComponent<CharacterWeapon>();
    holder->character = hero;

    GameObject* sword = Zone("Sword Attack Zone", root);
    auto* box = sword->AddComponent<BoxCollider>();
    box->SetIsTrigger(true);
    box->SetSize(Vec3(kSwordWidth, kZoneHeight, kSwordReach));
    // The box covers x from -1.5 to 1.5, y from 0 to 2 and z from 0 to 2.6, with its back face at
    // the hero's origin.
    box->SetCenter(Vec3(0.0f, kZoneHeight * 0.5f, kSwordReach * 0.5f));
    holder->swordAttackZone = sword;

    GameObject* scythe = Zone("Scythe Attack Zone", root);
    auto* ring = scythe->AddComponent<SphereCollider>();
    ring->SetIsTrigger(true);
    ring->SetRadius(kScytheRadius);
    ring->SetCenter(Vec3(0.0f, kZoneHeight * 0.5f, 0.0f));
    holder->scytheAttackZone = scythe;

    const Color tint(1.0f, 0.9f, 0.55f, 0.8f);
    // The sword's indicator covers its box, pushed forward so its back edge is at the feet.
    holder->swordAttackUI = Indicator("Sword Attack UI", root, Vec3(0.0f, kIndicatorLift, 0.0f), ArcTexture(),
                                      Vec2(kSwordReach, kSwordWidth), tint)
                                ->transform()
                                ->parent();
    // The offset is on the child, so the parent's scale shrinks it too: at scale 0.5 the picture
    // is 1.3 deep and centred at 0.65, and its back edge stays at the feet while it grows.
    holder->swordAttackUI->Find("Face")->SetLocalPosition(Vec3(0.0f, 0.0f, kSwordReach * 0.5f));
    holder->scytheAttackUI = Indicator("Scythe Attack UI", root, Vec3(0.0f, kIndicatorLift, 0.0f), RingTexture(),
                                       Vec2(kScytheRadius * 2.0f), tint)
                                 ->transform()
                                 ->parent();
}

void RegisterWeaponPrefabs() {
    for (const WeaponLook& look : Looks()) {
        // `look` refers to the static table's entry, not to a loop copy, so the capture stays
        // valid when the builder runs after this loop.
        Prefab::Register(std::string(kWeapons) + look.name, [&look] { return BuildWeapon(look); }, look.name);
        Prefab::Register(std::string(kWeapons) + look.name + " Effect", [&look] { return BuildWeaponEffect(look); },
                         std::string(look.name) + " Effect");
    }
}

void RenderWeaponIcons() {
    IconStyle style;
    style.size = 192;
    style.viewDirection = Vec3(0.0f, -0.2f, 1.0f);
    // Bare hands: a fist.
    IconCache::GetLater("weapon:None", [] {
        // The carousel's empty slot asks for this icon by the key "weapon:None".
        auto mesh = K::Mesh("weapon/fist", [](MeshBuilder& b) {
            b.SetColor(Palette::skin);
            b.AddRoundedBox(Vec3(0.6f, 0.5f, 0.45f), 0.14f, 2);
            K::Placed(b, Vec3(-0.34f, -0.05f, 0.1f))->AddRoundedBox(Vec3(0.16f, 0.3f, 0.2f), 0.06f, 1);
        });
        return K::Part("Fist", nullptr, mesh, Vec3(0.0f));
    }, style);

    for (const WeaponLook& look : Looks())
        IconCache::GetLater(std::string("weapon:") + look.name, [&look] { return WeaponModel(look, nullptr); }, style);
    using Nimbrel::Scripts::Application::BoosterType;
    using Nimbrel::Scripts::Application::BoosterTypeName;
    struct BoosterLook {
        BoosterType type;
        std::function<GameObject*()> build;
    };
    // Turns a mesh recipe into an object builder. Key and recipe are captured by value, since the
    // parameters are gone once this returns.
    auto shape = [](const char* key, std::function<void(MeshBuilder&)> f) {
        return [key, f] { return K::Part(key, nullptr, K::Mesh(std::string("booster/") + key, f), Vec3(0.0f)); };
    };
    const BoosterLook boosters[] = {
        {BoosterType::SuperSpeed, shape("speed",
                                        [](MeshBuilder& b) {
                                            b.SetColor(Palette::pastelLemon);
                                            for (int i = 0; i < 2; ++i) {
                                                // Two three-sided cones tipped to point along +z;
                                                // they are 0.35 apart and 0.5 long, so they overlap
                                                // into a double arrow.
                                                K::Placed(b, Vec3(0.0f, 0.0f, 0.35f * i), Quaternion::Euler(90.0f, 0.0f, 0.0f))->AddCone(0.35f, 0.5f, 3);
                                            }
                                        })},
        {BoosterType::SuperShield, shape("shield",
                                         [](MeshBuilder& b) {
                                             b.SetColor(Palette::pastelBlue);
                                             b.AddIcosphere(0.5f, 1);
                                         })},
        {BoosterType::SuperAttack, shape("giant",
                                         [](MeshBuilder& b) {
                                             b.SetColor(Palette::gold);
                                             b.AddRoundedBox(Vec3(0.7f, 0.5f, 0.5f), 0.1f, 1);
                                             b.SetColor(Palette::goldDark);
                                             K::Placed(b, Vec3(0.0f, 0.35f, 0.0f))->AddCone(0.2f, 0.3f, 6);
                                         })},
        {BoosterType::SuperMagnet, shape("magnet",
                                         [](MeshBuilder& b) {
                                             b.SetColor(Palette::enemyRed);
                                             b.AddTorus(0.4f, 0.12f, 12, 6);
                                         })},
        {BoosterType::SuperCoin, [] { return Props::Coin(nullptr); }},
        {BoosterType::SuperValue, [] { return Props::Food(nullptr); }},
    };
    // The icon's key comes from the type's name, not from the mesh key: "giant" names only the
    // mesh of SuperAttack.
    for (const BoosterLook& b : boosters)
        IconCache::GetLater(std::string("booster:") + BoosterTypeName(b.type), b.build, style);
}

} // namespace content
