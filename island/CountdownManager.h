#pragma once
#include "foundation/Node.h"

#include <string>
#include <vector>

class MapObjectData;
class MapObjectCountDown;

/// The build timers, one per waiting map object. It lives in the first scene and survives every
/// scene load (later copies destroy themselves), so builds progress during fights. Timers run on
/// game time only: no time passes while the application is closed.
class CountdownManager : public Nimbrel::Node {
public:
    static inline engine::Ref<CountdownManager> instance;
    static constexpr const char* kCanUnlockKey = "CanUnlockBuildings";
    static constexpr const char* kHasNewKey = "HasNewBuildingCanUnlock";

    std::vector<engine::Ref<MapObjectCountDown>> countDowns;
    std::vector<MapObjectData*> mapObjectDatas;

    void Init();
    /// Starts timing `data` unless a countdown for it runs already.
    void CreateCountdown(MapObjectData* data);
    /// Finishes a build now (the skip video): completes it exactly like a normal end.
    void ForceCompleteCountdown(MapObjectData* data);
    void OnCountdownComplete(MapObjectData* data);
    /// Ends a waiting build that has no timer like a normal end (event, hunger bonus).
    static void FinishWithoutTimer(MapObjectData* data);
    /// The running countdown of `data`, or null.
    MapObjectCountDown* Find(const MapObjectData* data) const;

    /// Owned animals (the collected-animals record).
    static int GetUnlockedAnimalQty();
    /// Announces map objects whose animal requirement became met: sets HasNewBuildingCanUnlock
    /// when one was never announced, and remembers them in "CanUnlockBuildings".
    void CheckHasNewBuildingCanUnlock();
    static bool HasNewBuildingCanUnlock();
    static void SetHasNewBuildingCanUnlock(bool v);

protected:
    void Awake() override;
    void OnDestroy() override;
};
