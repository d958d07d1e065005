/*
 * Hands out pooled coins for bursts and settles their value in the wallet. A coin counts as free
 * when its game object is inactive, so activation alone marks it as taken. ExplosionCoin raises
 * onGround_ for each coin it bursts, and the coins report back through OnCoinPicked, which lowers
 * it and credits the wallet, then OnCoinArrived, which releases the held amount on the counter.
 * Whatever onGround_ still holds when the manager is destroyed is credited there.
 */
#include "island/CollectableCoinManager.h"

#include "island/CollectableCoin.h"

#include "foundation/SoundEx.h"
#include "foundation/SoundManager.h"
#include "foundation/SoundTable.h"
#include "progression/CoinHolder.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"

using namespace engine;

void CollectableCoinManager::Awake() {
    instance = this;
    // Loaded before the pool is filled, because Create() instantiates the template if there is one
    // and otherwise builds a bare object.
    collectableCoinTemplate = Resources::LoadPrefab(kTemplatePath);
    if (!collectableCoinTemplate) Log::Error("island: no coin template \"{}\"", kTemplatePath);
    collectableCoins.reserve(kPoolSize * 2);
    for (int i = 0; i < kPoolSize; ++i) Create();
}

CollectableCoin* CollectableCoinManager::Create() {
    GameObject* go = collectableCoinTemplate ? Object::Instantiate(collectableCoinTemplate, transform())
                                             : GameObject::Create("collectable.coin", transform());
    auto* coin = go->GetComponent<CollectableCoin>();
    if (!coin) coin = go->AddComponent<CollectableCoin>();
    // Inactive is what GetDisableCoin() looks for, so a new coin is free until someone activates
    // it.
    go->SetActive(false);
    collectableCoins.emplace_back(coin);
    return coin;
}

CollectableCoin* CollectableCoinManager::GetDisableCoin() {
    for (const auto& c : collectableCoins)
        if (c && !c->gameObject()->activeSelf()) {
            // Activated before it is returned, so the next call in the same burst cannot hand out
            // this coin again.
            c->gameObject()->SetActive(true);
            return c.get();
        }
    CollectableCoin* coin = Create(); // every coin is out: the pool grows
    coin->gameObject()->SetActive(true);
    return coin;
}

void CollectableCoinManager::ExplosionCoin(const Vec3& position) {
    for (int i = 0; i < kBurstCoins; ++i) {
        CollectableCoin* coin = GetDisableCoin();
        coin->transform()->SetParent(transform(), false);
        coin->Explosion(position);
        ++onGround_;
    }
}

// Unscaled time keeps the chime gap in real seconds even when the game is slowed or paused.
void CollectableCoinManager::Update() { sinceChime_ += Time::unscaledDeltaTime(); }

// Credits first and chimes second, so the early return for the chime gap silences a coin but never
// costs its value. Four coins picked in one frame add 40 and chime at most once, since the first
// chime sets sinceChime_ to 0.
void CollectableCoinManager::OnCoinPicked() {
    if (onGround_ > 0) --onGround_;
    if (CoinHolder::Instance) CoinHolder::Instance->Hold(kCoinValue);
    else CoinHolder::SetCoin(static_cast<long long>(CoinHolder::Coin()) + kCoinValue);
    if (sinceChime_ < kChimeGap) return;
    sinceChime_ = 0.0f;
    if (auto* sounds = Ostra::Common::SoundManager::Instance())
        if (auto* table = sounds->SoundTable()) SoundEx::Play(table->collectCoin, 0.7f);
}

void CollectableCoinManager::OnCoinArrived() {
    if (CoinHolder::Instance) CoinHolder::Instance->Release(kCoinValue);
}

Transform* CollectableCoinManager::AimTarget() {
    Camera* camera = Camera::main();
    const CoinHolder* holder = CoinHolder::Instance.get();
    if (!camera || !holder || !holder->gameObject()->activeInHierarchy()) return nullptr;
    // Made on first use, and made again if the old target was destroyed along with its camera.
    if (!target) {
        GameObject* go = GameObject::Create("Coin Target", camera->transform());
        target = go->transform();
    }
    // Over the counter's coin icon, flyDepth in front of the camera, wherever the camera is now.
    const Transform* icon = holder->image ? holder->image.get() : holder->transform();
    const auto* rect = icon->gameObject()->GetComponent<RectTransform>();
    if (!rect) return nullptr;
    const Vec2 screen = rect->ScreenCentre();
    const Vec3 world = camera->ScreenToWorldPoint(Vec3(screen.x, screen.y, flyDepth));
    target->SetParent(camera->transform(), false);
    // Stored in camera space: as a child of the camera, the target keeps its place on screen while
    // the camera moves between calls.
    target->SetLocalPosition(camera->transform()->InverseTransformPoint(world));
    return target.get();
}

void CollectableCoinManager::OnDestroy() {
    // The island goes with coins still on the ground: they are the player's all the same.
    if (onGround_ > 0) {
        // Written straight to the wallet, with no Hold, since these coins will not arrive to
        // release it. Three coins left add 30, summed in 64 bits.
        CoinHolder::SetCoin(static_cast<long long>(CoinHolder::Coin()) + static_cast<long long>(onGround_) * kCoinValue);
        Log::Info("island: {} coins left on the ground credited", onGround_ * kCoinValue);
        onGround_ = 0;
    }
    if (instance.get() == this) instance = nullptr;
}
