/*
 * Reads a table of fighter stats from JSON and finds its rows by index or by level. The table's
 * from_json converts each row through the row's own from_json, and a row's error is thrown on with
 * its index added. A successful load leaves at least one row, which GetDatByLevel needs for its
 * fallback.
 */
#include "battle/fighters/UpgradeTable.h"

#include "engine/core/JsonRead.h"

#include <cassert>
#include <stdexcept>

const UpgradeTable::Data& UpgradeTable::operator[](int index) const {
    assert(index >= 0 && index < Length() && "UpgradeTable: row index out of range");
    // Where asserts are compiled out, at() still throws; a negative index turns into a huge size_t
    // and is caught too.
    return data_.at(static_cast<size_t>(index));
}

const UpgradeTable::Data& UpgradeTable::GetDatByLevel(int level) const {
    assert(!data_.empty() && "UpgradeTable: empty table");
    // Matches the Level value, not the position, and the first of two equal levels wins. An
    // unlisted level gets the last row: with levels 1, 2 and 3, asking for 7 returns the row of 3.
    for (const Data& d : data_)
        if (d.Level == level) return d;
    return data_.back();
}

namespace {
// Every stat a fighter needs to take part: health, speed and charge above 0 (a charge of 0 would
// never fill, an infinite time for every tween timed by it).
float Stat(const nlohmann::json& j, const char* key, double lo, double hi) {
    if (!j.contains(key)) throw std::runtime_error(std::string("\"") + key + "\" is missing");
    return engine::JsonRead::Float(j, key, lo, hi, 0.0f);
}
int Price(const nlohmann::json& j, const char* key) { return engine::JsonRead::Int(j, key, 0, 1'000'000'000, 0); }
} // namespace

void from_json(const nlohmann::json& j, UpgradeTable::Data& d) {
    if (!j.contains("Level")) throw std::runtime_error("\"Level\" is missing");
    d.Level = engine::JsonRead::Int(j, "Level", 0, 100000, 0);
    d.Health = Stat(j, "Health", 0.1, 1e6);
    d.PriceHealth = Price(j, "PriceHealth");
    d.Attack = Stat(j, "Attack", 0.0, 1e6);
    d.PriceAttack = Price(j, "PriceAttack");
    d.Speed = Stat(j, "Speed", 0.1, 100.0);
    d.PriceSpeed = Price(j, "PriceSpeed");
    d.Charge = Stat(j, "Charge", 0.1, 1000.0);
    d.PriceCharge = Price(j, "PriceCharge");
    d.MinStrength = Stat(j, "MinStrength", 0.0, 1000.0);
    // MinStrength must be read first, as it is the lower bound here: a minimum of 5 makes the
    // range 5 to 1000.
    d.MaxStrength = Stat(j, "MaxStrength", d.MinStrength, 1000.0);
    d.PriceStrength = Price(j, "PriceStrength");
}

void from_json(const nlohmann::json& j, UpgradeTable& t) {
    if (!j.is_object()) throw std::runtime_error("a stat table must be a JSON object");
    const auto name = j.find("tableName");
    // The name is optional: a missing or non-text one becomes empty instead of failing the load.
    t.tableName_ = name != j.end() && name->is_string() ? name->get<std::string>() : std::string();
    const nlohmann::json& rows = j.at("data");
    if (!rows.is_array()) throw std::runtime_error("\"data\" must be a list of rows");
    // Reading into a filled table replaces its rows. If row 2 fails, the exception leaves rows 0
    // and 1 in place.
    t.data_.clear();
    for (size_t i = 0; i < rows.size(); ++i) {
        try {
            t.data_.push_back(rows[i].get<UpgradeTable::Data>());
        } catch (const std::exception& e) {
            throw std::runtime_error("row " + std::to_string(i) + ": " + e.what());
        }
    }
    if (t.data_.empty()) throw std::runtime_error("a stat table needs at least one row");
}
