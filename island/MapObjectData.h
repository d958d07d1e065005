#pragma once
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

enum class MapObjectType { Building = 0, Decor = 1 };

/// One level of a map object: level 0 builds it, each later level upgrades it.
struct ObjectData {
    /// Icon key in the build screen.
    std::string sprite;
    /// Template path of the model placed on the island for this level ("Prefabs/Island/...").
    std::string mapObject;
    std::string name;
    /// Coins; 0 = free.
    int price = 0;
    /// Seconds of building after purchase.
    float buildTime = 0.0f;
    /// Added to the island's maximum and current hunger points when the build ends.
    int additionHungerPoint = 0;
};

/// A building or decoration of the island with its chain of levels. The saved state is three keys
/// per object: name + "_Index" (highest bought level, -1 none), name + "_Waiting" (1 while the
/// bought level builds) and name + "_Waiting_Time" (whole seconds left, rounded up).
class MapObjectData {
public:
    static constexpr const char* kFolder = "IdleMap/MapObjectDatas";
    static constexpr const char* kBuildingFolder = "IdleMap/MapObjectDatas/Building";
    static constexpr const char* kDecorFolder = "IdleMap/MapObjectDatas/Decor";

    MapObjectType mapObjectType = MapObjectType::Building;
    std::string name;
    int sortOrder = 0;
    std::vector<ObjectData> objectDatas;
    int petRequire = 0;

    int GetUnlockedMapObjectIndex() const;
    bool IsFirstUnlock() const { return GetUnlockedMapObjectIndex() == -1; }
    bool IsUnlockAll() const;
    bool CanUnlock() const;
    /// Null when nothing is built.
    const ObjectData* GetCurrentObjectData() const;
    /// Null when the last level is bought.
    const ObjectData* GetNextUnlockObjectData() const;
    bool IsWaiting() const;
    void SetIsWaiting(bool waiting) const;
    int WaitTime() const;
    /// Writing 0 or less also ends the waiting.
    void SetWaitTime(int seconds) const;
    /// The current level's build time in whole seconds; 0 when nothing is built.
    int GetDefaultWaitTime() const;
    /// Buys the next level when CanUnlock: index + 1, the full build time left, waiting.
    void UnlockNextMapObject() const;

    /// Every map object below `folder` in load order, refused ones left out (logged).
    static std::vector<MapObjectData*> LoadAll(const std::string& folder = kFolder);
    /// LoadAll, ordered by sortOrder (stable), as the build lists show them.
    static std::vector<MapObjectData*> LoadSorted(const std::string& folder);
};

/// Throws (so the asset is refused) on a name that is empty or holds "/": the saved notice list
/// "CanUnlockBuildings" is split at "/".
void from_json(const nlohmann::json& j, MapObjectData& d);
void from_json(const nlohmann::json& j, ObjectData& d);
