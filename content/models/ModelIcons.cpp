/*
 * Turns a species, outfit or prop name into a picture by handing the icon cache a text key and a
 * callback that builds the model. The key joins a kind prefix, the name and the pixel size, so one
 * model at two sizes has two entries. Callbacks capture the name by value because they may run
 * after the caller's string is gone.
 */
#include "content/models/ModelIcons.h"

#include "content/models/AnimalRig.h"
#include "content/models/HumanoidRig.h"
#include "content/models/Props.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Quaternion.h"
#include "engine/render/IconCache.h"

namespace content {

using namespace engine;

namespace {
/// Models face +z; icons show them from the front, a little from above and to one side.
IconStyle FrontStyle(int size) {
    IconStyle s;
    s.size = size;
    // Looks along -z at the +z front, tilted about 16 degrees down and 19 degrees sideways. The
    // vector is not unit length.
    s.viewDirection = Vec3(0.35f, -0.3f, -1.0f);
    return s;
}
} // namespace

std::shared_ptr<Texture> ModelIcons::Species(const std::string& species, int size) {
    return IconCache::GetLater("species/" + species + "/" + std::to_string(size),
                               [species] { return AnimalRig::Build(species); }, FrontStyle(size));
}

std::shared_ptr<Texture> ModelIcons::Outfit(const std::string& outfit, int size) {
    return IconCache::GetLater("outfit/" + outfit + "/" + std::to_string(size), [outfit]() -> GameObject* {
        const HumanoidLook* look = HumanoidRig::FindOutfit(outfit);
        if (!look) {
            // A callback cannot report an unknown name to the original caller, so it logs the name
            // and yields a null model.
            Log::Warning("no outfit \"{}\" to picture", outfit);
            return nullptr;
        }
        return HumanoidRig::Build(*look);
    }, FrontStyle(size));
}

std::shared_ptr<Texture> ModelIcons::Prop(const std::string& prop, int size) {
    return IconCache::GetLater("prop/" + prop + "/" + std::to_string(size), [prop]() -> GameObject* {
        // Names match exactly, including case: "crate" falls through to the warning.
        if (prop == "Crate") return Props::Crate();
        if (prop == "Barrel") return Props::Barrel();
        if (prop == "Chest") return Props::Chest();
        if (prop == "Cage") return Props::Cage();
        if (prop == "Coin") return Props::Coin();
        if (prop == "Food") return Props::Food();
        Log::Warning("no prop \"{}\" to picture", prop);
        return nullptr;
    }, FrontStyle(size));
}

} // namespace content
