#pragma once
#include "engine/core/Behaviour.h"

#include <string>
#include <vector>

/// Advances or replays the level; every change reloads the scene behind the fade.
class LevelManager : public engine::Behaviour {
public:
    static inline engine::Ref<LevelManager> Manager;
    std::vector<std::string> levels;
    bool usingLevelAvailability = false;

    /// Reports the completion, counts the level passed (the floor changes every fifth) and reloads.
    void Next();
    /// Reloads the scene for the same level.
    void Load();
    /// Lists the level templates under "Levels".
    void LoadLevel();

protected:
    void Awake() override { Manager = this; }
    void Start() override;
};
