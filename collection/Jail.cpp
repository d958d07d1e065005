/*
 * Runs a cage from its spawn to its breaking: one animal's model is put inside, the match is told
 * of the cage, and a strike event frees the animal. Init can be reached from Awake or from
 * SpawnForCurrentLevel, and init_ lets just the first call through. Init then subscribes Break to
 * GameConfig::OnCageStruck; Break unsubscribes, sets off the visuals, calls Unlock and has the
 * match drop the cage. broken_ tells OnDestroy whether the match may still be waiting for this
 * cage.
 */
#include "collection/Jail.h"

#include "collection/AnimalData.h"
#include "collection/NotificationPet.h"

#include "battle/fighters/Character.h"
#include "battle/match/GameConfig.h"
#include "battle/match/Slow.h"
#include "foundation/SoundEx.h"
#include "foundation/SoundManager.h"
#include "foundation/SoundTable.h"
#include "persistence/DataController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tweening.h"

using namespace engine;

namespace {
constexpr float kHeartHeight = 1.5f;
} // namespace

Jail* Jail::SpawnForCurrentLevel(const Vec3& position, const Quat& rotation) {
    AnimalData* d = AnimalData::GetCurrentAnimalJailData();
    if (!d) {
        Log::Error("Jail: level {} names no species with an asset; no cage this level", DataController::CurrentLevel());
        return nullptr;
    }
    const Prefab* t = Prefab::Find(kPrefabPath);
    if (!t) {
        Log::Error("Jail: no template \"{}\"", kPrefabPath);
        return nullptr;
    }
    Jail* jail = Object::Instantiate(t, position, rotation)->GetComponent<Jail>();
    if (!jail) {
        Log::Error("Jail: template \"{}\" has no Jail", kPrefabPath);
        return nullptr;
    }
    // Awake may already have run Init during Instantiate; a second call would only log a warning.
    if (!jail->isInit()) jail->Init(d);
    return jail;
}

void Jail::Awake() {
    if (!init_) Init(AnimalData::GetCurrentAnimalJailData());
}

void Jail::Init(AnimalData* animalData) {
    if (init_) {
        Log::Warning("Jail: initialised twice; keeping \"{}\"", data ? data->name : "");
        return;
    }
    // Set before the null check, so a cage without an animal also counts as initialised and a
    // later Init returns at the top. Its data stays null, which makes Break and Unlock return
    // early.
    init_ = true;
    if (!animalData) {
        Log::Error("Jail: the level names no species with an asset; no cage this level");
        gameObject()->SetActive(false);
        Object::Destroy(gameObject());
        return;
    }
    data = animalData;
    if (GameConfig::Manager) GameConfig::Manager->InitJail(this);
    GameConfig::OnCageStruck.AddListener(Delegate<void()>::Bind(this, &Jail::Break));
    if (const Prefab* model = animalData->prefabs(); model && parent) {
        GameObject* go = Object::Instantiate(model, parent.get());
        go->transform()->SetLocalPosition(Vec3(0.0f));
        go->transform()->SetLocalRotation(Quat(1, 0, 0, 0));
    }
}

void Jail::OnDestroy() {
    GameConfig::OnCageStruck.RemoveListener(Delegate<void()>::Bind(this, &Jail::Break));
    // A cage removed by other means must not hold the win for ever.
    if (!broken_ && GameConfig::Manager && GameConfig::Manager->jail.get() == this) GameConfig::Manager->jail = nullptr;
}

void Jail::Break() {
    if (broken_ || !data) return;
    broken_ = true;
    GameConfig::OnCageStruck.RemoveListener(Delegate<void()>::Bind(this, &Jail::Break));
    // With the holder at (2, 0, 5) the hearts appear at (2, 1.5, 5); without a holder the cage's
    // own position is used.
    const Vec3 heartAt = (parent ? parent->position() : transform()->position()) + Vec3(0.0f, kHeartHeight, 0.0f);
    if (effectHeart) Object::Instantiate(effectHeart, heartAt, Quat(1, 0, 0, 0));
    if (jailBreak) {
        GameObject* pieces = jailBreak.get();
        pieces->SetActive(true);
        // Moved out of the cage, because the cage is deactivated at the end of Break and would
        // take its children out of view with it. The animal's holder and the dust are detached
        // below for the same reason.
        pieces->transform()->SetParent(nullptr, true);
        for (int i = 0; i < pieces->transform()->childCount(); ++i)
            DOScale(pieces->transform()->GetChild(i), 0.0f, kPiecesSeconds);
        Object::Destroy(pieces, kPiecesSeconds);
    }
    // The animal is gained before the win is checked, so the win's listeners see it owned.
    Unlock(true);
    if (GameConfig::Manager) GameConfig::Manager->RemoveJail();
    if (parent) parent->SetParent(nullptr, true);
    if (breakEffect) {
        breakEffect->transform()->SetParent(nullptr, true);
        breakEffect->Play(true);
    }
    if (auto* table = Ostra::Common::SoundManager::Instance()->SoundTable()) SoundEx::Play(table->rescueBreak, 1.0f);
    gameObject()->SetActive(false);
}

void Jail::Unlock(bool b) {
    if (!data) return;
    if (b) {
        data->Unlock();
        NotificationPet::SetNewPet(true);
        DataController::SetNewPetMerge(true);
    } else {
        data->SetMissing();
    }
    // Runs for both outcomes, so a gained and a missing animal alike lift the forced pause.
    if (Slow::Manager) Slow::Manager->ForcePause(false);
}
