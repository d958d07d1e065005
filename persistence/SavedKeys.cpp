/*
 * Describes the saved keys in two tables, one for types and defaults and one for the limits of
 * numeric values. Find maps a stored key to its entry, trying fixed names first and then families
 * built around a name. Range goes through Find and uses the entry's own key to look up the limits,
 * so a whole family shares one pair.
 */
#include "persistence/SavedKeys.h"

using T = engine::Prefs::Type;

namespace {
// Fields follow SavedKey's order: key, type, int, float and string default, then the family flag.
// Omitted ones keep the struct's defaults, so {"food_qty", T::Int} means 0. DataController passes
// its own defaults to Prefs, so a change here must be matched there.
constexpr SavedKey kKeys[] = {
    {"character_data", T::String, 0, 0, ""},
    {"current_level", T::Int},
    {"current_level_display", T::Int},
    {"current_pet", T::String, 0, 0, ""},
    {"is_show_tutorials", T::Int},
    {"Show_Tut_Weapon", T::Int},
    {"Is_Show_Tutorials_Pet", T::Int},
    {"Is_Show_Tutorials_Stats", T::Int},
    {"new_pet_merge", T::Int},
    {"Count_Of_Animal_Merge", T::Int},
    {"Count_Of_All_Animal_Merge", T::String, 0, 0, ""},
    {"total_coin", T::Int, 200},
    {"food_qty", T::Int},
    {"HungerPoint", T::Float, 0, 10.0f},
    {"MaxHungerPoint", T::Float, 0, 20.0f},
    {"FirstTimeFeed", T::Int},
    {"IsTombClear", T::Int},
    {"HasNewBuildingCanUnlock", T::Int},
    {"CanUnlockBuildings", T::String, 0, 0, ""},
    {"_Index", T::Int, -1, 0, "", true},
    {"_Waiting", T::Int, 0, 0, "", true},
    {"_Waiting_Time", T::Int, 0, 0, "", true},
    {"animals_unlock_", T::Int, 0, 0, "", true},
    {"is_new_", T::Int, 0, 0, "", true},
    {"animals_missing_", T::Int, 0, 0, "", true},
    {"nimbrel_new_animal_unlock", T::Int},
    {"new_pet_key", T::Int},
    {"CurrentHit_", T::Int, 0, 0, "", true},
    {"currentOutfit", T::String, 0, 0, "Default"},
    {"currentOutfitProgress", T::Float},
    {"NextUnlockOutfit", T::Int},
    {"outfit_", T::Int, 0, 0, "", true},
    {"is_play_again", T::Int},
    {"change_background_map", T::Int},
    {"current_bg", T::Int},
    {"Show_Tutorial_Max_Point", T::Int},
    {"Rate", T::Int},
    {"Level_Rate_Showed", T::Int},
    {"fun_fact", T::Int},
    {"Count_Of_Play_Time", T::Int},
    {"sound", T::Int},
    {"music", T::Int},
    {"vibrate", T::Int},
    {"aim_assist", T::Int},
};

// Limits are inclusive in name and held as doubles, which represent every 32-bit int exactly and
// also serve the float keys.
struct Bound {
    std::string_view key;
    double lo, hi;
};
constexpr double kCount = SavedKeys::kMaxCount;
constexpr double kIndex = 1'000'000; // row and catalogue indices
// Each key must be spelled as in kKeys, or its limits are never found. A default should lie within
// its limits, which is why "_Index" starts at -1.
constexpr Bound kBounds[] = {
    {"current_level", 0, kIndex},
    {"current_level_display", 0, kCount},
    {"Count_Of_Animal_Merge", 0, kCount},
    {"total_coin", 0, kCount},
    {"food_qty", 0, kCount},
    {"HungerPoint", 0, kIndex},
    {"MaxHungerPoint", 0, kIndex},
    {"_Index", -1, kIndex},
    {"_Waiting_Time", 0, kCount},
    {"CurrentHit_", 0, kCount},
    {"currentOutfitProgress", 0, 100},
    {"NextUnlockOutfit", 0, kIndex},
    {"current_bg", 0, kIndex},
    {"Level_Rate_Showed", 0, kCount},
    {"fun_fact", 0, kIndex},
    {"Count_Of_Play_Time", 0, kCount},
};

// A leading underscore alone decides the matching side: "_Index" is looked for at the end of a
// stored key, "outfit_" at the start.
bool IsSuffix(std::string_view k) { return !k.empty() && k.front() == '_'; }
} // namespace

std::span<const SavedKey> SavedKeys::All() { return kKeys; }

const SavedKey* SavedKeys::Find(std::string_view stored) {
    for (const SavedKey& k : kKeys)
        if (!k.prefix && k.key == stored) return &k;
    // Longest family first, so "_Waiting_Time" wins over "_Waiting".
    const SavedKey* best = nullptr;
    for (const SavedKey& k : kKeys) {
        // The name part must not be empty, so a bare "_Index" matches no family.
        if (!k.prefix || stored.size() <= k.key.size()) continue;
        bool match = IsSuffix(k.key) ? stored.ends_with(k.key) : stored.starts_with(k.key);
        // A key can fit two families: "outfit_A_Index" matches "outfit_" (7 characters) and
        // "_Index" (6), and the longer wins. On equal length the earlier entry stays.
        if (match && (!best || k.key.size() > best->key.size())) best = &k;
    }
    return best;
}

std::optional<engine::PrefsRange> SavedKeys::Range(std::string_view stored) {
    const SavedKey* k = Find(stored);
    if (!k) return std::nullopt;
    // "Barn_Index" resolves to the "_Index" entry and so gets -1 to 1,000,000.
    for (const Bound& b : kBounds)
        if (b.key == k->key) return engine::PrefsRange{b.lo, b.hi};
    return std::nullopt;
}
