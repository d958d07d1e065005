/*
 * Loads the species tables and turns the names in their JSON into AnimalData pointers, so counting
 * works on the shared records directly.
 */
#include "collection/AnimalsTable.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"

#include <algorithm>

int AnimalsTable::UnlockedCount() const {
    // Set can store null, so empty slots are skipped.
    return static_cast<int>(std::count_if(animals.begin(), animals.end(),
                                          [](const AnimalData* a) { return a && a->IsUnlock(); }));
}

std::vector<AnimalsTable*> AnimalsTable::All() {
    std::vector<AnimalsTable*> out;
    for (const char* path : {kPlainPath, kHybridPath})
        if (AnimalsTable* t = engine::Resources::Load<AnimalsTable>(path)) out.push_back(t);
    return out;
}

void from_json(const nlohmann::json& j, AnimalsTable& t) {
    // A missing "animals" key makes at throw, unlike an unknown name, which costs only its own
    // entry.
    for (const auto& n : j.at("animals")) {
        const std::string name = n.get<std::string>();
        if (AnimalData* d = AnimalData::GetAnimals(name)) t.animals.push_back(d);
        else engine::Log::Error("animal table: no species \"{}\"; left out", name);
    }
}
