/*
 * Converts the hero's stat levels to and from a flat JSON object with one integer member per stat.
 */
#include "persistence/CharacterData.h"

#include "engine/core/JsonRead.h"

void to_json(nlohmann::ordered_json& j, const CharacterData& d) {
    j = nlohmann::ordered_json::object();
    j["health"] = d.health;
    j["attack"] = d.attack;
    j["speed"] = d.speed;
    j["charge"] = d.charge;
    j["bounce"] = d.bounce;
}

void from_json(const nlohmann::ordered_json& j, CharacterData& d) {
    // If a member throws, the fields read before it are already overwritten, so d is then a mix of
    // old and new.
    auto read = [&](const char* key, int& out) { out = engine::JsonRead::Int(j, key, INT32_MIN, INT32_MAX, 0); };
    read("health", d.health);
    read("attack", d.attack);
    read("speed", d.speed);
    read("charge", d.charge);
    read("bounce", d.bounce);
}
