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

std::string Key(const char* part, std::initializer_list<Color> colors, int style = 0) {
    std::string k = std::string("hum/") + part;
    for (const Color& c : colors) k += "/" + K::Hex(c);
    return k + "/" + std::to_string(style);
}

void Eyes(MeshBuilder& b) {
    // Dark eyes with a spark of light, and a touch of blush: what makes the toy feel alive.
    for (float side : {-1.0f, 1.0f}) {
        b.SetColor(Palette::eye);
        b.PushTransform(Vec3(side * 0.135f, 0.30f, 0.285f));
        b.AddRoundedBox(Vec3(0.10f, 0.15f, 0.05f), 0.02f, 1);
        b.PopTransform();
        b.SetColor(Palette::eyeShine);
        b.PushTransform(Vec3(side * 0.135f + 0.02f, 0.345f, 0.31f));
        b.AddBox(Vec3(0.035f, 0.045f, 0.02f));
        b.PopTransform();
        b.SetColor(Palette::blush);
        b.PushTransform(Vec3(side * 0.22f, 0.215f, 0.292f));
        b.AddBox(Vec3(0.09f, 0.04f, 0.02f));
        b.PopTransform();
    }
}

void Hair(MeshBuilder& b, HairStyle style, const Color& c) {
    b.SetColor(c);
    switch (style) {
    case HairStyle::Bald: return;
    case HairStyle::Short:
    case HairStyle::Long:
        b.PushTransform(Vec3(0, 0.56f, -0.02f));
        b.AddRoundedBox(Vec3(0.70f, 0.16f, 0.64f), 0.07f, 1);
        b.PopTransform();
        b.PushTransform(Vec3(0, style == HairStyle::Long ? 0.30f : 0.42f, -0.26f));
        b.AddRoundedBox(Vec3(0.70f, style == HairStyle::Long ? 0.56f : 0.32f, 0.14f), 0.05f, 1);
        b.PopTransform();
        b.PushTransform(Vec3(0.12f, 0.52f, 0.28f), Quaternion::Euler(0, 0, -12));
        b.AddRoundedBox(Vec3(0.36f, 0.10f, 0.08f), 0.03f, 1);
        b.PopTransform();
        return;
    case HairStyle::Spiky:
        b.PushTransform(Vec3(0, 0.55f, -0.02f));
        b.AddRoundedBox(Vec3(0.68f, 0.12f, 0.62f), 0.05f, 1);
        b.PopTransform();
        for (int i = 0; i < 5; ++i) {
            float x = -0.24f + 0.12f * i;
            b.PushTransform(Vec3(x, 0.66f, -0.05f + (i % 2) * 0.1f), Quaternion::Euler(-15, 0, -x * 60));
            b.AddCone(0.09f, 0.22f, 5);
            b.PopTransform();
        }
        return;
    }
}

std::shared_ptr<Mesh> HeadMesh(const HumanoidLook& l) {
    return K::Mesh(Key("head", {l.skin, l.hair}, static_cast<int>(l.hairStyle)), [&](MeshBuilder& b) {
        b.SetColor(l.skin);
        b.PushTransform(Vec3(0, 0.29f, 0));
        b.AddRoundedBox(Vec3(0.64f, 0.58f, 0.58f), 0.16f, 2);
        b.PopTransform();
        for (float side : {-1.0f, 1.0f}) {
            b.PushTransform(Vec3(side * 0.33f, 0.27f, 0.0f));
            b.AddIcosphere(0.07f, 0);
            b.PopTransform();
        }
        b.SetColor(l.skin * Color(0.9f, 0.85f, 0.82f, 1));
        b.PushTransform(Vec3(0, -0.01f, 0));
        b.AddCylinder(0.12f, 0.08f, 8);
        b.PopTransform();
        Eyes(b);
        Hair(b, l.hairStyle, l.hair);
    });
}

