/*
 * Fills the step widgets for the block of five levels that holds the current one. Init uses
 * levelStepUis as it stands and does not call InitUI, so the list must be filled beforehand.
 */
#include "ui/ProgressLevel.h"

#include "battle/levels/LevelData.h"
#include "ui/LevelStepUI.h"
#include "persistence/DataController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <string>

using namespace engine;

void ProgressLevel::Init() {
    if (!levelData) levelData = Resources::Load<LevelData>("Level Data");
    const int c = DataController::CurrentLevel();
    if (world) world->SetText("World " + std::to_string(c / kSteps + 1));
    // Integer division finds the block: level index 7 gives World 2 and start 5, so the strip
    // covers rows 5 to 9.
    const int start = c < 1 ? 0 : (c / kSteps) * kSteps;
    // A list shorter than five is drawn as far as it goes.
    const int steps = std::min(kSteps, static_cast<int>(levelStepUis.size()));
    for (int i = 0; i < steps; ++i) {
        LevelStepUI* step = levelStepUis[static_cast<size_t>(i)].get();
        if (!step) continue;
        const int row = start + i;
        // Past the end of the table a step is drawn plain.
        const bool inTable = levelData && row < levelData->Length();
        const bool haveBoss = inTable && (*levelData)[row].Boss > 0;
        const bool havePet = inTable && (*levelData)[row].HavePet();
        // The chest sits on the third step of the first world, the second of every later one.
        const bool haveChest = i == (start == 0 ? 2 : 1);
        // With level index 7, rows 5 and 6 are marked as passed and row 7 as current.
        step->Init(haveBoss, havePet, row < c, haveChest);
        step->MarkCurrent(row == c);
    }
}

void ProgressLevel::InitUI() {
    // Emptied first, so a second call does not list the same children twice.
    levelStepUis.clear();
    Transform* t = transform();
    for (int i = 0; i < t->childCount(); ++i) {
        if (auto* s = t->GetChild(i)->gameObject()->GetComponent<LevelStepUI>()) levelStepUis.emplace_back(s);
    }
}
