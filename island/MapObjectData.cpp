/*
 * Reads and writes how far the player has got with a map object. The level chain is filled from
 * JSON by the from_json functions, while the progress stays in Prefs and is read again at each
 * call, which is why even the methods that write it are const. The saved index picks the level,
 * and the waiting flag blocks the next purchase until the build ends. The object's name starts
 * each key, so two objects with the same name would share their progress.
 */
#include "island/MapObjectData.h"

#include "engine/core/Resources.h"
#include "engine/platform/Prefs.h"

#include <algorithm>
#include <stdexcept>

using engine::Prefs;

int MapObjectData::GetUnlockedMapObjectIndex() const { return Prefs::GetInt(name + "_Index", -1); }

bool MapObjectData::IsUnlockAll() const {
    return GetUnlockedMapObjectIndex() + 1 == static_cast<int>(objectDatas.size());
}

bool MapObjectData::CanUnlock() const {
    // With three levels, an index of -1, 0 or 1 passes and 2 is the last level. The cast keeps the
    // comparison signed: against an unsigned size, -1 would become a huge number and the first
    // level could not be bought.
    return GetUnlockedMapObjectIndex() < static_cast<int>(objectDatas.size()) - 1 && !IsWaiting();
}

const ObjectData* MapObjectData::GetCurrentObjectData() const {
    int i = GetUnlockedMapObjectIndex();
    if (i < 0 || i >= static_cast<int>(objectDatas.size())) return nullptr;
    return &objectDatas[static_cast<size_t>(i)];
}

const ObjectData* MapObjectData::GetNextUnlockObjectData() const {
    int i = GetUnlockedMapObjectIndex() + 1;
    // After the last of three levels the index is 2, so i is 3 and equals the size: null.
    if (i < 0 || i >= static_cast<int>(objectDatas.size())) return nullptr;
    return &objectDatas[static_cast<size_t>(i)];
}

bool MapObjectData::IsWaiting() const { return Prefs::GetInt(name + "_Waiting", 0) == 1; }

void MapObjectData::SetIsWaiting(bool waiting) const { Prefs::SetInt(name + "_Waiting", waiting ? 1 : 0); }

int MapObjectData::WaitTime() const { return Prefs::GetInt(name + "_Waiting_Time", 0); }

void MapObjectData::SetWaitTime(int seconds) const {
    Prefs::SetInt(name + "_Waiting_Time", seconds);
    if (seconds <= 0) SetIsWaiting(false);
}

int MapObjectData::GetDefaultWaitTime() const {
    const ObjectData* cur = GetCurrentObjectData();
    return cur ? static_cast<int>(cur->buildTime) : 0;
}

void MapObjectData::UnlockNextMapObject() const {
    if (!CanUnlock()) return;
    int next = GetUnlockedMapObjectIndex() + 1;
    Prefs::SetInt(name + "_Index", next);
    // The waiting flag goes last: a sub-second build still waits, with 0 s left.
    SetWaitTime(static_cast<int>(objectDatas[static_cast<size_t>(next)].buildTime));
    SetIsWaiting(true);
}

std::vector<MapObjectData*> MapObjectData::LoadAll(const std::string& folder) {
    return engine::Resources::LoadAll<MapObjectData>(folder);
}

std::vector<MapObjectData*> MapObjectData::LoadSorted(const std::string& folder) {
    std::vector<MapObjectData*> all = LoadAll(folder);
    std::stable_sort(all.begin(), all.end(),
                     [](const MapObjectData* a, const MapObjectData* b) { return a->sortOrder < b->sortOrder; });
    return all;
}

// A key read with at() must be present or it throws; one read with value() is optional and falls
// back to the default given.
void from_json(const nlohmann::json& j, ObjectData& d) {
    d.sprite = j.value("sprite", std::string());
    d.mapObject = j.at("mapObject").get<std::string>();
    d.name = j.at("name").get<std::string>();
    d.price = j.at("price").get<int>();
    d.buildTime = j.at("buildTime").get<float>();
    d.additionHungerPoint = j.value("additionHungerPoint", 0);
    if (d.price < 0) throw std::invalid_argument("level \"" + d.name + "\": price below 0");
    if (d.buildTime < 0) throw std::invalid_argument("level \"" + d.name + "\": buildTime below 0");
}

void from_json(const nlohmann::json& j, MapObjectData& d) {
    // Read first, so that the later error messages can say which object is refused.
    d.name = j.at("name").get<std::string>();
    if (d.name.empty()) throw std::invalid_argument("map object without a name");
    if (d.name.find('/') != std::string::npos)
        throw std::invalid_argument("map object name \"" + d.name + "\" holds \"/\"");
    int type = j.at("mapObjectType").get<int>();
    if (type != 0 && type != 1) throw std::invalid_argument("mapObjectType must be 0 or 1");
    d.mapObjectType = static_cast<MapObjectType>(type);
    d.sortOrder = j.value("sortOrder", 0);
    d.petRequire = j.value("petRequire", 0);
    // Runs the ObjectData reader on each element, so one bad level throws out of here and refuses
    // the whole object.
    d.objectDatas = j.at("objectDatas").get<std::vector<ObjectData>>();
    if (d.objectDatas.empty()) throw std::invalid_argument("map object \"" + d.name + "\" has no level");
}
