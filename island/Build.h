#pragma once
#include "foundation/Node.h"

#include <vector>

class MapObjectCellView;

/// The build screen: a Buildings tab and a Decor tab, one cell per map object.
class Build : public Nimbrel::Node {
public:
    enum class State { Building = 0, Decor = 1 };
    static inline engine::Ref<Build> instance;

    State currentState = State::Building;
    engine::Ref<engine::GameObject> buildingOn, buildingOff, decorOn, decorOff;
    engine::Ref<engine::GameObject> buildingList, decorList;
    /// The animated box.
    engine::Ref<engine::Transform> panel;
    engine::Ref<engine::GameObject> popupParent;
    engine::Ref<engine::GameObject> closeUnder;
    std::vector<engine::Ref<MapObjectCellView>> buildingCells, decorCells;

    void Init();
    void Show();
    void Hide();
    bool isShown() const;
    void OnBuildingButtonClicked();
    void OnDecorButtonClicked();
    /// Re-reads every cell of both tabs.
    void RefreshCells();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void UpdateTabs();
    void OnCountdown(class MapObjectData*);
};
