/*
 * Starts the advertisement services on local mediation and opens the pet screen from its prefab,
 * as the common base of the lab and book tests. SetUp installs the mediation and the counting
 * presenter before InitSDK, then steps until the first loads are done. Tests read how many videos
 * ran from the presenter and steer how they end through its closeEarlyRate. TearDown undoes the
 * static service state before the base fixture goes.
 */
#pragma once
// The pet screen as the game builds it, over local advertisements that close by themselves.
#include "collection/AnimalData.h"
#include "collection/PetScreen.h"
#include "content/game/CollectionPrefabs.h"
#include "services/AdManager.h"
#include "services/AdPresenter.h"
#include "services/LocalAdMediation.h"
#include "services/Sdk.h"
#include "services/ServiceClock.h"
#include "tests/engine/ui/UiFixture.h"

#include "engine/core/Prefab.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"

namespace collectiontest {

/// Counts the advertisements put on screen.
class CountingPresenter : public Nimbrel::Services::AutoAdPresenter {
public:
    int shown = 0;
    void Present(Nimbrel::Services::AdFormat format, const std::string& unit, float seconds,
                 std::function<void(bool)> onClosed) override {
        ++shown;
        AutoAdPresenter::Present(format, unit, seconds, std::move(onClosed));
    }
};

class CollectionTest : public uitest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        engine::Resources::ClearCache();
        Nimbrel::Services::Sdk::Reset();
        Nimbrel::Services::Sdk::SetMediation(std::make_unique<Nimbrel::Services::LocalAdMediation>());
        // At 0 each advertisement is watched to its end; a test raises it to 1 to play a viewer
        // who closes early.
        presenter.closeEarlyRate = 0.0f;
        Nimbrel::Services::AdPresenter::Set(&presenter);
        content::RegisterCollectionPrefabs();
        AdManager* ads = AdManager::Instance();
        ads->InitSDK();
        Step(20); // SDK start-up and first loads
    }
    void TearDown() override {
        // The services hold a bare pointer to a member of this fixture, so it is withdrawn before
        // the fixture dies.
        Nimbrel::Services::AdPresenter::Set(nullptr);
        Nimbrel::Services::ServiceClock::Get().Clear();
        Nimbrel::Services::Sdk::Reset();
        UiTest::TearDown();
    }
    /// The pet screen, shown on `tab` and past its first frames.
    PetScreen* OpenScreen(int tab) {
        engine::GameObject* go = engine::Object::Instantiate(engine::Prefab::Find(PetScreen::kPrefabPath));
        auto* screen = go->GetComponent<PetScreen>();
        screen->Show(tab);
        Step(2);
        return screen;
    }
    static AnimalData* A(const char* name) { return AnimalData::GetAnimals(name); }
    static void Own(std::initializer_list<const char*> names) {
        for (const char* n : names) A(n)->Unlock();
    }
    CountingPresenter presenter;
};

} // namespace collectiontest
