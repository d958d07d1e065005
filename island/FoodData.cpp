/*
 * Reads shop foods from JSON, rejecting bad values by exception, and lists them in shop order.
 */
#include "island/FoodData.h"

#include "engine/core/Resources.h"

#include <algorithm>
#include <stdexcept>

std::vector<FoodData*> FoodData::LoadAll() {
    auto all = engine::Resources::LoadAll<FoodData>(kFolder);
    // Stable, so foods with equal sortOrder keep the order they were loaded in.
    std::stable_sort(all.begin(), all.end(), [](const FoodData* a, const FoodData* b) { return a->sortOrder < b->sortOrder; });
    return all;
}

// Name, price and point are required and throw when absent; the rest have defaults, with
// displayName falling back to name.
void from_json(const nlohmann::json& j, FoodData& d) {
    d.name = j.at("name").get<std::string>();
    int t = j.value("foodType", 0);
    if (t != 0 && t != 1) throw std::invalid_argument("foodType must be 0 or 1");
    d.foodType = static_cast<FoodType>(t);
    d.displayName = j.value("displayName", d.name);
    d.sortOrder = j.value("sortOrder", 0);
    d.price = j.at("price").get<int>();
    d.qty = j.value("qty", 20);
    d.point = j.at("point").get<float>();
    if (d.price < 0 || d.point < 0) throw std::invalid_argument("food \"" + d.name + "\": price and point must not be negative");
    if (auto it = j.find("color"); it != j.end()) {
        auto v = it->get<std::vector<float>>();
        // A colour without exactly four components is ignored, leaving the existing one.
        if (v.size() == 4) d.color = {v[0], v[1], v[2], v[3]};
    }
}
