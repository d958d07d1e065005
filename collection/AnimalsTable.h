#pragma once
#include "collection/AnimalData.h"

#include <vector>

/// A group of species for the screens ("Collection/Animals/Plain", ".../Hybrid"); order is display
/// order. Species are not owned (Resources keeps them for the run).
struct AnimalsTable {
    static constexpr const char* kPlainPath = "Collection/Animals/Plain";
    static constexpr const char* kHybridPath = "Collection/Animals/Hybrid";

    std::string name;
    std::vector<AnimalData*> animals;

    AnimalData* operator[](int i) const { return animals[static_cast<size_t>(i)]; }
    void Set(int i, AnimalData* d) { animals[static_cast<size_t>(i)] = d; }
    int Length() const { return static_cast<int>(animals.size()); }
    int UnlockedCount() const;

    /// The plain table then the hybrid one (each skipped, logged, when missing).
    static std::vector<AnimalsTable*> All();
};

/// {"animals": ["tiger", "peacock", ...]}: names of "Animals Data/" assets; an unknown name is
/// logged and left out.
void from_json(const nlohmann::json& j, AnimalsTable& t);
