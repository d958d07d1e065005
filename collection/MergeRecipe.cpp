/*
 * Answers recipe lookups by scanning mergeData from the front, so an earlier recipe wins over a
 * later one. Loading appends each recipe whose three species resolve, then runs ConflictCheck over
 * the kept list and logs what it finds.
 */
#include "collection/MergeRecipe.h"

#include "engine/core/Log.h"

#include <cassert>

const MergeRecipe::Data& MergeRecipe::operator[](int i) const {
    // The assert is gone when NDEBUG is defined, so callers must keep the index in range
    // themselves.
    assert(i >= 0 && i < Length() && "MergeRecipe: recipe index outside the list");
    return mergeData[static_cast<size_t>(i)];
}

AnimalData* MergeRecipe::GetResult(const AnimalData* a, const AnimalData* b) const {
    if (!a || !b) return nullptr;
    for (const Data& d : mergeData)
        if (d.Matches(a, b)) return d.result;
    return nullptr;
}

const MergeRecipe::Data* MergeRecipe::FindByResult(const AnimalData* result) const {
    for (const Data& d : mergeData)
        if (d.result == result) return &d;
    return nullptr;
}

const std::string& MergeRecipe::ConflictCheck(const std::string& value) {
    conflict.clear();
    // For results X, Y, X this writes "0-2" and "2-0" and nothing for index 1. Conflicting recipes
    // stay in the list.
    for (int i = 0; i < Length(); ++i)
        for (int k = 0; k < Length(); ++k)
            if (k != i && mergeData[static_cast<size_t>(k)].result == mergeData[static_cast<size_t>(i)].result) {
                conflict += "Conflict At:" + std::to_string(i) + "-" + std::to_string(k) + "\n";
                break;
            }
    return value;
}

void from_json(const nlohmann::json& j, MergeRecipe& r) {
    // A missing key makes at() throw, whereas an unknown species only skips its recipe.
    for (const auto& e : j.at("mergeData")) {
        MergeRecipe::Data d;
        d.partOne = AnimalData::GetAnimals(e.at("partOne").get<std::string>());
        d.partTwo = AnimalData::GetAnimals(e.at("partTwo").get<std::string>());
        d.result = AnimalData::GetAnimals(e.at("result").get<std::string>());
        if (!d.partOne || !d.partTwo || !d.result) {
            engine::Log::Error("merge recipe {}: names a species without an asset; left out", e.dump());
            continue;
        }
        r.mergeData.push_back(d);
    }
    r.ConflictCheck({});
    if (!r.conflict.empty()) engine::Log::Error("merge recipes: {}", r.conflict);
}