std::shared_ptr<Mesh> HatMesh(HatStyle hat, const Color& c) {
    return K::Mesh(Key("hat", {c}, static_cast<int>(hat)), [&](MeshBuilder& b) {
        b.SetColor(c);
        switch (hat) {
        case HatStyle::None: break;
        case HatStyle::Cap:
            b.PushTransform(Vec3(0, 0.02f, 0));
            b.AddLathe({{0, 0}, {0.36f, 0}, {0.34f, 0.12f}, {0.24f, 0.22f}, {0, 0.25f}}, 10);
            b.PopTransform();
            b.PushTransform(Vec3(0, 0.03f, 0.34f));
            b.AddRoundedBox(Vec3(0.46f, 0.04f, 0.26f), 0.02f, 1);
            b.PopTransform();
            break;
        case HatStyle::Crown:
            b.SetColor(Palette::gold);
            b.AddFrustum(0.30f, 0.33f, 0.14f, 10);
            for (int i = 0; i < 5; ++i) {
                float a = 6.2831853f * i / 5;
                b.PushTransform(Vec3(std::sin(a) * 0.29f, 0.14f, std::cos(a) * 0.29f));
                b.AddCone(0.07f, 0.16f, 4);
                b.PopTransform();
            }
            b.SetColor(Palette::enemyRed);
            b.PushTransform(Vec3(0, 0.0f, 0.31f));
            b.AddIcosphere(0.05f, 0);
            b.PopTransform();
            break;
        case HatStyle::Helmet:
            b.AddLathe({{0, -0.02f}, {0.38f, -0.02f}, {0.37f, 0.12f}, {0.28f, 0.26f}, {0.0f, 0.32f}}, 12);
            b.SetColor(c * Color(0.8f, 0.8f, 0.85f, 1));
            b.PushTransform(Vec3(0, 0.33f, 0));
            b.AddBox(Vec3(0.06f, 0.10f, 0.46f));
            b.PopTransform();
            break;
        case HatStyle::Wizard:
            b.AddTorus(0.36f, 0.05f, 14, 4);
            b.PushTransform(Vec3(0, 0.32f, -0.03f), Quaternion::Euler(-10, 0, 0));
            b.AddCone(0.28f, 0.64f, 10);
            b.PopTransform();
            b.SetColor(Palette::bombYellow);
            b.PushTransform(Vec3(0, 0.12f, 0.27f));
            b.AddIcosphere(0.05f, 0);
            b.PopTransform();
            break;
        case HatStyle::Bandana:
            b.PushTransform(Vec3(0, -0.06f, 0));
            b.AddFrustum(0.345f, 0.34f, 0.12f, 10);
            b.PopTransform();
            b.PushTransform(Vec3(0, -0.08f, -0.36f), Quaternion::Euler(30, 0, 0));
            b.AddBox(Vec3(0.08f, 0.22f, 0.04f));
            b.PopTransform();
            break;
        case HatStyle::Horns:
            b.SetColor(c * Color(0.8f, 0.8f, 0.85f, 1));
            b.AddLathe({{0, -0.02f}, {0.36f, -0.02f}, {0.30f, 0.16f}, {0.0f, 0.24f}}, 10);
            b.SetColor(Palette::cream);
            for (float side : {-1.0f, 1.0f}) {
                b.PushTransform(Vec3(side * 0.34f, 0.12f, 0), Quaternion::Euler(0, 0, side * -55));
                b.AddCone(0.08f, 0.34f, 6);
                b.PopTransform();
            }
            break;
        case HatStyle::TopHat:
            b.AddCylinder(0.42f, 0.04f, 12);
            b.PushTransform(Vec3(0, 0.22f, 0));
            b.AddCylinder(0.27f, 0.42f, 12);
            b.PopTransform();
            b.SetColor(Palette::enemyRed);
            b.PushTransform(Vec3(0, 0.07f, 0));
            b.AddCylinder(0.275f, 0.07f, 12);
            b.PopTransform();
            break;
        case HatStyle::Beanie:
            b.AddLathe({{0, -0.04f}, {0.36f, -0.04f}, {0.35f, 0.12f}, {0.22f, 0.26f}, {0, 0.29f}}, 10);
            b.SetColor(Palette::white);
            b.PushTransform(Vec3(0, 0.3f, 0));
            b.AddIcosphere(0.09f, 1);
            b.PopTransform();
            break;
        }
    });
}

std::shared_ptr<Mesh> Block(const char* part, const Color& c, const Vec3& size, const Vec3& centre, float radius) {
    return K::Mesh(Key(part, {c}), [&](MeshBuilder& b) {
        b.SetColor(c);
        b.PushTransform(centre);
        b.AddRoundedBox(size, radius, 2);
        b.PopTransform();
    });
}

std::shared_ptr<Mesh> Limb(const char* part, const Color& c, float radius, float length, float centreY) {
    return K::Mesh(Key(part, {c}), [&](MeshBuilder& b) {
        b.SetColor(c);
        b.PushTransform(Vec3(0, centreY, 0));
        b.AddCapsule(radius, length, 8, 2);
        b.PopTransform();
    });
}

