/*
 * Populates the island according to hunger: above zero it spawns animals, otherwise it places
 * tombs. Init makes that choice, and a later hunger event at zero swaps the roaming animals for
 * tombs. Both tomb paths check and set TombManager's IsCreatedTomb, so whichever runs first blocks
 * the other while the flag stays set. Each placed tomb is paired with an arrow, which LateUpdate
 * keeps aimed until the tomb is cleared.
 */
#include "island/AnimalCreator.h"

#include "island/FoodManager.h"
#include "island/IdleAnimal.h"
#include "island/IdleCharacter.h"
#include "island/IdleMapController.h"
#include "island/Tomb.h"

#include "foundation/Events.h"
#include "foundation/IndicatorManager.h"
#include "persistence/DataController.h"

#include "engine/core/GameObject.h"

#include <algorithm>
#include "engine/core/Quaternion.h"
#include "engine/core/Random.h"
#include "engine/kit/ListShuffle.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/SphereCollider.h"

using FoodCallback = Nimbrel::BusEvent<FoodData*>::Callback;
using Callback = Nimbrel::BusEvent<>::Callback;

void AnimalCreator::Awake() {
    instance = this;
    Nimbrel::Events::FoodBought.Subscribe(FoodCallback::Bind(this, &AnimalCreator::OnFoodBought));
    Nimbrel::Events::HungerPointChanged.Subscribe(Callback::Bind(this, &AnimalCreator::OnHungerPointChanged));
}

void AnimalCreator::OnDestroy() {
    // These must bind the same object and method pairs as Awake, or the bus would keep a callback
    // into a destroyed object.
    Nimbrel::Events::FoodBought.Unsubscribe(FoodCallback::Bind(this, &AnimalCreator::OnFoodBought));
    Nimbrel::Events::HungerPointChanged.Unsubscribe(Callback::Bind(this, &AnimalCreator::OnHungerPointChanged));
    if (instance.get() == this) instance = nullptr;
}

std::vector<std::string> AnimalCreator::OwnedSpecies() { return DataController::LoadTotalAnimal().totalAnimals; }

int AnimalCreator::GetUnlockedAnimalQty() { return static_cast<int>(OwnedSpecies().size()); }

void AnimalCreator::Init() {
    if (FoodManager::HungerPoint() > 0.0f) CreateAnimals();
    else CreateTombs();
}

void AnimalCreator::CreateTombs() {
    TombManager* m = TombManager::instance.get();
    if (!m || m->IsCreatedTomb) return;
    // Set before the empty check, so an island with no owned species also counts as handled and
    // later hunger events add nothing.
    m->IsCreatedTomb = true;
    int n = std::clamp(GetUnlockedAnimalQty(), 0, TombManager::kPool);
    // Nothing owned, nothing to clear: the island counts as clear so hunger can come back.
    if (n == 0) {
        TombManager::SetIsClear(true);
        return;
    }
    TombManager::SetIsClear(false);
    tombs.clear();
    pairIndicators.clear();
    for (int i = 0; i < n; ++i) {
        Tomb* t = m->GetDeactivateTomb();
        // The pool ran dry; the tombs placed so far stay.
        if (!t) break;
        engine::Vec3 p = IdleMapController::instance ? IdleMapController::instance->GetFreePosition() : engine::Vec3(0.0f);
        t->gameObject()->transform()->SetPosition(p);
        t->gameObject()->transform()->SetRotation(engine::Quaternion::Euler(engine::Vec3(0, engine::Random::Range(0.0f, 360.0f), 0)));
        t->gameObject()->SetActive(true);
        PairWithArrow(t);
    }
}

void AnimalCreator::PairWithArrow(Tomb* tomb) {
    tombs.emplace_back(tomb);
    Indicator* arrow = IndicatorManager::instance ? IndicatorManager::instance->GetAvailableEnemyIndicator() : nullptr;
    // The pair is stored even without an arrow. UpdateIndicators skips such entries.
    pairIndicators.emplace_back(tomb, arrow);
}

void AnimalCreator::LateUpdate() {
    if (!tombs.empty()) UpdateIndicators();
}

