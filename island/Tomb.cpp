/*
 * Walking into a tomb charges the coin price if the wallet can cover it, then clears the tomb
 * either way. The trigger reacts to an IdleCharacter and calls Clear, which hands the tomb to
 * TombManager; the manager deactivates it and saves the cleared flag once no tomb is active. Awake
 * fills the pool with inactive tombs, so being inactive is what marks one as free for
 * GetDeactivateTomb.
 */
#include "island/Tomb.h"

#include "island/IdleCharacter.h"

#include "progression/CoinHolder.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/platform/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"

void Tomb::PlayEffect() {
    if (effectDead) effectDead->Play();
}

void Tomb::Update() {
    if (!skrull) return;
    if (engine::Camera* c = engine::Camera::main()) skrull->SetRotation(c->transform()->rotation());
}

void Tomb::OnTriggerEnter(engine::Collider* other) {
    if (!other || !gameObject()->activeInHierarchy()) return;
    if (!other->gameObject()->GetComponent<IdleCharacter>()) return;
    Clear();
}

void Tomb::Clear() {
    // A wallet of 50 pays and drops to 0; a wallet of 49 pays nothing and the tomb still goes.
    if (CoinHolder::Coin() >= kClearPrice) {
        // Without a CoinHolder the wallet is written directly, and the comma expression counts
        // that as paid.
        bool paid = CoinHolder::Instance ? CoinHolder::Instance->TryRemove(kClearPrice)
                                         : (CoinHolder::SetCoin(CoinHolder::Coin() - kClearPrice), true);
        if (paid && IdleCharacter::instance) IdleCharacter::instance->PlayDecreaseEffect();
    }
    if (TombManager::instance) TombManager::instance->CollectTomb(this);
    else gameObject()->SetActive(false);
    if (effectDisable) {
        engine::Transform* t = effectDisable->gameObject()->transform();
        engine::Vec3 p = t->position();
        // The tomb is inactive by now and would keep a child effect from playing, so the effect is
        // detached and held at its world position.
        t->SetParent(nullptr, true);
        t->SetPosition(p);
        effectDisable->Play();
    }
}

bool TombManager::IsClear() { return engine::Prefs::GetInt(kClearKey, 0) == 1; }

void TombManager::SetIsClear(bool v) { engine::Prefs::SetInt(kClearKey, v ? 1 : 0); }

void TombManager::Awake() {
    instance = this;
    for (int i = 0; i < kPool; ++i) {
        engine::GameObject* go = spawnTomb ? spawnTomb(gameObject()->transform())
                                           : engine::GameObject::Create("Tomb", gameObject()->transform());
        Tomb* t = go->GetComponent<Tomb>();
        if (!t) t = go->AddComponent<Tomb>();
        go->SetActive(false);
        tombs.emplace_back(t);
    }
    IsInitialize = true;
}

void TombManager::OnDestroy() {
    // A manager that was already replaced leaves the newer instance in place.
    if (instance.get() == this) instance = nullptr;
}

Tomb* TombManager::GetDeactivateTomb() {
    for (auto& t : tombs)
        if (t && !t->gameObject()->activeSelf()) return t.get();
    return nullptr;
}

int TombManager::ActiveCount() const {
    int n = 0;
    for (const auto& t : tombs) n += t && t->gameObject()->activeSelf();
    return n;
}

void TombManager::CollectTomb(Tomb* tomb) {
    if (!tomb) return;
    // Deactivate before counting, or the last tomb would count itself and the flag would not be
    // saved.
    tomb->gameObject()->SetActive(false);
    if (ActiveCount() == 0) SetIsClear(true);
}
