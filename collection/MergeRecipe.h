#pragma once
#include "collection/AnimalData.h"

#include <string>
#include <vector>

/// Which pair of species gives which hybrid ("Collection/MergeRecipe"), in priority order. A recipe
/// matches its pair in either order; each hybrid is the result of one recipe only.
struct MergeRecipe {
    static constexpr const char* kPath = "Collection/MergeRecipe";

    struct Data {
        AnimalData* partOne = nullptr;
        AnimalData* partTwo = nullptr;
        AnimalData* result = nullptr;
        bool Matches(const AnimalData* a, const AnimalData* b) const {
            return (partOne == a && partTwo == b) || (partOne == b && partTwo == a);
        }
        bool Contains(const AnimalData* a) const { return partOne == a || partTwo == a; }
    };

    std::string name;
    std::vector<Data> mergeData;
    /// The authoring check's display ("Conflict At:i-j" lines).
    std::string conflict;

    const Data& operator[](int i) const;
    int Length() const { return static_cast<int>(mergeData.size()); }
    /// The first recipe's result for (a, b) or (b, a); null when none matches.
    AnimalData* GetResult(const AnimalData* a, const AnimalData* b) const;
    /// The first recipe whose result is `result`, or null.
    const Data* FindByResult(const AnimalData* result) const;
    /// Shows in `conflict` one "Conflict At:" line per recipe sharing its result with another
    /// (index, "-", the first other's index); returns its argument unchanged.
    const std::string& ConflictCheck(const std::string& value);
};

/// {"mergeData": [{"partOne": "peacock", "partTwo": "tiger", "result": "tiger_x_peacock"}]}; a
/// recipe naming an unknown species is logged and left out.
void from_json(const nlohmann::json& j, MergeRecipe& r);
