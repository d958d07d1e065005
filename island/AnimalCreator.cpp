#include "island/AnimalCreator.h"

#include "island/FoodManager.h"
#include "island/IdleAnimal.h"
#include "island/IdleMapController.h"

#include "foundation/Events.h"
#include "persistence/DataController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Random.h"
#include "engine/kit/ListShuffle.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/SphereCollider.h"

using FoodCallback = Nimbrel::BusEvent<FoodData*>::Callback;

void AnimalCreator::Awake() {
    instance = this;
    Nimbrel::Events::FoodBought.Subscribe(FoodCallback::Bind(this, &AnimalCreator::OnFoodBought));
}

void AnimalCreator::OnDestroy() {
    Nimbrel::Events::FoodBought.Unsubscribe(FoodCallback::Bind(this, &AnimalCreator::OnFoodBought));
    if (instance.get() == this) instance = nullptr;
}

std::vector<std::string> AnimalCreator::OwnedSpecies() { return DataController::LoadTotalAnimal().totalAnimals; }

int AnimalCreator::GetUnlockedAnimalQty() { return static_cast<int>(OwnedSpecies().size()); }

void AnimalCreator::Init() {
    if (FoodManager::HungerPoint() > 0.0f) CreateAnimals();
}

void AnimalCreator::CreateAnimals() {
    std::vector<std::string> owned = OwnedSpecies();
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
    sphere->SetCenter(engine::Vec3(0, 1, 0));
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

void AnimalCreator::OnFoodBought(FoodData*) {
    for (auto& a : idleAnimals)
        if (a) a->OnFoodBought();
}
