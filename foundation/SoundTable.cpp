/*
 * Builds the clip table from JSON: from_json walks the slots, Clip resolves each key through
 * engine::Synth, and Load fetches the table through the resource system. A slot without a key logs
 * a warning and stays null, and reading goes on with the next one.
 */
#include "foundation/SoundTable.h"

#include "engine/audio/Synth.h"
#include "engine/core/Resources.h"

namespace Ostra::Common {

namespace {

engine::AudioClipPtr Clip(const nlohmann::json& j, const char* slot) {
    auto it = j.find(slot);
    // A value that is not a string is treated like a missing slot, since get<std::string> would
    // throw on it.
    if (it == j.end() || !it->is_string()) {
        engine::Log::Warning("Sound Table: slot \"{}\" names no clip", slot);
        return nullptr;
    }
    return engine::Synth::Get(it->get<std::string>());
}

} // namespace

SoundTable* SoundTable::Load() { return engine::Resources::Load<SoundTable>(kPath); }

void from_json(const nlohmann::json& j, SoundTable& t) {
    t.click = Clip(j, "click");
    t.bg = Clip(j, "bg");
    t.levelComplete = Clip(j, "levelComplete");
    t.levelFail = Clip(j, "levelFail");
    t.collectCoin = Clip(j, "collectCoin");
    t.dash = Clip(j, "dash");
    t.kick = Clip(j, "kick");
    t.kickFinish = Clip(j, "kickFinish");
    t.flyingDeath = Clip(j, "flyingDeath");
    t.waterSplash = Clip(j, "waterSplash");
    t.levelUp = Clip(j, "levelUp");
    // Emptied first, so reading into a filled table does not add to the old list. Entries that are
    // not strings or give no clip are dropped: ["a", 3, "b"] leaves at most two clips, none null.
    t.hit.clear();
    if (auto it = j.find("hit"); it != j.end() && it->is_array())
        for (const auto& key : *it)
            if (key.is_string())
                if (auto clip = engine::Synth::Get(key.get<std::string>())) t.hit.push_back(std::move(clip));
    if (t.hit.empty()) engine::Log::Warning("Sound Table: slot \"hit\" names no clip");
    t.win = Clip(j, "win");
    t.readyToBoom = Clip(j, "readyToBoom");
    t.boomExplosion = Clip(j, "boomExplosion");
    t.rescueBreak = Clip(j, "rescueBreak");
    t.mergeSpin = Clip(j, "mergeSpin");
    t.mergeComplete = Clip(j, "mergeComplete");
    t.collectFood = Clip(j, "collectFood");
    t.sword = Clip(j, "sword");
    t.scythe = Clip(j, "scythe");
}

} // namespace Ostra::Common
