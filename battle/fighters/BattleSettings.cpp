#include "battle/fighters/BattleSettings.h"

#include "engine/render/Material.h"

#include <cmath>

const std::shared_ptr<engine::Material>& BattleSettings::Gray() {
    // Light enough to read against the sand floor, not white so it is not taken for a living fighter.
    if (!gray) gray = engine::Material::Create("Lit", engine::Color(0.62f, 0.62f, 0.64f, 1.0f), "Ragdoll Gray");
    return gray;
}

long long BattleSettings::Shown(float amount) { return std::llround(amount * healthPercent); }
