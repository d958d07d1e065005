#pragma once
#include "foundation/Entity.h"

#include <vector>

namespace engine {
class ParticleSystem;
}

/// Where an animal starved: the keeper clears it by walking into it (50 coins when the wallet
/// holds them, free otherwise).
class Tomb : public Nimbrel::Scripts::Application::Entity {
public:
    static constexpr int kClearPrice = 50;
    engine::Ref<engine::ParticleSystem> effectDead;
    engine::Ref<engine::ParticleSystem> effectDisable;
    engine::Ref<engine::Transform> skrull;

    void PlayEffect();
    /// The keeper walked in: pay if possible, clear.
    void Clear();

protected:
    void Update() override;
    void OnTriggerEnter(engine::Collider* other) override;
};

/// The tombs of the island: a pool of ten, and whether none is left to clear ("IsTombClear").
class TombManager : public Nimbrel::Node {
public:
    static inline engine::Ref<TombManager> instance;
    static constexpr int kPool = 10;
    static constexpr const char* kClearKey = "IsTombClear";
    /// Builds one tomb (set by the scene).
    static inline engine::GameObject* (*spawnTomb)(engine::Transform* parent) = nullptr;

    std::vector<engine::Ref<Tomb>> tombs;
    bool IsInitialize = false;
    bool IsCreatedTomb = false;

    static bool IsClear();
    static void SetIsClear(bool v);
    Tomb* GetDeactivateTomb();
    void CollectTomb(Tomb* tomb);
    int ActiveCount() const;

protected:
    void Awake() override;
    void OnDestroy() override;
};
