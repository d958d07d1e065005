/*
 * Turns a HumanoidLook, a plain record of colours, styles and flags, into a tree of game objects
 * with one mesh per body part. Build makes the bones from the hips up to the head, then down each
 * arm and leg, and Armour hangs optional pieces on the finished bones. The mesh helpers each pair
 * a builder lambda with a string key made from the look's colours and style that the lambda reads,
 * so the two must change together. The remaining functions supply ready-made looks: presets
 * returned by value, and a fixed wardrobe that can be searched by name.
 */
#include "content/models/HumanoidRig.h"

#include "content/models/HumanoidAnimations.h"
#include "content/models/ModelKit.h"
#include "content/models/Palette.h"
#include "engine/anim/Animator.h"
#include "engine/core/Quaternion.h"

namespace content {

using namespace engine;
using K = ModelKit;

namespace {

// Joins the part name, the colours in the order given and the style number: a belly gives
// "hum/belly/", the shirt's hex and "/0". Sizes and positions are not in it, so one part name must
// stand for one shape, and whatever else a builder varies by has to go in as a colour or the
// style.
std::string Key(const char* part, std::initializer_list<Color> colors, int style = 0) {
    std::string k = std::string("hum/") + part;
    for (const Color& c : colors) k += "/" + K::Hex(c);
    return k + "/" + std::to_string(style);
}

void Eyes(MeshBuilder& b) {
    // Dark eyes with a spark of light, and a touch of blush: what makes the toy feel alive. The
    // coarsest level keeps the eyes alone: the spark and the blush are then two pixels or less, and
    // their 48 triangles would be a quarter of a crowded head (and of its shadow).
    for (float side : {-1.0f, 1.0f}) {
        b.SetColor(Palette::eye);
        // The eye spans z 0.26 to 0.31 while the face in HeadMesh ends at 0.29, so 0.02 of it
        // shows in front of the skin. If the head's depth changes, the three depths in this loop
        // have to follow.
        K::Placed(b, Vec3(side * 0.135f, 0.30f, 0.285f))->AddRoundedBox(Vec3(0.10f, 0.15f, 0.05f), 0.02f, 1);
        if (b.detail() < 0.5f) continue;
        b.SetColor(Palette::eyeShine);
        // The 0.02 shift is not multiplied by `side`, so both sparks sit towards +x, as if lit by
        // one lamp, instead of mirroring each other.
        K::Placed(b, Vec3(side * 0.135f + 0.02f, 0.345f, 0.31f))->AddBox(Vec3(0.035f, 0.045f, 0.02f));
        b.SetColor(Palette::blush);
        K::Placed(b, Vec3(side * 0.22f, 0.215f, 0.292f))->AddBox(Vec3(0.09f, 0.04f, 0.02f));
    }
}

// Adds to the head mesh under construction, in its space, where the skull spans y 0 to 0.58. Bald
// leaves before adding geometry, having changed nothing but the builder's current colour.
void Hair(MeshBuilder& b, HairStyle style, const Color& c) {
    b.SetColor(c);
    switch (style) {
    case HairStyle::Bald: return;
    case HairStyle::Short:
    case HairStyle::Long:
        K::Placed(b, Vec3(0, 0.56f, -0.02f))->AddRoundedBox(Vec3(0.70f, 0.16f, 0.64f), 0.07f, 1);
        // Both lengths end at y 0.58 at the top and differ only downwards: Short is 0.42 - 0.16 =
        // 0.26 at its lower edge, Long is 0.30 - 0.28 = 0.02, level with the neck. Changing a
        // height means moving its centre by half as much.
        K::Placed(b, Vec3(0, style == HairStyle::Long ? 0.30f : 0.42f, -0.26f))
            ->AddRoundedBox(Vec3(0.70f, style == HairStyle::Long ? 0.56f : 0.32f, 0.14f), 0.05f, 1);
        K::Placed(b, Vec3(0.12f, 0.52f, 0.28f), Quaternion::Euler(0, 0, -12))
            ->AddRoundedBox(Vec3(0.36f, 0.10f, 0.08f), 0.03f, 1);
        return;
    case HairStyle::Spiky:
        K::Placed(b, Vec3(0, 0.55f, -0.02f))->AddRoundedBox(Vec3(0.68f, 0.12f, 0.62f), 0.05f, 1);
        for (int i = 0; i < 5; ++i) {
            float x = -0.24f + 0.12f * i;
            // The five spikes stand at x -0.24 to 0.24, stepping forward and back by turns. The
            // roll of -x * 60 gives 14.4 degrees at the left end, 0 in the middle and -14.4 at the
            // right, so they fan outwards.
            K::Placed(b, Vec3(x, 0.66f, -0.05f + (i % 2) * 0.1f), Quaternion::Euler(-15, 0, -x * 60))
                ->AddCone(0.09f, 0.22f, 5);
        }
        return;
    }
}

// The skull is 0.58 tall and centred at 0.29, which puts the origin at the neck, where the head
// bone turns. The hair colour is in the key even for Bald, so bald looks that differ only in hair
// colour still get separate keys.
std::shared_ptr<Mesh> HeadMesh(const HumanoidLook& l) {
    return K::Mesh(Key("head", {l.skin, l.hair}, static_cast<int>(l.hairStyle)), [&](MeshBuilder& b) {
        b.SetColor(l.skin);
        K::Placed(b, Vec3(0, 0.29f, 0))->AddRoundedBox(Vec3(0.64f, 0.58f, 0.58f), 0.16f, 2);
        for (float side : {-1.0f, 1.0f}) {
            K::Placed(b, Vec3(side * 0.33f, 0.27f, 0.0f))->AddIcosphere(0.07f, 0);
        }
        // The neck is a darker shade worked out from the skin, so the key needs no further colour:
        // the default skin (1.00, 0.82, 0.66) becomes about (0.90, 0.70, 0.54).
        b.SetColor(l.skin * Color(0.9f, 0.85f, 0.82f, 1));
        K::Placed(b, Vec3(0, -0.01f, 0))->AddCylinder(0.12f, 0.08f, 8);
        Eyes(b);
        Hair(b, l.hairStyle, l.hair);
    });
}

// Build places the hat 0.56 above the head bone, just under the top of the skull at 0.58, so
// negative heights here reach down over the head. None would give a mesh without geometry; Build
// skips the hat instead of asking for it.
std::shared_ptr<Mesh> HatMesh(HatStyle hat, const Color& c) {
    return K::Mesh(Key("hat", {c}, static_cast<int>(hat)), [&](MeshBuilder& b) {
        b.SetColor(c);
        switch (hat) {
        case HatStyle::None: break;
        case HatStyle::Cap:
            K::Placed(b, Vec3(0, 0.02f, 0))
                ->AddLathe({{0, 0}, {0.36f, 0}, {0.34f, 0.12f}, {0.24f, 0.22f}, {0, 0.25f}}, 10);
            K::Placed(b, Vec3(0, 0.03f, 0.34f))->AddRoundedBox(Vec3(0.46f, 0.04f, 0.26f), 0.02f, 1);
            break;
        case HatStyle::Crown:
            // Replaces the colour set above: a crown is gold whatever `c` is, although `c` still
            // counts in the key.
            b.SetColor(Palette::gold);
            b.AddFrustum(0.30f, 0.33f, 0.14f, 10);
            for (int i = 0; i < 5; ++i) {
                // Five points, 72 degrees apart. With sine on x and cosine on z, the first one
                // lands at the front (+z), above the red jewel.
                float a = 6.2831853f * i / 5;
                K::Placed(b, Vec3(std::sin(a) * 0.29f, 0.14f, std::cos(a) * 0.29f))->AddCone(0.07f, 0.16f, 4);
            }
            b.SetColor(Palette::enemyRed);
            K::Placed(b, Vec3(0, 0.0f, 0.31f))->AddIcosphere(0.05f, 0);
            break;
        case HatStyle::Helmet:
            b.AddLathe({{0, -0.02f}, {0.38f, -0.02f}, {0.37f, 0.12f}, {0.28f, 0.26f}, {0.0f, 0.32f}}, 12);
            b.SetColor(c * Color(0.8f, 0.8f, 0.85f, 1));
            K::Placed(b, Vec3(0, 0.33f, 0))->AddBox(Vec3(0.06f, 0.10f, 0.46f));
            break;
        case HatStyle::Wizard:
            b.AddTorus(0.36f, 0.05f, 14, 4);
            K::Placed(b, Vec3(0, 0.32f, -0.03f), Quaternion::Euler(-10, 0, 0))->AddCone(0.28f, 0.64f, 10);
            b.SetColor(Palette::bombYellow);
            K::Placed(b, Vec3(0, 0.12f, 0.27f))->AddIcosphere(0.05f, 0);
            break;
        case HatStyle::Bandana:
            K::Placed(b, Vec3(0, -0.06f, 0))->AddFrustum(0.345f, 0.34f, 0.12f, 10);
            K::Placed(b, Vec3(0, -0.08f, -0.36f), Quaternion::Euler(30, 0, 0))
                ->AddBox(Vec3(0.08f, 0.22f, 0.04f));
            break;
        case HatStyle::Horns:
            b.SetColor(c * Color(0.8f, 0.8f, 0.85f, 1));
            b.AddLathe({{0, -0.02f}, {0.36f, -0.02f}, {0.30f, 0.16f}, {0.0f, 0.24f}}, 10);
            b.SetColor(Palette::cream);
            for (float side : {-1.0f, 1.0f}) {
                K::Placed(b, Vec3(side * 0.34f, 0.12f, 0), Quaternion::Euler(0, 0, side * -55))
                    ->AddCone(0.08f, 0.34f, 6);
            }
            break;
        case HatStyle::TopHat:
            b.AddCylinder(0.42f, 0.04f, 12);
            K::Placed(b, Vec3(0, 0.22f, 0))->AddCylinder(0.27f, 0.42f, 12);
            b.SetColor(Palette::enemyRed);
            // The band's radius is 0.005 larger than the hat's 0.27, which keeps its side from
            // coinciding with the hat's and flickering.
            K::Placed(b, Vec3(0, 0.07f, 0))->AddCylinder(0.275f, 0.07f, 12);
            break;
        case HatStyle::Beanie:
            b.AddLathe({{0, -0.04f}, {0.36f, -0.04f}, {0.35f, 0.12f}, {0.22f, 0.26f}, {0, 0.29f}}, 10);
            b.SetColor(Palette::white);
            K::Placed(b, Vec3(0, 0.3f, 0))->AddIcosphere(0.09f, 1);
            break;
        }
    });
}

// `centre` is measured from the bone, so it decides where the box sits around its pivot: the
// chest, 0.38 tall and centred at 0.19, starts exactly at its joint. The key holds just `part` and
// `c`; calls with other dimensions need another part name.
std::shared_ptr<Mesh> Block(const char* part, const Color& c, const Vec3& size, const Vec3& centre, float radius) {
    return K::Mesh(Key(part, {c}), [&](MeshBuilder& b) {
        b.SetColor(c);
        K::Placed(b, centre)->AddRoundedBox(size, radius, 2);
    });
}

// A negative `centreY` hangs the capsule below its joint, so turning the bone swings the limb from
// its upper end. Left and right share a part name because their shapes are identical.
std::shared_ptr<Mesh> Limb(const char* part, const Color& c, float radius, float length, float centreY) {
    return K::Mesh(Key(part, {c}), [&](MeshBuilder& b) {
        b.SetColor(c);
        K::Placed(b, Vec3(0, centreY, 0))->AddCapsule(radius, length, 8, 2);
    });
}

// Needs the bones to exist already, and makes each piece a child of one of them so that it follows
// that bone's motion. The pieces are slightly bigger than what they cover, or they would vanish
// inside it: a bracer has radius 0.105 around a forearm of 0.085, a greave 0.125 around a shin of
// 0.11.
void Armour(const HumanoidLook& l, Transform* chest, Transform* upperArm[2], Transform* lowerArm[2],
            Transform* lowerLeg[2]) {
    if (l.chestPlate)
        K::Part("ChestPlate", chest, Block("chestplate", l.armour, Vec3(0.64f, 0.30f, 0.44f), Vec3(0), 0.08f),
                Vec3(0, 0.22f, 0));
    // A piece in the armour colour on a bone of each side, `y` below or above the bone.
    auto piece = [&](const char* name, const char* key, Transform* bone, float y, auto add) {
        // The key carries the armour colour alone, so a `key` must belong to one `add` shape. The
        // bone's side is left out, as both sides use the same mesh.
        K::Part(name, bone, K::Mesh(Key(key, {l.armour}), [&](MeshBuilder& b) {
                    b.SetColor(l.armour);
                    add(b);
                }),
                Vec3(0, y, 0));
    };
    for (int s = 0; s < 2; ++s) {
        if (l.shoulderPads)
            piece("ShoulderPad", "pad", upperArm[s], 0.0f, [](MeshBuilder& b) {
                b.AddLathe({{0, -0.02f}, {0.16f, -0.02f}, {0.13f, 0.08f}, {0, 0.12f}}, 8);
            });
        if (l.bracers)
            piece("Bracer", "bracer", lowerArm[s], -0.15f, [](MeshBuilder& b) { b.AddCylinder(0.105f, 0.12f, 8); });
        if (l.greaves)
            piece("Greave", "greave", lowerLeg[s], -0.12f, [](MeshBuilder& b) { b.AddCylinder(0.125f, 0.16f, 8); });
    }
}

} // namespace

// Positions below are local to the parent bone and in unscaled units; the look's scale sits on the
// root alone, so a size of 1.5 enlarges the whole tree without touching any offset.
GameObject* HumanoidRig::Build(const HumanoidLook& l, Transform* parent) {
    GameObject* root = GameObject::Create(l.name, parent);
    root->transform()->SetLocalScale(Vec3(l.scale));
    Transform* r = root->transform();
    // Lives until the function returns, so every part below, those from Armour included, is made
    // while it is in force. It gets the height at scale 1, not multiplied by the look's scale.
    K::LodScope lod(kHeight);

    Transform* hips = K::Part("Hips", r, K::Mesh(Key("pelvis", {l.pants, l.belt}), [&](MeshBuilder& b) {
                                  b.SetColor(l.pants);
                                  b.AddRoundedBox(Vec3(0.50f, 0.22f, 0.34f), 0.08f, 2);
                                  b.SetColor(l.belt);
                                  K::Placed(b, Vec3(0, 0.09f, 0))
                                      ->AddRoundedBox(Vec3(0.53f, 0.06f, 0.37f), 0.02f, 1);
                              }),
                              Vec3(0, 0.62f, 0))
                          ->transform();
    Transform* spine =
        K::Part("Spine", hips, Block("belly", l.shirt, Vec3(0.48f, 0.26f, 0.32f), Vec3(0, 0.12f, 0), 0.09f),
                Vec3(0, 0.10f, 0))
            ->transform();
    Transform* chest =
        K::Part("Chest", spine, Block("chest", l.shirt, Vec3(0.60f, 0.38f, 0.38f), Vec3(0, 0.19f, 0), 0.12f),
                Vec3(0, 0.24f, 0))
            ->transform();
    // The joints add up to 0.62 + 0.10 + 0.24 + 0.38 = 1.34 for the head bone. The skull then
    // reaches 1.92 and short hair 1.98, which is what kHeight rounds to 2; changing a joint offset
    // moves everything above it.
    Transform* head = K::Part("Head", chest, HeadMesh(l), Vec3(0, 0.38f, 0))->transform();
    if (l.hat != HatStyle::None) K::Part("Hat", head, HatMesh(l.hat, l.hatColor), Vec3(0, 0.56f, 0));
    // The cape is 0.78 tall and centred 0.38 below its pivot, so the pivot lies at its upper edge
    // and the cape turns from the shoulders.
    if (l.cape)
        K::Part("Cape", chest, Block("cape", l.capeColor, Vec3(0.54f, 0.78f, 0.05f), Vec3(0, -0.38f, 0), 0.02f),
                Vec3(0, 0.34f, -0.21f), Vec3(-8, 0, 0));

    Transform* upperArm[2];
    Transform* lowerArm[2];
    Transform* upperLeg[2];
    Transform* lowerLeg[2];
    Transform* hands[2];
    const char* side[2] = {"Left", "Right"};
    for (int s = 0; s < 2; ++s) {
        // Index 0 is the left side at negative x and index 1 the right. The same sign mirrors the
        // offsets and the arm's 8 degree roll.
        const float x = s == 0 ? -1.0f : 1.0f;
        const std::string n = side[s];
        // Arms rest slightly away from the body.
        upperArm[s] = K::Part(n + "UpperArm", chest, Limb("uarm", l.shirt, 0.095f, 0.34f, -0.12f),
                              Vec3(x * 0.36f, 0.30f, 0), Vec3(0, 0, x * 8.0f))
                          ->transform();
        lowerArm[s] = K::Part(n + "LowerArm", upperArm[s], Limb("larm", l.skin, 0.085f, 0.30f, -0.11f),
                              Vec3(0, -0.26f, 0))
                          ->transform();
        hands[s] = K::Part(n + "Hand", lowerArm[s], K::Mesh(Key("hand", {l.skin}), [&](MeshBuilder& b) {
                               b.SetColor(l.skin);
                               b.AddIcosphere(0.11f, 1);
                           }),
                           Vec3(0, -0.25f, 0))
                       ->transform();
        upperLeg[s] = K::Part(n + "UpperLeg", hips, Limb("uleg", l.pants, 0.12f, 0.34f, -0.12f),
                              Vec3(x * 0.13f, -0.06f, 0))
                          ->transform();
        lowerLeg[s] =
            K::Part(n + "LowerLeg", upperLeg[s], Limb("lleg", l.pants, 0.11f, 0.28f, -0.10f), Vec3(0, -0.27f, 0))
                ->transform();
        // The leg's offsets bring the ankle to 0.62 - 0.06 - 0.27 - 0.25 = 0.04. The shoe's centre
        // is 0.03 higher and its half height 0.07, so the sole is at exactly y = 0. A change to
        // any leg offset must be balanced by the hips or the figure floats or sinks.
        K::Part(n + "Foot", lowerLeg[s], Block("foot", l.shoes, Vec3(0.21f, 0.14f, 0.31f), Vec3(0, 0.03f, 0.05f), 0.05f),
                Vec3(0, -0.25f, 0));
    }
    Armour(l, chest, upperArm, lowerArm, lowerLeg);
    // The 90 degree pitch turns the node's own up axis to the hand's forward, so something
    // modelled upright points ahead when attached here.
    K::Node("WeaponRoot", hands[1], Vec3(0, -0.04f, 0.04f), Vec3(90, 0, 0));
    // Hangs on the root and not on the head, so nodding or tilting the head does not swing it.
    K::Node("FoodRoot", r, Vec3(0, 2.35f, 0.1f));

    // Comes last, when the whole bone tree is in place. All humanoids are given the same
    // controller object.
    root->AddComponent<Animator>()->SetController(HumanoidAnimations::Controller());
    return root;
}

HumanoidLook HumanoidRig::Hero() { return HumanoidLook(); }

// Designated initializers have to follow the order in which HumanoidLook declares its members;
// members not named keep their defaults, here the skin and shoes for example.
HumanoidLook HumanoidRig::Enemy() {
    return {.name = "Enemy",
            .hair = Palette::hairDark,
            .shirt = Palette::enemyRed,
            .pants = Palette::enemyOrange * Color(0.8f, 0.7f, 0.7f, 1),
            .belt = Palette::charcoal,
            .hairStyle = HairStyle::Spiky};
}

// The charcoal armour colour reaches just the shoulder pads, the one armour flag set here. The
// horned cap comes out darker than `hatColor`, as HatMesh tints it.
HumanoidLook HumanoidRig::Boss() {
    return {.name = "Boss",
            .shirt = Palette::bossPurple,
            .pants = Palette::bossPurple * Color(0.6f, 0.6f, 0.7f, 1),
            .belt = Palette::gold,
            .hairStyle = HairStyle::Bald,
            .hat = HatStyle::Horns,
            .hatColor = Palette::charcoal,
            .shoulderPads = true,
            .armour = Palette::charcoal,
            .scale = 1.5f};
}

HumanoidLook HumanoidRig::Bomber() {
    return {.name = "Bomber",
            .shirt = Palette::bombBlack,
            .pants = Palette::bombBlack,
            .belt = Palette::bombYellow,
            .hat = HatStyle::Beanie,
            .hatColor = Palette::bombYellow};
}

// The look's name is "Shield", not the function's name, and Build gives that name to the root
// object.
HumanoidLook HumanoidRig::ShieldBearer() {
    return {.name = "Shield",
            .shirt = Palette::shieldSteel,
            .pants = Palette::stoneDark,
            .belt = Palette::woodDark,
            .hat = HatStyle::Helmet,
            .hatColor = Palette::shieldSteel,
            .chestPlate = true,
            .greaves = true,
            .armour = Palette::shieldSteel};
}

HumanoidLook HumanoidRig::Mage() {
    return {.name = "Mage",
            .hair = Palette::white,
            .shirt = Palette::mageViolet,
            .pants = Palette::mageViolet * Color(0.6f, 0.6f, 0.7f, 1),
            .belt = Palette::gold,
            .hat = HatStyle::Wizard,
            .hatColor = Palette::mageViolet * Color(0.8f, 0.8f, 0.9f, 1),
            .cape = true,
            .capeColor = Palette::bossPurple};
}

// The list is built on the first call and kept for the rest of the run, so references and pointers
// into it stay valid.
const std::vector<HumanoidLook>& HumanoidRig::Outfits() {
    static const std::vector<HumanoidLook> outfits = [] {
        using namespace Palette;
        using H = HatStyle;
        // Starts from a copy of the mage, so the white hair, gold belt, violet trousers, hat style
        // and cape flag carry over, and later changes to Mage show up here too.
        HumanoidLook wizard = Mage();
        wizard.name = "Wizard";
        wizard.shirt = heroBlue;
        wizard.capeColor = heroBlueDark;
        wizard.hatColor = heroBlueDark;
        return std::vector<HumanoidLook>{
            Hero(),
            {.name = "Knight", .shirt = heroBlue, .hat = H::Helmet, .hatColor = shieldSteel, .cape = true,
             .capeColor = heroBlueDark, .shoulderPads = true, .chestPlate = true, .bracers = true, .greaves = true},
            {.name = "Ninja", .hair = hairDark, .shirt = charcoal, .pants = charcoal, .belt = heroBlue,
             .hairStyle = HairStyle::Spiky, .hat = H::Bandana, .hatColor = heroBlue},
            wizard,
            {.name = "King", .hair = hairBlond, .shirt = heroBlue, .belt = gold, .hat = H::Crown, .cape = true,
             .capeColor = enemyRed},
            {.name = "Pirate", .shirt = white, .pants = heroBlueDark, .belt = woodDark, .hairStyle = HairStyle::Long,
             .hat = H::Bandana, .hatColor = enemyRed},
            {.name = "Viking", .hair = hairBlond, .shirt = heroBlue, .pants = woodDark, .hairStyle = HairStyle::Long,
             .hat = H::Horns, .hatColor = metal, .cape = true, .capeColor = wood, .bracers = true, .armour = woodDark},
            {.name = "Gentleman", .shirt = heroBlueDark, .pants = charcoal, .hat = H::TopHat, .hatColor = charcoal},
            {.name = "Sporty", .shirt = heroBlue, .pants = white, .shoes = white, .hat = H::Cap,
             .hatColor = heroBlueDark},
            {.name = "Gladiator", .skin = skinTan, .hair = hairDark, .shirt = enemyRed, .pants = woodDark,
             .belt = gold, .hat = H::Helmet, .hatColor = gold, .cape = true, .capeColor = enemyRed,
             .chestPlate = true, .bracers = true, .greaves = true, .armour = goldDark},
            {.name = "Lumberjack", .hair = hairBrown, .shirt = enemyRed, .pants = heroBlueDark, .shoes = woodDark,
             .belt = woodDark, .hat = H::Beanie, .hatColor = charcoal},
            {.name = "Samurai", .hair = hairDark, .shirt = bossPurple, .pants = charcoal, .belt = white,
             .hairStyle = HairStyle::Long, .hat = H::Bandana, .hatColor = white, .shoulderPads = true,
             .armour = charcoal},
        };
    }();
    return outfits;
}

// Matches the exact, case-sensitive name and returns the first hit, so names in the list should be
// unique. Presets outside the list, such as "Boss" or "Mage", give null, which the caller has to
// handle.
const HumanoidLook* HumanoidRig::FindOutfit(const std::string& name) {
    for (const auto& o : Outfits())
        if (o.name == name) return &o;
    return nullptr;
}

} // namespace content
