/*
 * Builds the two island materials from a JSON asset and keeps the loaded asset in a static
 * pointer. Initialize asks Resources for the asset, and from_json fills it by calling Read for
 * each look. The pointer is null until Initialize has run, so that has to come before any use of
 * the materials.
 */
#include "persistence/MaterialsData.h"

#include "engine/core/JsonRead.h"
#include "engine/core/Resources.h"
#include "engine/render/Material.h"

namespace Nimbrel::Scripts::Application::Data {

namespace {
std::shared_ptr<engine::Material> Read(const nlohmann::json& j, const char* name) {
    std::string shader = j.value("shader", std::string("Lit"));
    engine::Color c{1, 1, 1, 1};
    // Colour is optional and defaults to opaque white. When present it must have exactly four
    // items, so [1, 0, 0] without alpha throws instead of getting a default alpha.
    if (auto it = j.find("color"); it != j.end()) {
        if (!it->is_array() || it->size() != 4) throw std::runtime_error(std::string(name) + ".color needs four numbers");
        const std::string what = std::string(name) + ".color items";
        using engine::JsonRead;
        c = {JsonRead::FloatValue((*it)[0], what, 0, 1), JsonRead::FloatValue((*it)[1], what, 0, 1),
             JsonRead::FloatValue((*it)[2], what, 0, 1), JsonRead::FloatValue((*it)[3], what, 0, 1)};
    }
    return engine::Material::Create(shader, c, name);
}
} // namespace

void from_json(const nlohmann::json& j, MaterialsData& d) {
    // Both looks are required: at() throws when either is missing.
    d.norrmalEnv = Read(j.at("normal"), "Island Normal");
    d.transparentEnv = Read(j.at("transparent"), "Island Waiting");
}

void MaterialsManager::Initialize() {
    materialsData = engine::Resources::Load<MaterialsData>("Collection/MaterialsData");
}

} // namespace Nimbrel::Scripts::Application::Data
