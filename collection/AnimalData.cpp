/*
 * Resolves a species record to its model template and picture, and keeps that species' progress as
 * integer preferences whose keys are a prefix plus its name. The collected list is a separate JSON
 * record, which Unlock extends before it writes the marks and raises the event. Records are looked
 * up by name through Resources, and from_json fills them from the asset's JSON, throwing on a
 * negative attack or level.
 */
#include "collection/AnimalData.h"

#include "battle/levels/LevelData.h"
#include "foundation/Events.h"
#include "persistence/DataController.h"

#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/Resources.h"
#include "engine/platform/Prefs.h"
#include "engine/render/IconCache.h"
#include "engine/render/Texture.h"

#include <algorithm>

using engine::Prefs;

const engine::Prefab* AnimalData::prefabs() const {
    if (prefabsPath.empty()) return nullptr;
    const engine::Prefab* p = engine::Prefab::Find(prefabsPath);
    if (!p) engine::Log::Warning("animal \"{}\": no model template \"{}\"", name, prefabsPath);
    return p;
}

engine::SpritePtr AnimalData::Sprite() const {
    // Only a picture that was made is cached, so a call before the icon exists returns null and a
    // later one tries again.
    if (sprite) return sprite;
    if (ui.empty() || !engine::IconCache::Has(ui)) return nullptr;
    const std::shared_ptr<engine::Texture> t = engine::IconCache::Get(ui, nullptr);
    if (!t) return nullptr;
    sprite = engine::Sprite::Create(t->glId(), engine::Vec2(t->width(), t->height()), {0, 0, 1, 1}, {0, 0, 0, 0},
                                    100.0f, ui);
    return sprite;
}

bool AnimalData::IsUnlock() const { return Prefs::GetInt(kUnlockPrefix + name, 0) == 1; }
bool AnimalData::IsMissing() const { return Prefs::GetInt(kMissingPrefix + name, 0) == 1; }
bool AnimalData::IsNew() const { return Prefs::GetInt(IsNewKey(), 0) == 1; }
void AnimalData::SetIsNew(bool v) const { Prefs::SetInt(IsNewKey(), v ? 1 : 0); }

void AnimalData::Unlock() const {
    // The list is saved first and the event raised last, so listeners already find the species
    // collected, unlocked and marked new.
    AddToCollected(name);
    Prefs::SetInt(IsNewKey(), 1);
    Prefs::SetInt(kUnlockPrefix + name, 1);
    Prefs::SetInt(kNewAnimalUnlockKey, 1);
    Nimbrel::Events::OnNewAnimalUnlocked();
}

void AnimalData::SetMissing() const { Prefs::SetInt(kMissingPrefix + name, 1); }

void AnimalData::SetMainPet() const { DataController::SetCurrentPet(name); }

AnimalData* AnimalData::GetAnimals(const std::string& name) {
    if (name.empty()) return nullptr;
    // A missing asset is logged by Resources ("not found").
    return engine::Resources::Load<AnimalData>(std::string(kFolder) + "/" + name);
}

AnimalData* AnimalData::GetCurrentAnimalJailData() {
    const LevelData* levels = engine::Resources::Load<LevelData>("Level Data");
    const int level = DataController::CurrentLevel();
    // Rejects a saved level outside the table before it is used as an index: with 40 rows, 39 is
    // the last one accepted.
    if (!levels || level < 0 || level >= levels->Length()) return nullptr;
    const LevelData::Data& row = (*levels)[level];
    if (!row.HavePet()) return nullptr;
    return GetAnimals(row.animalJail);
}

void AnimalData::AddToCollected(const std::string& name) {
    const char* key = DataController::CountOfAllAnimalsKey;
    DataController::StringArray list;
    if (Prefs::HasKey(key)) {
        const std::string text = Prefs::GetString(key, "");
        try {
            // Text that parses but has the wrong shape throws from get and is handled as damaged
            // too.
            list = nlohmann::ordered_json::parse(text).get<DataController::StringArray>();
        } catch (const std::exception& e) {
            // The damaged text stays in the log; the list is rebuilt from the unlock marks, which
            // are written per species and so survive a damaged record.
            engine::Log::Error("saved record \"{}\" cannot be read ({}): {}", key, e.what(), text);
            for (const std::string& path : engine::Resources::List(kFolder)) {
                // Keeps what follows the last slash, so "Animals Data/tiger" gives "tiger";
                // without a slash npos + 1 wraps to 0 and the whole path is kept.
                const std::string species = path.substr(path.find_last_of('/') + 1);
                if (Prefs::GetInt(kUnlockPrefix + species, 0) == 1) list.totalAnimals.push_back(species);
            }
            engine::Log::Warning("saved record \"{}\" rebuilt from the unlock marks: {} species", key,
                                 list.totalAnimals.size());
            // Unlock calls this before it writes the unlock mark, so a newly gained species is not
            // found by the scan above and is added here.
            if (std::find(list.totalAnimals.begin(), list.totalAnimals.end(), name) == list.totalAnimals.end())
                list.totalAnimals.push_back(name);
            DataController::SaveTotalAnimal(list);
            return;
        }
    }
    if (std::find(list.totalAnimals.begin(), list.totalAnimals.end(), name) != list.totalAnimals.end()) return;
    list.totalAnimals.push_back(name);
    DataController::SaveTotalAnimal(list);
}

// Absent keys take the defaults given here; name is not read from the JSON.
void from_json(const nlohmann::json& j, AnimalData& d) {
    d.prefabsPath = j.value("prefabs", std::string());
    d.attack = j.value("attack", 0.0f);
    d.health = j.value("health", 0.0f);
    d.levelRequire = j.value("levelRequire", 0);
    d.ui = j.value("ui", std::string());
    if (d.attack < 0.0f) throw std::runtime_error("attack must not be negative");
    if (d.levelRequire < 0) throw std::runtime_error("levelRequire must not be negative");
}
