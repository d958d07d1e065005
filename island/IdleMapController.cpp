/*
 * Brings up the island, offers the gifts and picks free ground. Start initialises materials, then
 * map objects, then animals, and hooks the shop so that each unlock moves animals off newly built
 * ground. The gift offer runs beside this as a coroutine.
 */
#include "island/IdleMapController.h"

#include "island/AnimalCreator.h"
#include "island/FoodHolder.h"
#include "island/IdleCharacter.h"
#include "island/SpecialOfferPanel.h"
#include "island/MapObjectManager.h"
#include "island/MapObjectShop.h"

#include "persistence/DataController.h"
#include "persistence/MaterialsData.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/ui/Joystick.h"

void IdleMapController::Awake() { instance = this; }

void IdleMapController::OnDestroy() {
    if (instance.get() == this) instance = nullptr;
    // The hook is static and would otherwise outlive this controller.
    MapObjectShop::afterUnlock = nullptr;
}

void IdleMapController::Start() {
    Nimbrel::Scripts::Application::Data::MaterialsManager::Initialize();
    if (MapObjectManager::instance) MapObjectManager::instance->Init();
    if (AnimalCreator::instance) AnimalCreator::instance->Init();
    MapObjectShop::afterUnlock = [] {
        if (AnimalCreator::instance) AnimalCreator::instance->RepositionAnimals();
    };
    StartCoroutine(OfferGifts(this));
}

// Takes the controller as a Ref and tests it after the wait, because the island may be gone by
// then. The stock is read only after the delay, and exactly 20 food already means no offer.
engine::Routine IdleMapController::OfferGifts(engine::Ref<IdleMapController> self) {
    co_await engine::WaitForSeconds(kOfferDelay);
    if (!self || DataController::IsShowSpecialOfferBuild) co_return;
    if (FoodHolder::Stock() >= kOfferFood) co_return;
    DataController::IsShowSpecialOfferBuild = true;
    // The keys choose a gift rather than walk the keeper meanwhile.
    SpecialOfferPanel::ShowIn(self->specialOfferPanel,
                              IdleCharacter::instance ? IdleCharacter::instance->joystick.get() : nullptr);
}

// Draws random points and sweeps a sphere down over each until one is clear. The caller gets a
// point even when all draws fail, so the result can overlap something on a full island.
engine::Vec3 IdleMapController::GetFreePosition() const {
    const int mask = (1 << engine::LayerMask::IdleEntity) | (1 << engine::LayerMask::PreventPassing);
    engine::Vec3 p(0.0f);
    for (int i = 0; i < kMaxDraws; ++i) {
        p = engine::Vec3(engine::Random::Range(-kSpan, kSpan), 0.0f, engine::Random::Range(-kSpan, kSpan));
        engine::RaycastHit hit;
        if (!engine::Physics::SphereCast(engine::Vec3(p.x, 10.0f, p.z), 1.0f, engine::Vec3(0, -1, 0), hit, 9.5f, mask))
            return p;
    }
    engine::Log::Warning("island: no free ground after {} draws; placing at ({:.1f}, {:.1f})", kMaxDraws, p.x, p.z);
    return p;
}
