/*
 * Chooses the floor texture from a saved index. A saved flag asks for one step forward; Advance
 * takes it and clears the flag, so later reloads keep the same floor.
 */
#include "battle/levels/MapGenerator.h"

#include "persistence/DataController.h"

#include "engine/platform/Prefs.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

using engine::Prefs;

bool MapGenerator::Change() { return DataController::GetFlag(ChangeKey); }
void MapGenerator::SetChange(bool v) { DataController::SetFlag(ChangeKey, v); }
int MapGenerator::CurrentBG() { return Prefs::GetInt(CurrentBGKey, 0); }
void MapGenerator::SetCurrentBG(int v) { Prefs::SetInt(CurrentBGKey, v); }

int MapGenerator::Advance(int textureCount) {
    if (Change()) {
        SetCurrentBG(CurrentBG() + 1);
        SetChange(false);
    }
    // With 3 textures, stepping on from 2 gives 3, which wraps to 0. With no textures the index
    // also becomes 0, and Start returns before using it.
    if (CurrentBG() >= textureCount || CurrentBG() < 0) SetCurrentBG(0);
    return CurrentBG();
}

void MapGenerator::Start() {
    int index = Advance(static_cast<int>(textures.size()));
    if (textures.empty() || !floorRenderer) return;
    if (auto& mat = floorRenderer->material()) mat->SetTexture("_BaseMap", textures[static_cast<size_t>(index)]);
}
