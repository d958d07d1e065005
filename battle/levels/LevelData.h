#pragma once
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

/// The level table (asset "Level Data"): one row per level, in play order.
class LevelData {
public:
    struct Data {
        int Enemy1 = 0;
        int EnemyBomb = 0;
        int EnemyMage = 0;
        int EnemyShield = 0;
        int Boss = 0;
        int Reward = 0;     ///< coins offered on the win panel
        int FailReward = 0; ///< coins offered on the lose panel
        std::string animalJail; ///< species in this level's jail; empty or "None" for none
        bool HavePet() const { return !animalJail.empty() && animalJail != "None"; }
    };

    /// Authored bounds: enemies in one level (all kinds together) and the coins one panel offers.
    static constexpr int kMaxEnemies = 60;
    static constexpr int kMaxReward = 1'000'000;

    std::string name;
    std::string sheet;
    std::vector<Data> data;
    int Length() const { return static_cast<int>(data.size()); }
    Data& operator[](int i) { return data.at(static_cast<size_t>(i)); }
    const Data& operator[](int i) const { return data.at(static_cast<size_t>(i)); }
};

void from_json(const nlohmann::json& j, LevelData::Data& d);
void from_json(const nlohmann::json& j, LevelData& t);
