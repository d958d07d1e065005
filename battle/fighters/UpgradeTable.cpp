#include "battle/fighters/UpgradeTable.h"

#include <cassert>
#include <stdexcept>

const UpgradeTable::Data& UpgradeTable::operator[](int index) const {
    assert(index >= 0 && index < Length() && "UpgradeTable: row index out of range");
    return data_.at(static_cast<size_t>(index));
}

const UpgradeTable::Data& UpgradeTable::GetDatByLevel(int level) const {
    assert(!data_.empty() && "UpgradeTable: empty table");
    for (const Data& d : data_)
        if (d.Level == level) return d;
    return data_.back();
}

void from_json(const nlohmann::json& j, UpgradeTable::Data& d) {
    d.Level = j.at("Level").get<int>();
    d.Health = j.at("Health").get<float>();
    d.PriceHealth = j.value("PriceHealth", 0);
    d.Attack = j.at("Attack").get<float>();
    d.PriceAttack = j.value("PriceAttack", 0);
    d.Speed = j.at("Speed").get<float>();
    d.PriceSpeed = j.value("PriceSpeed", 0);
    d.Charge = j.at("Charge").get<float>();
    d.PriceCharge = j.value("PriceCharge", 0);
    d.MinStrength = j.at("MinStrength").get<float>();
    d.MaxStrength = j.at("MaxStrength").get<float>();
    d.PriceStrength = j.value("PriceStrength", 0);
}

void from_json(const nlohmann::json& j, UpgradeTable& t) {
    t.tableName_ = j.value("tableName", std::string());
    t.data_ = j.at("data").get<std::vector<UpgradeTable::Data>>();
    if (t.data_.empty()) throw std::runtime_error("a stat table needs at least one row");
}
