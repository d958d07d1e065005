#include "island/BuildNotifi.h"

#include "island/CountdownManager.h"

#include "engine/core/GameObject.h"

void BuildNotifi::Start() {
    isInit = true;
    Refresh();
}

void BuildNotifi::OnEnable() {
    // The first enabling comes before Start; Start runs the check then.
    if (isInit) Refresh();
}

void BuildNotifi::Refresh() {
    if (CountdownManager::instance) CountdownManager::instance->CheckHasNewBuildingCanUnlock();
    if (noti) noti->SetActive(CountdownManager::HasNewBuildingCanUnlock());
}
