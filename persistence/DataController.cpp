/*
 * Reads and writes shared progress through Prefs, either as plain numbers and strings or as JSON
 * records through the Save and Load templates. Nothing is cached here, so each getter goes back to
 * Prefs. Changing the pet or the hero's stats also raises an event, after the store, so that
 * listeners can read the new value back. The launch flags are separate: they are static variables
 * and never reach Prefs.
 */
#include "persistence/DataController.h"

#include "foundation/Events.h"

using engine::Prefs;

// The level setters store what they are given without clamping; the accepted ranges for these keys
// are listed in SavedKeys.
int DataController::CurrentLevel() { return Prefs::GetInt(CurrentLevelKey, 0); }
void DataController::SetCurrentLevel(int v) { Prefs::SetInt(CurrentLevelKey, v); }
int DataController::CurrentLevelDisplay() { return Prefs::GetInt(CurrentLevelDisplayKey, 0); }
void DataController::SetCurrentLevelDisplay(int v) { Prefs::SetInt(CurrentLevelDisplayKey, v); }
std::string DataController::CurrentPet() { return Prefs::GetString(CurrentPetKey, ""); }
void DataController::SetCurrentPet(const std::string& v) {
    Prefs::SetString(CurrentPetKey, v);
    Nimbrel::Events::OnPetChanged();
}
bool DataController::IsShowTutorials() { return GetFlag(IsShowTutorialsKey); }
void DataController::SetIsShowTutorials(bool v) { SetFlag(IsShowTutorialsKey, v); }
bool DataController::IsShowTutorialWeapon() { return GetFlag(ShowTutorialWeaponKey); }
void DataController::SetIsShowTutorialWeapon(bool v) {
    if (v) Prefs::SetInt(ShowTutorialWeaponKey, 1);
}
bool DataController::IsShowTutorialsPet() { return GetFlag(IsShowTutorialsPetKey); }
void DataController::SetIsShowTutorialsPet(bool v) { SetFlag(IsShowTutorialsPetKey, v); }
bool DataController::IsShowTutorialsStats() { return GetFlag(IsShowTutorialsStatsKey); }
void DataController::SetIsShowTutorialsStats(bool v) { SetFlag(IsShowTutorialsStatsKey, v); }
bool DataController::NewPetMerge() { return GetFlag(NewPetMergeKey); }
void DataController::SetNewPetMerge(bool v) { SetFlag(NewPetMergeKey, v); }
int DataController::CountOfAnimalMerge() { return Prefs::GetInt(CountOfAnimalMergeKey, 0); }
void DataController::SetCountOfAnimalMerge(int v) { Prefs::SetInt(CountOfAnimalMergeKey, v); }

CharacterData DataController::LoadCharacterData() { return Load<CharacterData>(CharacterDataKey).value_or(CharacterData{}); }

void DataController::SaveCharacterData(const CharacterData& data) {
    // Save first: a listener that calls LoadCharacterData during the event must find the new
    // levels.
    Save(CharacterDataKey, data);
    Nimbrel::Events::OnCharacterStatsChanged();
}

// An absent list and an unreadable one both come back empty, so callers cannot tell them apart.
DataController::StringArray DataController::LoadTotalAnimal() {
    return Load<StringArray>(CountOfAllAnimalsKey).value_or(StringArray{});
}

void DataController::SaveTotalAnimal(const StringArray& list) { Save(CountOfAllAnimalsKey, list); }

void DataController::AddTotalAnimal(const std::string& key) {
    StringArray list = LoadTotalAnimal();
    // The list is kept free of duplicates by this exact, case-sensitive comparison;
    // SaveTotalAnimal itself does not check.
    for (const auto& k : list.totalAnimals)
        if (k == key) return;
    list.totalAnimals.push_back(key);
    SaveTotalAnimal(list);
}

// Statics last as long as the process, so a fresh start within the same process needs this call to
// bring back the launch values.
void DataController::ResetLaunchFlags() {
    IsShowSpecialOfferPet = false;
    IsShowSpecialOfferBuild = false;
    IsShowSpecialOfferPlayAgain = false;
    LoseLevel = kNoLoss;
    ShowSpecialOfferNextLevel = false;
}

void to_json(nlohmann::ordered_json& j, const DataController::StringArray& a) {
    j = nlohmann::ordered_json::object();
    j["totalAnimals"] = a.totalAnimals;
    j["Length"] = a.Length();
}

void from_json(const nlohmann::ordered_json& j, DataController::StringArray& a) {
    // A missing or mistyped member throws here; Load catches it, logs a warning and yields no
    // record.
    a.totalAnimals = j.at("totalAnimals").get<std::vector<std::string>>();
}
