#pragma once
#include "engine/core/Behaviour.h"

#include <vector>

namespace engine {
class Text;
}
class LevelData;
class LevelStepUI;

/// The strip of the five levels of the current world, filled when it starts.
class ProgressLevel : public engine::Behaviour {
public:
    static constexpr int kSteps = 5;
    static constexpr const char* kPrefabPath = "UI/Progress Level";

    std::vector<engine::Ref<LevelStepUI>> levelStepUis; ///< the five steps, in order
    /// The level table; "Level Data" when unset (not owned).
    LevelData* levelData = nullptr;
    engine::Ref<engine::Text> world;

    void Init();
    /// Collects the LevelStepUI children, in child order, into levelStepUis.
    void InitUI();

protected:
    void Start() override { Init(); }
};