void AnimalCreator::UpdateIndicators() {
    const engine::Transform* keeper = IdleCharacter::instance ? IdleCharacter::instance->transform() : nullptr;
    // Bound by reference, so clearing `arrow` below changes the stored pair.
    for (auto& [tomb, arrow] : pairIndicators) {
        if (!arrow) continue;
        if (tomb && tomb->gameObject()->activeSelf()) {
            // Without a keeper there is no origin to point from, and the arrow stays as it was.
            if (keeper) arrow->UpdatePositionA(keeper, tomb->transform());
        } else {
            // Hidden and forgotten in one step: later frames no longer touch this arrow, even if
            // it is handed out again.
            arrow->gameObject()->SetActive(false);
            arrow = nullptr;
        }
    }
}

void AnimalCreator::CreateTomsFromAnimals() {
    TombManager* m = TombManager::instance.get();
    if (!m || m->IsCreatedTomb) return;
    m->IsCreatedTomb = true;
    tombs.clear();
    pairIndicators.clear();
    int placed = 0;
    for (auto& a : idleAnimals) {
        if (!a || !a->gameObject()->activeSelf()) continue;
        // Hidden before a tomb is requested, so the animal disappears even when no tomb is left
        // for it.
        a->gameObject()->SetActive(false);
        Tomb* t = m->GetDeactivateTomb();
        if (!t) continue;
        t->gameObject()->transform()->SetPosition(a->gameObject()->transform()->position());
        t->gameObject()->transform()->SetRotation(a->gameObject()->transform()->rotation());
        t->gameObject()->SetActive(true);
        t->PlayEffect();
        PairWithArrow(t);
        ++placed;
    }
    // With nothing placed, the island is marked clear only if no other tomb is standing; otherwise
    // the flag keeps its value.
    if (placed > 0) TombManager::SetIsClear(false);
    else if (m->ActiveCount() == 0) TombManager::SetIsClear(true);
}

void AnimalCreator::OnHungerPointChanged() {
    // Further events at 0 change nothing, because IsCreatedTomb stops a second conversion.
    if (FoodManager::HungerPoint() == 0.0f) CreateTomsFromAnimals();
}

// Appends to idleAnimals without emptying it, so calling this twice adds a second set.
void AnimalCreator::CreateAnimals() {
    std::vector<std::string> owned = OwnedSpecies();
    // True from ten species up. Nine are kept in their order, ten are merely shuffled, and of
    // fourteen the first ten after the shuffle remain, which makes the pick random. The resize
    // never grows the list, as at least ten entries are present here.
    if (static_cast<int>(owned.size()) > kMaxAnimals - 1) {
        engine::Shuffle(owned);
        owned.resize(kMaxAnimals);
    }
    for (const std::string& s : owned)
        if (IdleAnimal* a = CreateAnimal(s)) idleAnimals.emplace_back(a);
}

IdleAnimal* AnimalCreator::CreateAnimal(const std::string& species) {
    engine::GameObject* go = engine::GameObject::Create(species);
    go->SetLayer(engine::LayerMask::IdleEntity);
    auto* sphere = go->AddComponent<engine::SphereCollider>();
    sphere->SetRadius(1.0f);
    // With radius 1 the sphere spans local heights 0 to 2, resting on the animal's origin.
    sphere->SetCenter(engine::Vec3(0, 1, 0));
    // Inactive while the component is added, initialised and placed, so the animal first becomes
    // active with its species set and at its final position.
    go->SetActive(false);
    auto* a = go->AddComponent<IdleAnimal>();
    a->Init(species);
    engine::Vec3 p = IdleMapController::instance ? IdleMapController::instance->GetFreePosition() : engine::Vec3(0.0f);
    go->transform()->SetPosition(p);
    go->transform()->SetRotation(engine::Quaternion::Euler(engine::Vec3(0, engine::Random::Range(0.0f, 360.0f), 0)));
    go->SetActive(true);
    return a;
}

void AnimalCreator::RepositionAnimals() {
    for (auto& a : idleAnimals)
        if (a) a->Reposition();
}

// The food bought is ignored; the animals still alive are told only that something was bought.
void AnimalCreator::OnFoodBought(FoodData*) {
    for (auto& a : idleAnimals)
        if (a) a->OnFoodBought();
}
