#pragma once
#include "engine/core/MathTypes.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

enum class FoodType { Normal = 0, Video = 1 };

/// One food of the island's shop ("IdleMap/Feed"): a pile of `qty` pieces for `price` food stock;
/// each piece eaten raises hunger by `point`. Video food also needs a watched video.
class FoodData {
public:
    static constexpr const char* kFolder = "IdleMap/Feed";
    std::string name;
    FoodType foodType = FoodType::Normal;
    std::string displayName;
    int sortOrder = 0;
    int price = 0;
    int qty = 20;
    float point = 1.0f;
    engine::Color color{1, 1, 1, 1};

    /// Every food, by sortOrder.
    static std::vector<FoodData*> LoadAll();
};

void from_json(const nlohmann::json& j, FoodData& d);
