#pragma once
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

/// The five upgradable stats of the hero, with their saved values.
enum class StatsType { Health = 0, Attack = 1, Strength = 2, Speed = 3, Charge = 4 };

/// A stat table by level (an authored asset under "Tables/..."). Rows are read-only at run time.
class UpgradeTable {
public:
    /// One row. Health and Attack in internal units (shown times GameConfig::healthPercent), Speed in
    /// world units per second, Charge in power per second, strengths as knock-back distances.
    struct Data {
        int Level = 0;
        float Health = 0;
        int PriceHealth = 0;
        float Attack = 0;
        int PriceAttack = 0;
        float Speed = 0;
        int PriceSpeed = 0;
        float Charge = 0;
        int PriceCharge = 0;
        float MinStrength = 0;
        float MaxStrength = 0;
        int PriceStrength = 0;
        Data Clone() const { return *this; }
    };

    std::string name;
    int Length() const { return static_cast<int>(data_.size()); }
    /// The row at `index`; asserts on an index outside [0, Length).
    const Data& operator[](int index) const;
    /// The first row whose Level equals `level`, else the last row. Asserts on an empty table.
    const Data& GetDatByLevel(int level) const;

    std::vector<Data>& rows() { return data_; }
    const std::string& tableName() const { return tableName_; }

private:
    friend void from_json(const nlohmann::json& j, UpgradeTable& t);
    std::vector<Data> data_;
    std::string tableName_;
};

void from_json(const nlohmann::json& j, UpgradeTable::Data& d);
void from_json(const nlohmann::json& j, UpgradeTable& t);
