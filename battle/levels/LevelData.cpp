/*
 * Turns the level table's JSON into rows. The table reader converts each entry of "data" through
 * the row reader, which checks the counts together as well as one by one, and any failure ends the
 * load with an exception.
 */
#include "battle/levels/LevelData.h"

#include "engine/core/JsonRead.h"

#include <stdexcept>

void from_json(const nlohmann::json& j, LevelData::Data& d) {
    using engine::JsonRead;
    auto enemies = [&](const char* key) { return JsonRead::Int(j, key, 0, LevelData::kMaxEnemies, 0); };
    d.Enemy1 = enemies("Enemy1");
    d.EnemyBomb = enemies("EnemyBomb");
    d.EnemyMage = enemies("EnemyMage");
    d.EnemyShield = enemies("EnemyShield");
    d.Boss = enemies("Boss");
    // A level with nobody to fight is never decided.
    const int total = d.Enemy1 + d.EnemyBomb + d.EnemyMage + d.EnemyShield + d.Boss;
    // Each count may pass alone and the sum still fail: 40 of Enemy1 and 30 of EnemyBomb make 70,
    // over the limit of 60.
    if (total < 1 || total > LevelData::kMaxEnemies)
        throw std::runtime_error("a level needs 1 to " + std::to_string(LevelData::kMaxEnemies) + " enemies, not " +
                                 std::to_string(total));
    d.Reward = JsonRead::Int(j, "Reward", 0, LevelData::kMaxReward, 0);
    d.FailReward = JsonRead::Int(j, "FailReward", 0, LevelData::kMaxReward, 0);
    const auto jail = j.find("animalJail");
    // A missing key means no jail, but a null or a number is rejected.
    if (jail != j.end() && !jail->is_string()) throw std::runtime_error("\"animalJail\" must be a species name");
    d.animalJail = jail == j.end() ? std::string() : jail->get<std::string>();
}

void from_json(const nlohmann::json& j, LevelData& t) {
    if (!j.is_object()) throw std::runtime_error("the level table must be a JSON object");
    const auto sheet = j.find("sheet");
    t.sheet = sheet != j.end() && sheet->is_string() ? sheet->get<std::string>() : std::string();
    const nlohmann::json& rows = j.at("data");
    if (!rows.is_array()) throw std::runtime_error("\"data\" must be a list of rows");
    // Reading into a filled table replaces its rows instead of adding to them.
    t.data.clear();
    for (size_t i = 0; i < rows.size(); ++i) {
        try {
            t.data.push_back(rows[i].get<LevelData::Data>());
        } catch (const std::exception& e) {
            // Puts the row's index, counted from 0, before the message, so the third row's error
            // starts with "row 2: ".
            throw std::runtime_error("row " + std::to_string(i) + ": " + e.what());
        }
    }
    if (t.data.empty()) throw std::runtime_error("the level table needs at least one row");
}
