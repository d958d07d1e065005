#pragma once
#include <nlohmann/json.hpp>

/// The hero's saved stat levels, one level per stat (`Character::Data`).
/// JSON member order is fixed: health, attack, speed, charge, bounce.
struct CharacterData {
    int health = 0;
    int attack = 0;
    int speed = 0;
    int charge = 0;
    int bounce = 0;
    bool operator==(const CharacterData&) const = default;
};

void to_json(nlohmann::ordered_json& j, const CharacterData& d);
/// Missing members read as 0; a member that is not a 32-bit whole number throws (the caller falls
/// back to the empty record). Levels outside the stat tables are the hero set-up's to put right.
void from_json(const nlohmann::ordered_json& j, CharacterData& d);
