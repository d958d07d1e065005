#pragma once
#include "engine/core/MathTypes.h"

#include <string>
#include <vector>

namespace engine {
class GameObject;
class Transform;
} // namespace engine

namespace content {

enum class HairStyle { Short, Spiky, Long, Bald };
enum class HatStyle { None, Cap, Crown, Helmet, Wizard, Bandana, Horns, TopHat, Beanie };

/// What a humanoid wears: the outfit parameters of the rig.
struct HumanoidLook {
    std::string name = "Default";
    engine::Color skin{1.00f, 0.82f, 0.66f, 1};
    engine::Color hair{0.45f, 0.28f, 0.16f, 1};
    engine::Color shirt{0.20f, 0.52f, 0.95f, 1};
    engine::Color pants{0.12f, 0.30f, 0.66f, 1};
    engine::Color shoes{0.22f, 0.22f, 0.26f, 1};
    engine::Color belt{0.99f, 0.83f, 0.18f, 1};
    HairStyle hairStyle = HairStyle::Short;
    HatStyle hat = HatStyle::None;
    engine::Color hatColor{0.93f, 0.30f, 0.25f, 1};
    bool cape = false;
    engine::Color capeColor{0.93f, 0.30f, 0.25f, 1};
    bool shoulderPads = false;
    bool chestPlate = false;
    bool bracers = false;
    bool greaves = false;
    engine::Color armour{0.62f, 0.66f, 0.72f, 1};
    /// Uniform size (bosses are 1.5).
    float scale = 1.0f;
};

/// The chunky humanoid: big head with dark eyes, short limbs, rounded boxes and capsules. Every
/// part is a bone named after the humanoid bones (Hips, Spine, Chest, Head, LeftUpperArm,
/// LeftLowerArm, LeftHand, ..., RightFoot) carrying its own mesh, so an Animator (with the
/// humanoid controller, already added) moves the parts directly. Attachment points: "WeaponRoot"
/// in the right hand, "FoodRoot" above the head, "Cape" on the chest when worn. The model stands
/// on y = 0 facing +z, about 2 units tall at scale 1.
class HumanoidRig {
public:
    static engine::GameObject* Build(const HumanoidLook& look, engine::Transform* parent = nullptr);

    static HumanoidLook Hero();
    static HumanoidLook Enemy();
    static HumanoidLook Boss();
    static HumanoidLook Bomber();
    static HumanoidLook ShieldBearer();
    static HumanoidLook Mage();
    /// The outfits a player can wear, "Default" first.
    static const std::vector<HumanoidLook>& Outfits();
    static const HumanoidLook* FindOutfit(const std::string& name);

    static constexpr float kHeight = 2.0f;
};

} // namespace content
