#pragma once
// Small helpers shared by the fighter's sources (Character*.cpp): animator parameters that may
// have no animator, pooled effects, the hit-stop, the sound table and haptics.
#include "battle/match/Slow.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/kit/ObjectPool.h"
#include "foundation/SoundEx.h"
#include "foundation/SoundManager.h"
#include "foundation/VibrateManager.h"

#include <string_view>

namespace FighterFx {

inline void SetBool(engine::Animator* a, std::string_view name, bool v) {
    if (a) a->SetBool(name, v);
}
inline void Trigger(engine::Animator* a, std::string_view name) {
    if (a) a->SetTrigger(name);
}
/// Seconds of game time the slow-motion owner holds the hit-stop; nothing without one.
inline void SetHitStop(float seconds) {
    if (Slow::Manager) Slow::Manager->duration = seconds;
}
/// A pooled effect copy for `life` seconds: strikes come often, copies are reused.
inline void SpawnFor(const engine::Prefab* prefab, const engine::Vec3& pos, const engine::Quat& rot, float life) {
    if (!prefab) return;
    if (engine::GameObject* go = engine::ObjectPool::Spawn(prefab, pos, rot)) engine::ObjectPool::Despawn(go, life);
}
// Effects go through the sound manager (created on first use; silent without an audio device).
inline Ostra::Common::SoundTable* Sounds() {
    auto* manager = Ostra::Common::SoundManager::Instance();
    return manager ? manager->SoundTable() : nullptr;
}
inline void PlaySound(engine::AudioClipPtr Ostra::Common::SoundTable::*slot) {
    if (auto* table = Sounds()) SoundEx::Play(table->*slot, 1.0f);
}
inline void PlayHaptic(Ostra::Common::HapticTypes type) {
    if (auto* v = Ostra::Common::VibrateManager::Instance()) v->Haptic(type);
}

} // namespace FighterFx