void Armour(const HumanoidLook& l, Transform* chest, Transform* upperArm[2], Transform* lowerArm[2],
            Transform* lowerLeg[2]) {
    if (l.chestPlate)
        K::Part("ChestPlate", chest, Block("chestplate", l.armour, Vec3(0.64f, 0.30f, 0.44f), Vec3(0), 0.08f),
                Vec3(0, 0.22f, 0));
    for (int s = 0; s < 2; ++s) {
        if (l.shoulderPads)
            K::Part("ShoulderPad", upperArm[s], K::Mesh(Key("pad", {l.armour}), [&](MeshBuilder& b) {
                        b.SetColor(l.armour);
                        b.AddLathe({{0, -0.02f}, {0.16f, -0.02f}, {0.13f, 0.08f}, {0, 0.12f}}, 8);
                    }),
                    Vec3(0, 0.0f, 0));
        if (l.bracers)
            K::Part("Bracer", lowerArm[s], K::Mesh(Key("bracer", {l.armour}), [&](MeshBuilder& b) {
                        b.SetColor(l.armour);
                        b.AddCylinder(0.105f, 0.12f, 8);
                    }),
                    Vec3(0, -0.15f, 0));
        if (l.greaves)
            K::Part("Greave", lowerLeg[s], K::Mesh(Key("greave", {l.armour}), [&](MeshBuilder& b) {
                        b.SetColor(l.armour);
                        b.AddCylinder(0.125f, 0.16f, 8);
                    }),
                    Vec3(0, -0.12f, 0));
    }
}

} // namespace

