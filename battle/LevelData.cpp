/*
 * Reads the level table from JSON: the table reader pulls its rows through the row reader, and a
 * broken rule throws, which ends the read.
 */
#include "battle/LevelData.h"

#include <stdexcept>

void from_json(const nlohmann::json& j, LevelData::Data& d) {
    auto count = [&](const char* key) {
        // A missing key counts as 0; only a negative number is refused, with the key in the
        // message.
        int v = j.value(key, 0);
        if (v < 0) throw std::runtime_error(std::string("\"") + key + "\" must not be negative");
        return v;
    };
    d.Enemy1 = count("Enemy1");
    d.EnemyBomb = count("EnemyBomb");
    d.EnemyMage = count("EnemyMage");
    d.EnemyShield = count("EnemyShield");
    d.Boss = count("Boss");
    d.Reward = count("Reward");
    d.FailReward = count("FailReward");
    d.animalJail = j.value("animalJail", std::string());
}

void from_json(const nlohmann::json& j, LevelData& t) {
    t.sheet = j.value("sheet", std::string());
    t.data = j.at("data").get<std::vector<LevelData::Data>>();
    // Guarantees that a table read without an exception has a row 0.
    if (t.data.empty()) throw std::runtime_error("the level table needs at least one row");
}
