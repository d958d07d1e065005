#pragma once
#include "engine/ui/Sprite.h"

#include <nlohmann/json.hpp>

#include <string>

namespace engine {
class Prefab;
}

/// One species, plain or hybrid ("Animals Data/<name>"). The asset name is the species' identity:
/// every saved mark about it is a preference key built from it.
struct AnimalData {
    static constexpr const char* kFolder = "Animals Data";
    static constexpr const char* kUnlockPrefix = "animals_unlock_";
    static constexpr const char* kNewPrefix = "is_new_";
    static constexpr const char* kMissingPrefix = "animals_missing_";
    static constexpr const char* kNewAnimalUnlockKey = "nimbrel_new_animal_unlock";

    std::string name;
    /// Template path of the species' model; its root carries a PetModel.
    std::string prefabsPath;
    /// Damage dealt as the companion pet, internal units (shown times healthPercent).
    float attack = 0.0f;
    float health = 0.0f;
    /// Level index from which the species can be gained; shown plus 1.
    int levelRequire = 0;
    /// Icon key of the picture (the icon cache's "species/<name>/256").
    std::string ui;
    /// The picture once made (icons live for the run).
    mutable engine::SpritePtr sprite;

    const std::string& Key() const { return name; }
    /// The model template, or null (logged once per call site's use) when it is not registered.
    const engine::Prefab* prefabs() const;
    /// The picture, or null while its icon has not been rendered.
    engine::SpritePtr Sprite() const;

    bool IsUnlock() const;
    bool IsMissing() const;
    bool IsNew() const;
    void SetIsNew(bool v) const;
    std::string IsNewKey() const { return kNewPrefix + name; }

    /// Gains the species: the collected list, the "new" mark, the unlock mark, the menu's
    /// new-animal flag, then NewAnimalUnlocked.
    void Unlock() const;
    void SetMissing() const;
    /// The companion pet: saves "current_pet" and raises PetChanged.
    void SetMainPet() const;

    /// "Animals Data/" + name, or null.
    static AnimalData* GetAnimals(const std::string& name);
    /// The species caged in the current level ("Level Data" row at the saved level), or null for
    /// "None", an empty cell, a level outside the table or a name without an asset.
    static AnimalData* GetCurrentAnimalJailData();
    /// Appends `name` to "Count_Of_All_Animal_Merge" unless listed. A record that cannot be read is
    /// logged whole and rebuilt from the unlock marks of every species (plus `name`), logged too.
    static void AddToCollected(const std::string& name);
};

/// {"prefabs": "Prefabs/Animals/tiger", "attack": 1.2, "health": 8, "levelRequire": 0, "ui": "..."}
void from_json(const nlohmann::json& j, AnimalData& d);
