#pragma once
#include "engine/audio/AudioClip.h"

#include <nlohmann/json.hpp>

#include <vector>

namespace Ostra::Common {

/// Every clip the game plays, from the asset "Sound Table": each slot names a synthesised clip
/// key (engine::Synth). A missing or unknown key leaves its slot null, which plays nothing.
struct SoundTable {
    static constexpr const char* kPath = "Sound Table";

    engine::AudioClipPtr click;
    engine::AudioClipPtr bg;            ///< default music, started when the sound manager wakes
    engine::AudioClipPtr levelComplete; ///< authored, not played
    engine::AudioClipPtr levelFail;
    engine::AudioClipPtr collectCoin;
    engine::AudioClipPtr dash;
    engine::AudioClipPtr kick;
    engine::AudioClipPtr kickFinish;
    engine::AudioClipPtr flyingDeath;
    engine::AudioClipPtr waterSplash;
    engine::AudioClipPtr levelUp;
    std::vector<engine::AudioClipPtr> hit; ///< one picked at random with `kick`
    engine::AudioClipPtr win;
    engine::AudioClipPtr readyToBoom;
    engine::AudioClipPtr boomExplosion;
    engine::AudioClipPtr rescueBreak;
    engine::AudioClipPtr mergeSpin;
    engine::AudioClipPtr mergeComplete;
    engine::AudioClipPtr collectFood;
    engine::AudioClipPtr sword;
    engine::AudioClipPtr scythe;

    /// The table of the assets, loaded once for the run; null (logged) when the asset is missing.
    static SoundTable* Load();
};

void from_json(const nlohmann::json& j, SoundTable& table);

} // namespace Ostra::Common
