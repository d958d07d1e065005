#include "persistence/MaterialsData.h"

#include "engine/core/Resources.h"
#include "engine/render/Material.h"

namespace Nimbrel::Scripts::Application::Data {

namespace {
std::shared_ptr<engine::Material> Read(const nlohmann::json& j, const char* name) {
    std::string shader = j.value("shader", std::string("Lit"));
    engine::Color c{1, 1, 1, 1};
    if (auto it = j.find("color"); it != j.end()) {
        auto v = it->get<std::vector<float>>();
        if (v.size() != 4) throw std::runtime_error(std::string(name) + ".color needs four numbers");
        c = {v[0], v[1], v[2], v[3]};
    }
    return engine::Material::Create(shader, c, name);
}
} // namespace

void from_json(const nlohmann::json& j, MaterialsData& d) {
    d.norrmalEnv = Read(j.at("normal"), "Island Normal");
    d.transparentEnv = Read(j.at("transparent"), "Island Waiting");
}

void MaterialsManager::Initialize() {
    materialsData = engine::Resources::Load<MaterialsData>("Collection/MaterialsData");
}

} // namespace Nimbrel::Scripts::Application::Data
