/*
 * Builds the animal collection's objects from procedural meshes: the species models, the heart
 * effect, the breakable cage, the pet and the merge stage, and registers a builder for each under
 * its load path. The builders store the nodes and effects they create in the fields of Jail, Pet
 * and MergeLab, so a child that is moved or replaced here must stay wired to its field. One
 * species list, read from the animal data folder, drives both the model prefabs and the icons. The
 * hearts are registered ahead of the cage, whose builder looks them up.
 */
#include "content/game/CollectionPrefabs.h"

#include "content/game/ArenaPrefabs.h"
#include "content/game/PetScreenPrefabs.h"
#include "content/models/AnimalRig.h"
#include "content/models/ModelIcons.h"
#include "content/models/ModelKit.h"
#include "content/models/Palette.h"
#include "content/models/Props.h"

#include "collection/AnimalData.h"
#include "collection/Jail.h"
#include "collection/MergeLab.h"
#include "collection/PetScreen.h"
#include "collection/Pet.h"
#include "collection/PetModel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tweening.h"

using namespace engine;

namespace content {

namespace {
using K = ModelKit;
using PS = ParticleSystem;

constexpr const char* kAnimals = "Prefabs/Animals/";
constexpr const char* kHearts = "Prefabs/Effects/Hearts";
constexpr const char* kPet = "Prefabs/Pet";
/// The cage's box: 2 across, 2.45 tall with the roof.
constexpr Vec3 kCageBox{2.0f, 2.45f, 2.0f};
/// The caged animal stands a little smaller than free, so the bars read around it.
constexpr float kCagedScale = 0.85f;

// Keeps what follows the last slash, so "a/b/Fox" gives "Fox". A path without a slash is kept
// whole, since npos + 1 wraps to 0.
std::vector<std::string> SpeciesNames() {
    std::vector<std::string> out;
    for (const std::string& path : Resources::List(AnimalData::kFolder)) out.push_back(path.substr(path.find_last_of('/') + 1));
    return out;
}

// A species without a look still yields an object with a PetModel, so callers get an empty model
// and a logged error instead of null.
GameObject* BuildAnimal(const std::string& name) {
    GameObject* go = AnimalRig::Build(name);
    if (!go) {
        go = GameObject::Create(name);
        Log::Error("Prefabs/Animals: no look for \"{}\"; an empty model", name);
    }
    go->AddComponent<PetModel>();
    return go;
}

/// A heart of two lobes and a point, 0.4 across, facing +z.
std::shared_ptr<Mesh> HeartMesh() {
    return K::Mesh("fx/heart", [](MeshBuilder& b) {
        b.SetColor(Color(1.0f, 0.33f, 0.5f, 1));
        for (float x : {-0.1f, 0.1f}) {
            ModelKit::Placed(b, Vec3(x, 0.08f, 0))->AddSphere(0.12f, 10, 6);
        }
        // A 0.2 square turned 45 degrees stands on its corner. Half its diagonal is about 0.14, so
        // the point reaches down to about y = -0.18 before rounding.
        ModelKit::Placed(b, Vec3(0, -0.04f, 0), Quaternion::Euler(0, 0, 45))->AddRoundedBox(Vec3(0.2f, 0.2f, 0.16f), 0.04f, 1);
    });
}

/// Three hearts rise, sway and shrink over the freed animal; a pink sparkle with them. Gone after 2 s.
GameObject* BuildHearts() {
    GameObject* root = GameObject::Create("Hearts");
    const Vec3 at[] = {{0, 0, 0}, {-0.45f, -0.25f, 0.1f}, {0.45f, -0.2f, -0.1f}};
    for (int i = 0; i < 3; ++i) {
        GameObject* h = K::Part("Heart", root->transform(), HeartMesh(), at[i]);
        Transform* t = h->transform();
        // Starts at zero so that a heart stays unseen during its delay instead of popping in at
        // full size.
        t->SetLocalScale(Vec3(0.0f));
        // The hearts start at 0, 0.12 and 0.24 s and grow to 1.2, 1.0 and 0.8. Growing ends 0.3 s
        // after the delay and shrinking begins 1.5 s after it, so the two scale tweens never
        // overlap.
        const float delay = 0.12f * static_cast<float>(i);
        DOScale(t, 1.2f - 0.2f * static_cast<float>(i), 0.3f).SetDelay(delay).SetEase(Ease::OutBack).SetTarget(t);
        DOLocalMoveY(t, at[i].y + 1.3f, 1.6f).SetDelay(delay).SetEase(Ease::OutQuad).SetTarget(t);
        DOScale(t, 0.0f, 0.35f).SetDelay(1.5f + delay).SetTarget(t);
    }
    PS* sparkle = BuildBurst("Sparkle", root->transform(), 16, {0.5f, 0.9f}, {1.0f, 2.2f}, {0.08f, 0.16f},
                        {Palette::pastelPink, Palette::white});
    // No field keeps this effect, so it has to start by itself. The negative gravity lets the
    // sparkles drift up with the hearts.
    sparkle->main.playOnAwake = true;
    sparkle->main.gravityModifier = -0.2f;
    // The last heart is gone at 0.24 + 1.5 + 0.35 = 2.09 s; a longer tween or delay needs a later
    // destroy.
    Object::Destroy(root, 2.2f);
    return root;
}

/// A bar panel of the broken cage, lying where it fell.
std::shared_ptr<Mesh> BarsMesh() {
    return K::Mesh("prop/cage-bars", [](MeshBuilder& b) {
        b.SetColor(Palette::metal);
        // Five bars from x = -0.8 to 0.8, standing on y = 0. The origin is at the panel's foot, so
        // a tilt lays it over from its bottom edge.
        for (int i = 0; i < 5; ++i) {
            ModelKit::Placed(b, Vec3(-0.8f + 0.4f * static_cast<float>(i), 0.9f, 0))->AddCylinder(0.05f, 1.8f, 6);
        }
        b.SetColor(Palette::woodDark);
        for (float y : {0.05f, 1.8f}) {
            ModelKit::Placed(b, Vec3(0, y, 0))->AddRoundedBox(Vec3(1.8f, 0.1f, 0.1f), 0.03f, 1);
        }
    });
}

std::shared_ptr<Mesh> RoofMesh() {
    return K::Mesh("prop/cage-roof", [](MeshBuilder& b) {
        b.SetColor(Palette::woodDark);
        ModelKit::Placed(b, Vec3(0, 0.09f, 0))->AddRoundedBox(Vec3(2.1f, 0.18f, 2.1f), 0.05f, 1);
        b.SetColor(Palette::roofRed);
        // With four sides the cone is a pyramid. The 45 degree turn lines its edges up with the
        // slab, and radius 1.5 gives sides of about 2.12 against the slab's 2.1.
        ModelKit::Placed(b, Vec3(0, 0.4f, 0), Quaternion::Euler(0, 45, 0))->AddCone(1.5f, 0.45f, 4);
    });
}

// Makes the standing cage and its wreck together, so breaking it needs no new objects for the
// panels and roof.
GameObject* BuildJail() {
    GameObject* go = GameObject::Create("Jail");
    go->SetLayer(LayerMask::Default);
    auto* jail = go->AddComponent<Jail>();
    // No body: the hero's dash breaks it by touch; fighters are kept out by the box.
    auto* box = go->AddComponent<BoxCollider>();
    box->SetSize(kCageBox);
    // Raised by half its height, so the box stands on the ground instead of being sunk halfway
    // into it.
    box->SetCenter(Vec3(0.0f, kCageBox.y * 0.5f, 0.0f));
    Props::Cage(go->transform());
    // An empty mount just above the floor; its scale passes down to whatever model is placed under
    // it.
    Transform* animal = K::Node("Animal", go->transform(), Vec3(0.0f, 0.2f, 0.0f));
    animal->SetLocalScale(Vec3(kCagedScale));
    jail->parent = animal;

    // The broken cage: four bar panels fallen outwards, the roof tipped on the ground, the base.
    GameObject* pieces = GameObject::Create("Jail Break", go->transform());
    // The yaw carries the offset around the cage: side 0 lies towards +z, side 1 at (1.2, 0.05,
    // 0). The 72 degree tilt stands to the right of the yaw so that it acts in the panel's own
    // frame; swapped, the panels would all fall towards +z.
    for (int side = 0; side < 4; ++side) {
        const float yaw = 90.0f * static_cast<float>(side);
        const Quat r = Quaternion::Euler(0, yaw, 0);
        GameObject* bars = K::Part("Bars", pieces->transform(), BarsMesh(), r * Vec3(0, 0.05f, 1.2f));
        bars->transform()->SetLocalRotation(r * Quaternion::Euler(72.0f, 0, 0));
    }
    GameObject* roof = K::Part("Roof", pieces->transform(), RoofMesh(), Vec3(1.6f, 0.3f, -1.4f));
    roof->transform()->SetLocalRotation(Quaternion::Euler(0, 20, 105));
    // Off from the start, so the debris is not seen while the cage still stands.
    pieces->SetActive(false);
    jail->jailBreak = pieces;

    PS* dust = BuildBurst("Break Burst", go->transform(), 36, {0.4f, 0.9f}, {3.0f, 6.5f}, {0.12f, 0.3f},
                     {Palette::wood, Palette::metal});
    dust->transform()->SetLocalPosition(Vec3(0.0f, 1.0f, 0.0f));
    dust->main.gravityModifier = 0.8f;
    dust->main.drag = 1.0f;
    dust->shape.radius = 0.8f;
    // The finished burst must stay alive, because the jail keeps a pointer to it.
    dust->main.stopAction = PS::StopAction::None;
    jail->breakEffect = dust;
    jail->effectHeart = Prefab::Find(kHearts);
    return go;
}

// The pet has no mesh of its own here; the species models are separate prefabs. The hit point sits
// at half a metre's height, 0.7 ahead along +z.
GameObject* BuildPet() {
    GameObject* go = GameObject::Create("Pet");
    auto* pet = go->AddComponent<Pet>();
    pet->hitPos = K::Node("Hit Pos", go->transform(), Vec3(0.0f, 0.5f, 0.7f));
    return go;
}

/// Two pedestals and the centre with its three slots; sparks ring the centre during the show.
GameObject* BuildStage() {
    GameObject* go = GameObject::Create("Merge Lab Stage");
    auto* lab = go->AddComponent<MergeLab>();
    // The gold disc tops out at 0.42 + 0.03 = 0.45 and the bases are placed at y = -0.45, so the
    // standing surface is exactly y = 0, level with the slots. A change of height needs a matching
    // change of offset.
    auto pedestal = K::Mesh("prop/lab-pedestal", [](MeshBuilder& b) {
        b.SetColor(Palette::pastelLilac);
        ModelKit::Placed(b, Vec3(0, 0.2f, 0))->AddCylinder(0.95f, 0.4f, 16);
        b.SetColor(Palette::gold);
        ModelKit::Placed(b, Vec3(0, 0.42f, 0))->AddCylinder(0.85f, 0.06f, 16);
    });
    GameObject* b1 = K::Part("Base 1", go->transform(), pedestal, Vec3(-1.7f, -0.45f, 0));
    GameObject* b2 = K::Part("Base 2", go->transform(), pedestal, Vec3(1.7f, -0.45f, 0));
    lab->base1 = b1->transform();
    lab->base2 = b2->transform();
    Transform* center = K::Node("Center", go->transform(), Vec3(0.0f));
    lab->center = center;
    // The slots sit over the pedestals at the same x but hang from the centre, so moving or
    // turning the centre carries them along and leaves the pedestals in place.
    K::Node("Slot 1", center, Vec3(-1.7f, 0.0f, 0));
    K::Node("Slot 2", center, Vec3(1.7f, 0.0f, 0));
    Transform* result = K::Node("Result", center, Vec3(0.0f, 0.0f, 0));
    result->SetLocalScale(Vec3(1.25f));
    // Hidden at first, so the middle stays empty until there is a result to show.
    result->gameObject()->SetActive(false);
    PS* sparks = BuildBurst("Sparks", go->transform(), 40, {0.6f, 1.1f}, {1.5f, 3.5f}, {0.08f, 0.2f},
                       {Palette::pastelLemon, Palette::pastelLilac});
    // Looping with a steady rate turns the burst into a continuous stream from a circle of radius
    // 1.6.
    sparks->main.looping = true;
    sparks->emission.rateOverTime = 40.0f;
    sparks->shape.shapeType = PS::ShapeType::Circle;
    sparks->shape.radius = 1.6f;
    sparks->main.gravityModifier = -0.1f;
    sparks->transform()->SetLocalPosition(Vec3(0, 0.4f, 0));
    lab->effect.emplace_back(sparks);
    return go;
}
} // namespace

void RenderSpeciesIcons() {
    for (const std::string& name : SpeciesNames()) ModelIcons::Species(name, 256);
}

void RegisterCollectionPrefabs() {
    // The name is captured by copy, because the list it comes from is gone once the loop ends
    // while the builder lives on.
    for (const std::string& name : SpeciesNames())
        Prefab::Register(kAnimals + name, [name] { return BuildAnimal(name); }, name);
    // Keep this ahead of the jail: BuildJail fetches the hearts with Prefab::Find, which has to
    // find them registered.
    Prefab::Register(kHearts, &BuildHearts);
    Prefab::Register(Jail::kPrefabPath, &BuildJail);
    Prefab::Register(kPet, &BuildPet);
    Prefab::Register(PetScreen::kStagePath, &BuildStage);
    RegisterPetScreenPrefabs();
}

} // namespace content