GameObject* HumanoidRig::Build(const HumanoidLook& l, Transform* parent) {
    GameObject* root = GameObject::Create(l.name, parent);
    root->transform()->SetLocalScale(Vec3(l.scale));
    Transform* r = root->transform();
    K::LodScope lod(kHeight);

    Transform* hips = K::Part("Hips", r, K::Mesh(Key("pelvis", {l.pants, l.belt}), [&](MeshBuilder& b) {
                                  b.SetColor(l.pants);
                                  b.AddRoundedBox(Vec3(0.50f, 0.22f, 0.34f), 0.08f, 2);
                                  b.SetColor(l.belt);
                                  b.PushTransform(Vec3(0, 0.09f, 0));
                                  b.AddRoundedBox(Vec3(0.53f, 0.06f, 0.37f), 0.02f, 1);
                                  b.PopTransform();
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
    Transform* head = K::Part("Head", chest, HeadMesh(l), Vec3(0, 0.38f, 0))->transform();
    if (l.hat != HatStyle::None) K::Part("Hat", head, HatMesh(l.hat, l.hatColor), Vec3(0, 0.56f, 0));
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
        K::Part(n + "Foot", lowerLeg[s], Block("foot", l.shoes, Vec3(0.21f, 0.14f, 0.31f), Vec3(0, 0.03f, 0.05f), 0.05f),
                Vec3(0, -0.25f, 0));
    }
    Armour(l, chest, upperArm, lowerArm, lowerLeg);
    K::Node("WeaponRoot", hands[1], Vec3(0, -0.04f, 0.04f), Vec3(90, 0, 0));
    K::Node("FoodRoot", r, Vec3(0, 2.35f, 0.1f));

    root->AddComponent<Animator>()->SetController(HumanoidAnimations::Controller());
    return root;
}

HumanoidLook HumanoidRig::Hero() { return HumanoidLook(); }

HumanoidLook HumanoidRig::Enemy() {
    HumanoidLook l;
    l.name = "Enemy";
    l.shirt = Palette::enemyRed;
    l.pants = Palette::enemyOrange * Color(0.8f, 0.7f, 0.7f, 1);
    l.belt = Palette::charcoal;
    l.hair = Palette::hairDark;
    l.hairStyle = HairStyle::Spiky;
    return l;
}

HumanoidLook HumanoidRig::Boss() {
    HumanoidLook l;
    l.name = "Boss";
    l.shirt = Palette::bossPurple;
    l.pants = Palette::bossPurple * Color(0.6f, 0.6f, 0.7f, 1);
    l.belt = Palette::gold;
    l.hairStyle = HairStyle::Bald;
    l.hat = HatStyle::Horns;
    l.hatColor = Palette::charcoal;
    l.shoulderPads = true;
    l.armour = Palette::charcoal;
    l.scale = 1.5f;
    return l;
}

HumanoidLook HumanoidRig::Bomber() {
    HumanoidLook l;
    l.name = "Bomber";
    l.shirt = Palette::bombBlack;
    l.pants = Palette::bombBlack;
    l.belt = Palette::bombYellow;
    l.hat = HatStyle::Beanie;
    l.hatColor = Palette::bombYellow;
    return l;
}

HumanoidLook HumanoidRig::ShieldBearer() {
    HumanoidLook l;
    l.name = "Shield";
    l.shirt = Palette::shieldSteel;
    l.pants = Palette::stoneDark;
    l.belt = Palette::woodDark;
    l.hat = HatStyle::Helmet;
    l.hatColor = Palette::shieldSteel;
    l.chestPlate = l.greaves = true;
    l.armour = Palette::shieldSteel;
    return l;
}

HumanoidLook HumanoidRig::Mage() {
    HumanoidLook l;
    l.name = "Mage";
    l.shirt = Palette::mageViolet;
    l.pants = Palette::mageViolet * Color(0.6f, 0.6f, 0.7f, 1);
    l.belt = Palette::gold;
    l.hat = HatStyle::Wizard;
    l.hatColor = Palette::mageViolet * Color(0.8f, 0.8f, 0.9f, 1);
    l.cape = true;
    l.capeColor = Palette::bossPurple;
    l.hair = Palette::white;
    return l;
}

const std::vector<HumanoidLook>& HumanoidRig::Outfits() {
    static const std::vector<HumanoidLook> outfits = [] {
        std::vector<HumanoidLook> v;
        v.push_back(Hero());
        HumanoidLook knight;
        knight.name = "Knight";
        knight.shirt = Palette::heroBlue;
        knight.hat = HatStyle::Helmet;
        knight.hatColor = Palette::shieldSteel;
        knight.chestPlate = knight.shoulderPads = knight.bracers = knight.greaves = true;
        knight.cape = true;
        knight.capeColor = Palette::heroBlueDark;
        v.push_back(knight);
        HumanoidLook ninja;
        ninja.name = "Ninja";
        ninja.shirt = Palette::charcoal;
        ninja.pants = Palette::charcoal;
        ninja.belt = Palette::heroBlue;
        ninja.hat = HatStyle::Bandana;
        ninja.hatColor = Palette::heroBlue;
        ninja.hairStyle = HairStyle::Spiky;
        ninja.hair = Palette::hairDark;
        v.push_back(ninja);
        HumanoidLook wizard = Mage();
        wizard.name = "Wizard";
        wizard.shirt = Palette::heroBlue;
        wizard.capeColor = Palette::heroBlueDark;
        wizard.hatColor = Palette::heroBlueDark;
        v.push_back(wizard);
        HumanoidLook king;
        king.name = "King";
        king.shirt = Palette::heroBlue;
        king.belt = Palette::gold;
        king.hat = HatStyle::Crown;
        king.cape = true;
        king.capeColor = Palette::enemyRed;
        king.hair = Palette::hairBlond;
        v.push_back(king);
        HumanoidLook pirate;
        pirate.name = "Pirate";
        pirate.shirt = Palette::white;
        pirate.pants = Palette::heroBlueDark;
        pirate.belt = Palette::woodDark;
        pirate.hat = HatStyle::Bandana;
        pirate.hatColor = Palette::enemyRed;
        pirate.hairStyle = HairStyle::Long;
        v.push_back(pirate);
        HumanoidLook viking;
        viking.name = "Viking";
        viking.shirt = Palette::heroBlue;
        viking.pants = Palette::woodDark;
        viking.hat = HatStyle::Horns;
        viking.hatColor = Palette::metal;
        viking.hair = Palette::hairBlond;
        viking.hairStyle = HairStyle::Long;
        viking.bracers = true;
        viking.armour = Palette::woodDark;
        viking.cape = true;
        viking.capeColor = Palette::wood;
        v.push_back(viking);
        HumanoidLook gent;
        gent.name = "Gentleman";
        gent.shirt = Palette::heroBlueDark;
        gent.pants = Palette::charcoal;
        gent.hat = HatStyle::TopHat;
        gent.hatColor = Palette::charcoal;
        v.push_back(gent);
        HumanoidLook sporty;
        sporty.name = "Sporty";
        sporty.shirt = Palette::heroBlue;
        sporty.pants = Palette::white;
        sporty.shoes = Palette::white;
        sporty.hat = HatStyle::Cap;
        sporty.hatColor = Palette::heroBlueDark;
        v.push_back(sporty);
        return v;
    }();
    return outfits;
}

const HumanoidLook* HumanoidRig::FindOutfit(const std::string& name) {
    for (const auto& o : Outfits())
        if (o.name == name) return &o;
    return nullptr;
}

} // namespace content
