/*
 * Copies CountdownManager's flag to the dot on enabling; later changes need another Refresh.
 */
#include "island/BuildNotifiInIdle.h"

#include "island/CountdownManager.h"

#include "engine/core/GameObject.h"

void BuildNotifiInIdle::OnEnable() { Refresh(); }

void BuildNotifiInIdle::Refresh() {
    if (noti) noti->SetActive(CountdownManager::HasNewBuildingCanUnlock());
}
