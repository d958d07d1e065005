#include "battle/levels/LevelData.h"

#include <stdexcept>

void from_json(const nlohmann::json& j, LevelData::Data& d) {
    auto count = [&](const char* key) {
        const auto it = j.find(key);
        if (it == j.end()) return 0;
        if (!it->is_number_integer()) throw std::runtime_error(std::string("\"") + key + "\" must be a whole number");
        const int v = it->get<int>();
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
    const nlohmann::json& rows = j.at("data");
    if (!rows.is_array()) throw std::runtime_error("\"data\" must be a list of rows");
    t.data.clear();
    for (size_t i = 0; i < rows.size(); ++i) {
        try {
            t.data.push_back(rows[i].get<LevelData::Data>());
        } catch (const std::exception& e) {
            throw std::runtime_error("row " + std::to_string(i) + ": " + e.what());
        }
    }
    if (t.data.empty()) throw std::runtime_error("the level table needs at least one row");
}
