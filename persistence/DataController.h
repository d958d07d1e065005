#pragma once
#include "persistence/CharacterData.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/platform/Prefs.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

/// Facade over the saved values several subsystems share. Flags are stored 1/0 and only 1 reads
/// as true; every read has a default; nothing deletes keys.
class DataController : public engine::Behaviour {
public:
    static constexpr const char* CharacterDataKey = "character_data";
    static constexpr const char* CurrentLevelKey = "current_level";
    static constexpr const char* CurrentLevelDisplayKey = "current_level_display";
    static constexpr const char* CurrentPetKey = "current_pet";
    static constexpr const char* IsShowTutorialsKey = "is_show_tutorials";
    static constexpr const char* NewPetMergeKey = "new_pet_merge";
    static constexpr const char* IsShowTutorialsPetKey = "Is_Show_Tutorials_Pet";
    static constexpr const char* IsShowTutorialsStatsKey = "Is_Show_Tutorials_Stats";
    static constexpr const char* CountOfAnimalMergeKey = "Count_Of_Animal_Merge";
    static constexpr const char* CountOfAllAnimalsKey = "Count_Of_All_Animal_Merge";
    static constexpr const char* CountOfNewAnimalsKey = "Count_Of_New_Animal_Merge";
    static constexpr const char* ShowTutorialWeaponKey = "Show_Tut_Weapon";

    /// Every animal ever unlocked, each once. JSON: {"totalAnimals":[...],"Length":N}; Length is
    /// written and ignored when read.
    struct StringArray {
        std::vector<std::string> totalAnimals;
        int Length() const { return static_cast<int>(totalAnimals.size()); }
    };

    static int CurrentLevel();
    static void SetCurrentLevel(int v);
    static int CurrentLevelDisplay();
    static void SetCurrentLevelDisplay(int v);
    static std::string CurrentPet();
    /// Raises PetChanged after storing, even when the value is unchanged.
    static void SetCurrentPet(const std::string& v);
    static bool IsShowTutorials();
    static void SetIsShowTutorials(bool v);
    static bool IsShowTutorialWeapon();
    /// Only ever turns the flag on: false stores nothing.
    static void SetIsShowTutorialWeapon(bool v);
    static bool IsShowTutorialsPet();
    static void SetIsShowTutorialsPet(bool v);
    static bool IsShowTutorialsStats();
    static void SetIsShowTutorialsStats(bool v);
    static bool NewPetMerge();
    static void SetNewPetMerge(bool v);
    static int CountOfAnimalMerge();
    static void SetCountOfAnimalMerge(int v);

    /// The stored record, or all levels 0 (not stored) when absent or unreadable.
    static CharacterData LoadCharacterData();
    /// Stores the record, then raises CharacterStatsChanged.
    static void SaveCharacterData(const CharacterData& data);
    static StringArray LoadTotalAnimal();
    static void SaveTotalAnimal(const StringArray& list);
    /// Appends `key` unless present (then nothing is written).
    static void AddTotalAnimal(const std::string& key);

    template <typename T> static void Save(const std::string& path, const T& objects) {
        nlohmann::ordered_json j = objects;
        // A name that is not valid UTF-8 is stored with replacement characters rather than throwing.
        engine::Prefs::SetString(path, j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
    }
    template <typename T> static std::optional<T> Load(const std::string& path) {
        if (!engine::Prefs::HasKey(path)) return std::nullopt;
        try {
            return nlohmann::ordered_json::parse(engine::Prefs::GetString(path)).get<T>();
        } catch (const std::exception& e) {
            engine::Log::Warning("saved record \"{}\" cannot be read ({}); using none", path, e.what());
            return std::nullopt;
        }
    }

    static bool GetFlag(std::string_view key) { return engine::Prefs::GetInt(key, 0) == 1; }
    static void SetFlag(std::string_view key, bool v) { engine::Prefs::SetInt(key, v ? 1 : 0); }

    // Per-launch guards: never saved, false (0) at every launch.
    static inline bool IsShowSpecialOfferPet = false;
    static inline bool IsShowSpecialOfferBuild = false;
    static inline bool IsShowSpecialOfferPlayAgain = false;
    /// The shown level of this run's last loss; kNoLoss before the first (a level display is >= 0,
    /// so a first loss of the first level is not taken for a second one).
    static constexpr int kNoLoss = -1;
    static inline int LoseLevel = kNoLoss;
    static inline bool ShowSpecialOfferNextLevel = false;
    static void ResetLaunchFlags();
};

void to_json(nlohmann::ordered_json& j, const DataController::StringArray& a);
void from_json(const nlohmann::ordered_json& j, DataController::StringArray& a);
