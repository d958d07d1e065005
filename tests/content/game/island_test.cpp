// The island played as a player would: from the menu to the island, a purchase that builds behind
// its timer, the keeper walked with the keys, the animals roaming, and back to the fights.
#include "tests/content/game/GameTest.h"

#include "foundation/IndicatorManager.h"
#include "foundation/Model.h"

#include "island/AnimalCreator.h"
#include "island/Build.h"
#include "island/CollectableCoin.h"
#include "island/CollectableCoinManager.h"
#include "island/CountdownManager.h"
#include "island/FoodData.h"
#include "island/FoodEntitiesManager.h"
#include "island/FoodHolder.h"
#include "island/FoodManager.h"
#include "island/PetFoodPopup.h"
#include "island/Tomb.h"
#include "island/IdleAnimal.h"
#include "island/IdleCharacter.h"
#include "island/MapObject.h"
#include "island/MapObjectCellView.h"
#include "island/MapObjectData.h"
#include "island/MapObjectHolder.h"
#include "island/MapObjectManager.h"
#include "island/Menu.h"
#include "island/WaitTimeUI.h"
#include "persistence/DataController.h"
#include "progression/CoinHolder.h"
#include "ui/Loading.h"

#include "progression/OutfitCollection.h"
#include "progression/OutfitManager.h"
#include "ui/TutorialsButton.h"

#include "engine/core/Prefab.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Prefs.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using namespace engine;
using gametest::Shown;
using IslandMenu = Nimbrel::Application::Screens::Menu;
using Nimbrel::Application::Manager::OutfitManager;

namespace {

// Shared helpers for the island tests. They reach the island through the same buttons a player
// presses and look up the menu and cells on each call, because a scene change replaces those
// objects. Tests that go back and forth should call them again instead of keeping the old
// pointers.
class IslandTest : public gametest::GameTest {
protected:
    // Null while no island menu is loaded; GoToIsland relies on that to tell when the scene has
    // arrived.
    static IslandMenu* Menu() { return Object::FindObjectOfType<IslandMenu>(); }
    // Must start from a scene where the main menu comes up. It returns false on either timeout, so
    // callers have to check it. True only means that the keeper and the island menu exist: the
    // fade may still cover the screen, which is why tests step further frames before touching
    // anything.
    bool GoToIsland() {
        if (!StepUntil(MenuUp, 15.0f)) return false;
        MenuController::Manager->OnBuildButtonClicked();
        return StepUntil([] { return IdleCharacter::instance && Menu(); }, 5.0f);
    }
    /// One owned cat standing at `at` with a pile of seeds on the keeper's back.
    IdleAnimal* CatWithFood(const Vec3& at) {
        // The cat and the food are stored before the scene loads, so the island starts with both.
        // Setting the food to 30 on each call also lets a test call this again after an earlier
        // purchase.
        DataController::AddTotalAnimal("cat");
        Prefs::SetInt(FoodHolder::FoodKey, 30);
        if (!GoToIsland()) return nullptr;
        Step(2);
        IslandMenu* menu = Menu();
        menu->buttonPetFood->onClick.Invoke();
        Step(2);
        // The first item of the shop is the seeds: they cost 8 of the 30 food and put 20 pieces on
        // the keeper's back.
        menu->petFoodPopup->itemFoodUIs[0]->buttonBuy->onClick.Invoke();
        Step(2);
        IdleAnimal* cat = AnimalCreator::instance->idleAnimals[0].get();
        // Placed last, because the cat roams while the shop is used and the tests need a known
        // spot for the burst.
        cat->transform()->SetPosition(at);
        return cat;
    }
    /// The keeper walks up to the animal, which eats, then steps `away` from it.
    void Feed(IdleAnimal* animal, const Vec3& away) {
        // Half a unit to the side is close enough for the animal to eat, and two frames let it
        // notice the keeper. The second position is worked out from the animal's place after those
        // frames. A failed ASSERT here leaves only this helper, so the calling test still runs on.
        IdleCharacter::instance->transform()->SetPosition(animal->transform()->position() + Vec3(0.5f, 0, 0));
        Step(2);
        ASSERT_TRUE(animal->isFeed);
        IdleCharacter::instance->transform()->SetPosition(animal->transform()->position() + away);
    }
    // The number shown on screen, not the wallet. CoinHolder::Coin() changes as soon as coins are
    // picked up, while this one follows as they arrive, so the two differ during a flight.
    static int Counter() { return CoinHolder::Instance->displayCoin; }
    // Looks through the buildings first, then the decorations, and returns the first cell whose
    // data has that name, or null. Empty slots and cells without data are skipped. Build::instance
    // is used unchecked, so the build screen must exist before the call.
    static MapObjectCellView* Cell(const std::string& name) {
        for (auto* list : {&Build::instance->buildingCells, &Build::instance->decorCells})
            for (auto& c : *list)
                if (c && c->data && c->data->name == name) return c.get();
        return nullptr;
    }
};

} // namespace

TEST_F(IslandTest, APurchaseBuildsBehindItsTimerAndFinishesDuringAFight) {
    // Enough for the well at 360, leaving 40.
    CoinHolder::SetCoin(400);
    ASSERT_TRUE(GoToIsland()) << "the island never loaded";
    Step(2);
    IslandMenu* menu = Menu();
    menu->buttonBuild->onClick.Invoke();
    Step(2);
    ASSERT_TRUE(Build::instance && Build::instance->isShown());
    EXPECT_FALSE(menu->bottomBar->activeSelf()) << "the bar hides under the build screen";

    MapObjectCellView* well = Cell("Well");
    MapObjectCellView* barn = Cell("Barn");
    ASSERT_TRUE(well && barn);
    EXPECT_EQ(well->view(), MapObjectCellView::View::LevelUp) << "a few fights' pay affords the first well";
    EXPECT_EQ(barn->view(), MapObjectCellView::View::Locked) << "the barn waits for animals";
    EXPECT_TRUE(Shown(well->buttonLevelUpByCoin.get()));
    EXPECT_EQ(well->buttonLevelUpByCoinText->text(), "UNLOCK");

    well->buttonLevelUpByCoin->onClick.Invoke();
    Step(2);
    EXPECT_EQ(CoinHolder::Coin(), 400 - 360);
    // The data is kept instead of the cell, because it is polled later in the arena and used to
    // find the new holder after the island has been loaded again.
    MapObjectData* data = well->data;
    EXPECT_TRUE(data->IsWaiting());
    EXPECT_EQ(well->view(), MapObjectCellView::View::Waiting);
    EXPECT_TRUE(Shown(well->buttonSkipWaiting.get()));
    EXPECT_TRUE(Shown(well->timeText.get()));
    EXPECT_FALSE(Shown(well->coinText.get())) << "the price went with the purchase, clear of the time";
    MapObjectHolder* holder = MapObjectManager::instance->Holder(data);
    ASSERT_TRUE(holder && holder->mapObject && holder->waitTimeUI);
    EXPECT_TRUE(Shown(holder->waitTimeUI.get())) << "the ghost shows its timer";
    EXPECT_EQ(holder->waitTimeUI->timeText->text(), "20s");
    auto* r = holder->mapObject->gameObject()->GetComponentInChildren<MeshRenderer>();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->sharedMaterial()->name(), "Island Waiting") << "see-through while it builds";

    // A stale cell's button with a short balance buys nothing.
    MapObjectCellView* house = Cell("House");
    // The handler is called directly, not through the button, so what the cell happens to show
    // cannot stop the purchase. The balance check inside the handler has to refuse it, leaving
    // both the 150 coins and the locked state as they were.
    CoinHolder::SetCoin(150);
    house->OnButtonLevelUpByCoinClicked();
    EXPECT_EQ(CoinHolder::Coin(), 150);
    EXPECT_TRUE(house->data->IsFirstUnlock());

    // Close, fight: the timer keeps counting in the arena and grants the bonus there.
    Build::instance->closeUnder->GetComponentInChildren<Button>()->onClick.Invoke();
    Step(2);
    EXPECT_TRUE(menu->bottomBar->activeSelf());
    menu->buttonBack->onClick.Invoke();
    ASSERT_TRUE(StepUntil([] { return MenuController::Manager && SceneManager::GetActiveScene().name() == "Gameplay"; }, 20.0f));
    // Read before the build ends, since finishing raises the maximum by 2. The 25 second wait is
    // longer than the 20 seconds the timer showed at the purchase.
    float maxBefore = FoodManager::MaxHungerPoint();
    ASSERT_TRUE(StepUntil([data] { return !data->IsWaiting(); }, 25.0f)) << "the build never ended in the arena";
    EXPECT_FLOAT_EQ(FoodManager::MaxHungerPoint(), maxBefore + 2.0f);
    EXPECT_TRUE(FoodManager::FirstTimeFeed()) << "the first purchase starts the hunger decay";

    // Back on the island it stands solid.
    ASSERT_TRUE(GoToIsland());
    Step(2);
    // Looked up again by its data, because the earlier holder belonged to the first visit's scene.
    // This one must come up with the timer hidden and a material other than the waiting one.
    holder = MapObjectManager::instance->Holder(data);
    ASSERT_TRUE(holder && holder->mapObject);
    EXPECT_FALSE(Shown(holder->waitTimeUI.get()));
    r = holder->mapObject->gameObject()->GetComponentInChildren<MeshRenderer>();
    EXPECT_NE(r->sharedMaterial()->name(), "Island Waiting");
}

TEST_F(IslandTest, TheKeeperWalksWithTheKeysAndTheAnimalsRoam) {
    for (const char* s : {"cat", "dog", "pig"}) DataController::AddTotalAnimal(s);
    ASSERT_TRUE(GoToIsland());
    Step(2);
    ASSERT_EQ(AnimalCreator::instance->idleAnimals.size(), 3u);
    std::vector<Vec3> start;
    // Stored in the order of idleAnimals, so that index i names the same animal when the distances
    // are measured below.
    for (auto& a : AnimalCreator::instance->idleAnimals) start.push_back(a->transform()->position());
    IdleCharacter* keeper = IdleCharacter::instance.get();
    Vec3 from = keeper->transform()->position();
    // The key is held for a whole second and then released, so the keeper is no longer driven
    // while the animals are watched. Up means growing z, hence the signed difference instead of a
    // distance.
    Set(KeyCode::UpArrow, true);
    StepSeconds(1.0f);
    Set(KeyCode::UpArrow, false);
    Step(2);
    EXPECT_GT(keeper->transform()->position().z - from.z, 1.5f) << "up walks the keeper away from the camera";
    StepSeconds(6.0f);
    int moved = 0;
    // Each comparison adds 0 or 1 to the count. Two movers out of three are enough, so one animal
    // may end near its start without failing the test, but none may stand inside an obstacle.
    for (size_t i = 0; i < start.size(); ++i) {
        IdleAnimal* a = AnimalCreator::instance->idleAnimals[i].get();
        moved += glm::length(a->transform()->position() - start[i]) > 0.2f;
        EXPECT_TRUE(a->IsInFreeSpace()) << a->species << " walked into an obstacle";
    }
    EXPECT_GE(moved, 2) << "the animals roam";
}

TEST_F(IslandTest, TheKeeperFeedsEachAnimalOnceAndStarvedAnimalsBecomeTombs) {
    for (const char* s : {"cat", "dog", "pig"}) DataController::AddTotalAnimal(s);
    engine::Prefs::SetInt(FoodHolder::FoodKey, 30);
    ASSERT_TRUE(GoToIsland());
    Step(2);
    IslandMenu* menu = Menu();
    menu->buttonPetFood->onClick.Invoke();
    Step(2);
    ItemFoodUI* seeds = menu->petFoodPopup->itemFoodUIs[0].get();
    ASSERT_EQ(seeds->foodData->name, "Seeds");
    ASSERT_TRUE(Shown(seeds->buttonBuy.get()));
    seeds->buttonBuy->onClick.Invoke();
    Step(2);
    EXPECT_EQ(FoodHolder::instance->Food(), 30 - 8);
    EXPECT_FALSE(menu->petFoodPopup->gameObject()->activeSelf()) << "buying closes the shop";
    FoodEntitiesManager* pile = FoodEntitiesManager::instance.get();
    ASSERT_EQ(pile->foodQty, 20);
    // Buy is called directly because the shop has closed. It must refuse while pieces are left,
    // here all 20.
    EXPECT_FALSE(FoodEntitiesManager::Buy(seeds->foodData)) << "no second pile while one is carried";

    // Walk up to the first animal (placed beside it): it eats four pieces once.
    IdleAnimal* cat = AnimalCreator::instance->idleAnimals[0].get();
    // Hunger and coins are read before the keeper comes near, because the feeding changes both.
    float hunger = FoodManager::HungerPoint();
    int coins = CoinHolder::Coin();
    IdleCharacter::instance->transform()->SetPosition(cat->transform()->position() + Vec3(0.5f, 0, 0));
    Step(3);
    EXPECT_EQ(pile->foodQty, 16);
    // Four pieces raise the hunger points by 4, but not above the maximum, so a nearly full bar
    // gains less.
    EXPECT_FLOAT_EQ(FoodManager::HungerPoint(), std::min(hunger + 4.0f, FoodManager::MaxHungerPoint()));
    EXPECT_TRUE(FoodManager::FirstTimeFeed()) << "the first feeding starts the decay";
    StepSeconds(1.5f);
    EXPECT_EQ(CollectableCoinManager::instance->CoinsOnGround(), CollectableCoinManager::kBurstCoins)
        << "a happy animal bursts out coins";
    // Nobody walks over the coins here: once they have lain for a while they fly to the wallet by
    // themselves, and five seconds cover the wait and the flight.
    StepSeconds(5.0f);
    EXPECT_EQ(CoinHolder::Coin(), coins + CollectableCoinManager::kBurstCoins * CollectableCoinManager::kCoinValue)
        << "the burst reaches the wallet";
    // The pile still holds 16 pieces, so only the mark that this animal has eaten can keep the
    // count from dropping to 12.
    IdleCharacter::instance->transform()->SetPosition(cat->transform()->position() + Vec3(0.5f, 0, 0));
    Step(3);
    EXPECT_EQ(pile->foodQty, 16) << "each animal eats once per pile";

    // Starved: every animal turns into a tomb where it stands (the keeper stands aside).
    IdleCharacter::instance->transform()->SetPosition(Vec3(0.0f));
    // Each spot is 5 units from the keeper at the origin, since 4 and 3 are the sides of a right
    // triangle. A tomb rising closer could be cleared by his touch before it is counted.
    const Vec3 aside[] = {{4, 0, -3}, {-4, 0, -3}, {-4, 0, 3}};
    for (size_t k = 0; k < 3; ++k) AnimalCreator::instance->idleAnimals[k]->transform()->SetPosition(aside[k]);
    std::vector<Vec3> spots;
    for (auto& a : AnimalCreator::instance->idleAnimals) spots.push_back(a->transform()->position());
    FoodManager::SetHungerPoint(0.0f);
    Step(2);
    TombManager* tombs = TombManager::instance.get();
    EXPECT_EQ(tombs->ActiveCount(), 3);
    EXPECT_FALSE(TombManager::IsClear());
    for (auto& a : AnimalCreator::instance->idleAnimals) EXPECT_FALSE(a->gameObject()->activeSelf());
    // Each tomb took an edge arrow from the pool.
    int arrows = 0;
    // Counts the tombs that hold an active arrow; a pair whose arrow is null adds nothing.
    for (auto& [tomb, arrow] : AnimalCreator::instance->pairIndicators) arrows += arrow && arrow->gameObject()->activeSelf();
    EXPECT_EQ(arrows, 3);

    // Clearing costs 50 coins when the wallet holds them, nothing below that.
    struct Case {
        int coins, after;
    };
    int i = 0;
    // The cases sit on both sides of the price: 49 is too little, so the tomb goes for free and 49
    // stay; 50 pays exactly and leaves 0; 120 leaves 70. Each case uses up one of the three tombs,
    // so adding a case needs another starved animal.
    for (Case c : {Case{49, 49}, Case{50, 0}, Case{120, 70}}) {
        SCOPED_TRACE(c.coins);
        CoinHolder::SetCoin(c.coins);
        Tomb* t = nullptr;
        // Picks a tomb that is still standing, since the earlier cases have cleared others. The
        // pool may hold empty slots, so each entry is checked before use.
        for (auto& tb : tombs->tombs)
            if (tb && tb->gameObject()->activeSelf()) t = tb.get();
        ASSERT_NE(t, nullptr);
        IdleCharacter::instance->transform()->SetPosition(t->transform()->position());
        Step(3);
        EXPECT_FALSE(t->gameObject()->activeSelf()) << "walking in clears it";
        EXPECT_EQ(CoinHolder::Coin(), c.after);
        ++i;
    }
    EXPECT_TRUE(TombManager::IsClear());
    for (auto& [tomb, arrow] : AnimalCreator::instance->pairIndicators) EXPECT_FALSE(arrow) << "a cleared tomb lets its arrow go";
    // Letting the arrow go is not enough: it must also be switched off in the pool, or it would go
    // on pointing at a tomb that is gone.
    for (auto& arrow : IndicatorManager::instance->enemyIndicators) EXPECT_FALSE(arrow->gameObject()->activeSelf());
    menu->buttonBack->onClick.Invoke();
    ASSERT_TRUE(StepUntil([] { return MenuController::Manager && SceneManager::GetActiveScene().name() == "Gameplay"; }, 20.0f));
    EXPECT_FLOAT_EQ(FoodManager::HungerPoint(), FoodManager::MaxHungerPoint()) << "cleared: the animals come back fed";
}

TEST_F(IslandTest, ArrivingStarvedPlacesOneTombPerOwnedAnimal) {
    struct Case {
        int owned, tombs;
        bool clear;
    };
    // Nothing owned gives no tombs and a clear island, two animals give two tombs, and twelve give
    // ten, because the number of tombs stops at ten.
    for (Case c : {Case{0, 0, true}, Case{2, 2, false}, Case{12, 10, false}}) {
        SCOPED_TRACE(c.owned);
        // Gives each animal of a case its own name: dog, cat, dog_x_pig2, cat_x_pig3 and so on.
        // Names that repeated might not count as separate animals.
        for (int i = 0; i < c.owned; ++i) DataController::AddTotalAnimal(std::string(i % 2 ? "cat" : "dog") + (i > 1 ? "_x_pig" + std::to_string(i) : ""));
        // Set before the trip, so the island opens already starved. The tombs are then placed on
        // arrival and no living animal is created, unlike the test above where animals turn into
        // tombs on the spot.
        FoodManager::SetHungerPoint(0.0f);
        ASSERT_TRUE(GoToIsland());
        Step(2);
        EXPECT_EQ(TombManager::instance->ActiveCount(), c.tombs);
        EXPECT_TRUE(AnimalCreator::instance->idleAnimals.empty());
        EXPECT_EQ(TombManager::IsClear(), c.clear) << "nothing owned leaves the island clear";
        // GoToIsland starts from the main menu, so each case has to return there before the next
        // one.
        Menu()->buttonBack->onClick.Invoke();
        ASSERT_TRUE(StepUntil([] { return MenuController::Manager && SceneManager::GetActiveScene().name() == "Gameplay"; }, 20.0f));
    }
}

TEST_F(IslandTest, TheBuildScreenIsReachedBoughtFromAndLeftWithKeysAlone) {
    CoinHolder::SetCoin(400);
    Prefs::SetInt(FoodHolder::FoodKey, 500); // food enough: no gift offer opens over the island
    ASSERT_TRUE(GoToIsland()) << "the island never loaded";
    StepSeconds(1.2f); // the fade-in takes the taps, and the keys with them
    IslandMenu* menu = Menu();
    // The arrows walk the keeper here, so Tab reaches the bar's buttons.
    ASSERT_TRUE(FocusByKeys(menu->buttonBuild.get(), true));
    Press(KeyCode::Return);
    Step(20); // the popup's scale pop
    ASSERT_TRUE(Build::instance && Build::instance->isShown()) << "Enter on the focused BUILD opens it";
    IdleCharacter* keeper = IdleCharacter::instance.get();
    // Taken once the popup is open. It serves twice: the arrows must not move the keeper from here
    // while the popup is up, and must move him once it has closed.
    const Vec3 at = keeper->transform()->position();

    MapObjectCellView* well = Cell("Well");
    ASSERT_NE(well, nullptr);
    ASSERT_TRUE(FocusByKeys(well->buttonLevelUpByCoin.get())) << "under the popup the arrows move the focus";
    EXPECT_LT(glm::length(keeper->transform()->position() - at), 0.05f) << "and the keeper stays put";
    Press(KeyCode::Return);
    EXPECT_EQ(CoinHolder::Coin(), 400 - 360) << "Enter buys the focused building";

    Press(KeyCode::Escape);
    EXPECT_FALSE(Build::instance->isShown()) << "Escape closes the build screen";
    EXPECT_TRUE(menu->bottomBar->activeSelf());
    // Held down for half a second instead of pressed once, because walking needs the key to stay
    // down over many frames.
    InputInjector::KeyDown(KeyCode::UpArrow);
    StepSeconds(0.5f);
    InputInjector::KeyUp(KeyCode::UpArrow);
    Step();
    EXPECT_GT(glm::length(keeper->transform()->position() - at), 0.3f) << "the arrows walk the keeper again";
    EXPECT_EQ(FocusNavigator::focused(), nullptr) << "walking drops the focus";
}

TEST_F(IslandTest, ArrivingShowsALoadingOverlayThatGoesByItself) {
    using Nimbrel::Application::Screens::Loading;
    ASSERT_TRUE(StepUntil(MenuUp, 15.0f));
    // The first overlay has to be gone before the trip, otherwise the count of one below could
    // include it and the test would look at the wrong overlay.
    ASSERT_TRUE(StepUntil([] { return Object::FindObjectsOfType<Loading>().empty(); }, 5.0f)) << "the first one goes";
    ASSERT_TRUE(GoToIsland());
    std::vector<Loading*> overlays = Object::FindObjectsOfType<Loading>();
    ASSERT_EQ(overlays.size(), 1u);
    EXPECT_FALSE(overlays[0]->isFirstLoading) << "only the run's first asks for the app-open advertisement";
    // Once the scene's fade (over it) has gone, it takes the clicks meant for what it covers.
    const Vec2 build = Menu()->buttonBuild->GetComponent<RectTransform>()->ScreenCentre();
    GameObject* top = nullptr;
    // The lambda writes to the outer variable, so the last object hit is still known after the
    // wait, both for the failure message and for the comparison below.
    ASSERT_TRUE(StepUntil([&] {
        const RaycastResult hit = EventSystem::Raycast(build);
        top = hit.gameObject.get();
        return top && top->name() != "Fade";
    }, 2.0f)) << (top ? top->name() : "-");
    // The overlay removes itself after a while, and the wait above may have taken long enough for
    // that. This makes sure one still exists before the stored pointer is used.
    ASSERT_FALSE(Object::FindObjectsOfType<Loading>().empty());
    EXPECT_EQ(top, overlays[0]->gameObject()) << top->name();
    // The overlay's life is counted in frames, so frames are stepped here instead of seconds, with
    // ten to spare.
    Step(Loading::kAdFrames + 10);
    EXPECT_TRUE(Object::FindObjectsOfType<Loading>().empty());
}

TEST_F(IslandTest, EveryLevelOfTheCatalogueHasItsModel) {
    for (MapObjectData* d : MapObjectData::LoadAll())
        for (const ObjectData& level : d->objectDatas) {
            SCOPED_TRACE(level.mapObject);
            const Prefab* p = Resources::LoadPrefab(level.mapObject);
            ASSERT_NE(p, nullptr);
            GameObject* go = Object::Instantiate(p);
            // The component has to sit on the prefab's root, since GetComponent does not look into
            // the children.
            EXPECT_NE(go->GetComponent<MapObject>(), nullptr);
            // Destroyed at once, so the models do not pile up in the scene while the loop goes
            // through the catalogue.
            Object::DestroyImmediate(go);
        }
}

TEST_F(IslandTest, TheFirstBuildWithFourAnimalsIsWalkedToAPurchaseOnce) {
    struct Case {
        int animals;
        bool walked;
    };
    const char* species[] = {"cat", "dog", "pig", "cow"};
    // Three animals are one too few and leave the tutorial owed; the fourth brings it up.
    for (const Case c : {Case{3, false}, Case{4, true}}) {
        SCOPED_TRACE(c.animals);
        // Clears the mark that the tutorial has been done, so each case starts with it still owed.
        Prefs::DeleteKey(IslandMenu::kTutorialKey);
        for (int i = 0; i < c.animals; ++i) DataController::AddTotalAnimal(species[i]);
        CoinHolder::SetCoin(400);
        ASSERT_TRUE(GoToIsland());
        Step(2);
        IslandMenu* menu = Menu();
        TutorialsButton* overlay = TutorialsButton::Existing();
        // The overlay may not exist at all, which counts as not shown. Past the check below, the
        // walked case can use the pointer without testing it again.
        const bool up = overlay && overlay->gameObject()->activeInHierarchy();
        ASSERT_EQ(up, c.walked) << "the tutorial points at BUILD from the start";
        // Opening the build screen by hand with three animals must neither show the frame nor use
        // up the tutorial, so the key stays 0. The case then goes back to the main menu for the
        // next one.
        if (!c.walked) {
            menu->buttonBuild->onClick.Invoke();
            StepSeconds(1.0f);
            EXPECT_TRUE(Build::instance->isShown());
            EXPECT_FALSE(TutorialsButton::Existing() && TutorialsButton::Existing()->gameObject()->activeInHierarchy());
            EXPECT_EQ(Prefs::GetInt(IslandMenu::kTutorialKey, 0), 0) << "still owed for the fourth animal";
            Build::instance->closeUnder->GetComponentInChildren<Button>()->onClick.Invoke();
            menu->buttonBack->onClick.Invoke();
            ASSERT_TRUE(StepUntil([] { return MenuController::Manager && SceneManager::GetActiveScene().name() == "Gameplay"; }, 20.0f));
            continue;
        }
        auto centre = [](const Component* x) { return x->gameObject()->GetComponent<RectTransform>()->ScreenCentre(); };
        // The frame has to lie over the real button, within 2 units, as its own button takes the
        // press in BUILD's place.
        EXPECT_NEAR(centre(overlay->rectTransform.get()).x, centre(menu->buttonBuild.get()).x, 2.0f);
        overlay->button->onClick.Invoke(); // pressed through the frame
        Step(2);
        EXPECT_TRUE(Build::instance->isShown()) << "the frame's press is BUILD's";
        EXPECT_EQ(Prefs::GetInt(IslandMenu::kTutorialKey, 0), 1);
        StepSeconds(0.6f);
        ASSERT_TRUE(overlay->gameObject()->activeInHierarchy()) << "then a purchase is framed";
        MapObjectCellView* well = Cell("Well");
        ASSERT_NE(well, nullptr);
        // With 400 coins the well at 360 can be paid for, so the frame must sit at the height of
        // its button.
        EXPECT_NEAR(centre(overlay->rectTransform.get()).y, centre(well->buttonLevelUpByCoin.get()).y, 2.0f)
            << "the one the wallet pays for";
        overlay->button->onClick.Invoke();
        Step(2);
        EXPECT_EQ(CoinHolder::Coin(), 400 - 360) << "the frame bought it";
        EXPECT_TRUE(well->data->IsWaiting());
        EXPECT_FALSE(overlay->gameObject()->activeInHierarchy());

        // Every later visit and press: the build screen alone.
        SceneManager::LoadSceneImmediate("Idle");
        Step(3);
        EXPECT_FALSE(TutorialsButton::Existing() && TutorialsButton::Existing()->gameObject()->activeInHierarchy());
        Menu()->buttonBuild->onClick.Invoke();
        StepSeconds(1.0f);
        EXPECT_TRUE(Build::instance->isShown());
        EXPECT_FALSE(TutorialsButton::Existing() && TutorialsButton::Existing()->gameObject()->activeInHierarchy());
    }
}

TEST_F(IslandTest, TheKeeperWearsTheWornOutfit) {
    OutfitManager::Initialize();
    const auto& outfits = OutfitManager::GetOutfitCollection()->outfitDatas;
    // Guards the index 2 used below. That entry is chosen because it differs from the first one,
    // which serves as the contrast.
    ASSERT_GT(outfits.size(), 2u);
    const auto& worn = outfits[2];
    // Unlocked and put on before the trip, so the keeper is already created with this outfit.
    worn.Unlock();
    OutfitManager::Wear(worn);
    ASSERT_TRUE(GoToIsland());
    Step(2);
    IdleCharacter* keeper = IdleCharacter::instance.get();
    ASSERT_TRUE(keeper && keeper->characterModel);
    // Instances are compared with instances, so whatever instantiating does to a name applies to
    // both sides. The first outfit's model must have another name, or a keeper who ignored the
    // worn outfit would pass as well.
    GameObject* reference = Object::Instantiate(worn.outfitObject);
    GameObject* plain = Object::Instantiate(outfits[0].outfitObject);
    ASSERT_NE(reference->name(), plain->name()) << "each outfit's model carries its own name";
    EXPECT_EQ(keeper->characterModel->gameObject()->name(), reference->name()) << worn.name;
    Object::Destroy(reference);
    Object::Destroy(plain);
}

TEST_F(IslandTest, AHappyAnimalsCoinsArePickedUpByWalkingOverThemAndCountedAtTheCounter) {
    IdleAnimal* cat = CatWithFood(Vec3(0, 0, -3));
    ASSERT_NE(cat, nullptr);
    CollectableCoinManager* coins = CollectableCoinManager::instance.get();
    ASSERT_TRUE(coins && CoinHolder::Instance);
    // Read after the seeds are bought, which costs food and not coins, so the only change expected
    // from here on is the burst.
    const int wallet = CoinHolder::Coin();
    const int burst = CollectableCoinManager::kBurstCoins * CollectableCoinManager::kCoinValue;

    // Fed with the keeper beside it: a second later the coins bounce out, and touching them then
    // picks nothing up.
    Feed(cat, Vec3(0.5f, 0, 0));
    StepSeconds(1.5f);
    EXPECT_EQ(coins->CoinsOnGround(), CollectableCoinManager::kBurstCoins);
    EXPECT_EQ(CoinHolder::Coin(), wallet) << "a bursting coin is not collectable yet";
    // Moved five units behind the cat's spot before the coins land, so that he touches none of
    // them as they become collectable.
    IdleCharacter::instance->transform()->SetPosition(Vec3(0, 0, -8));
    StepSeconds(1.0f);
    for (const auto& c : coins->collectableCoins)
        if (c->gameObject()->activeSelf()) {
            EXPECT_EQ(c->phase(), CollectableCoin::Phase::Wait) << "landed and lying";
            // A landed coin lies exactly on the target chosen for it, and that target is within
            // the burst's reach of the cat.
            EXPECT_NEAR(glm::distance(c->transform()->position(), c->targetPosition), 0.0f, 1e-3f);
            EXPECT_LE(glm::distance(c->targetPosition, cat->transform()->position()), CollectableCoin::kBurstReach + 1e-3f);
        }
    EXPECT_EQ(CoinHolder::Coin(), wallet);

    // Walking up through the burst picks every coin: credited at once, counted as they arrive.
    // (They would fly by themselves 2.5 s after landing at the earliest.)
    InputInjector::KeyDown(KeyCode::UpArrow);
    // Up leads from z -8 through the coins around z -3. The limit of 1.8 seconds is shorter than
    // the time they lie before flying off, so an empty ground means he picked them up. The key is
    // released before the check, so that a failure does not leave it held.
    const bool picked = StepUntil([coins] { return coins->CoinsOnGround() == 0; }, 1.8f);
    InputInjector::KeyUp(KeyCode::UpArrow);
    ASSERT_TRUE(picked) << "the keeper walked past coins without picking them up";
    EXPECT_EQ(CoinHolder::Coin(), wallet + burst);
    EXPECT_LT(Counter(), wallet + burst) << "the last coin is still on its way";
    StepSeconds(CollectableCoin::kFlySeconds + 0.5f);
    EXPECT_EQ(Counter(), wallet + burst) << "the counter counted every arrival";
    for (const auto& c : coins->collectableCoins) {
        EXPECT_FALSE(c->gameObject()->activeSelf()) << "back in the pool";
        // A coin must also hang under the manager again, otherwise it would not be back where the
        // pool keeps its coins.
        EXPECT_EQ(c->transform()->parent(), coins->transform());
    }

    // Twenty coins out at once: a sixth burst grows the pool instead of stealing a coin.
    for (int i = 0; i < 6; ++i) coins->ExplosionCoin(Vec3(2, 0, 2));
    EXPECT_EQ(coins->collectableCoins.size(), static_cast<size_t>(6 * CollectableCoinManager::kBurstCoins));
    EXPECT_EQ(coins->CoinsOnGround(), 6 * CollectableCoinManager::kBurstCoins);
}

TEST_F(IslandTest, CoinsStillOnTheGroundWhenTheIslandGoesAreCredited) {
    const int burst = CollectableCoinManager::kBurstCoins * CollectableCoinManager::kCoinValue;
    struct Case {
        const char* when;
        float after; // seconds after the feeding
        bool pickUp; // the keeper walks onto the landing points first
    };
    // At 1.5 seconds the coins are still in the air and at 2.6 they lie on the ground; in both
    // cases they are unpaid when the scene goes. In the last case they were credited on pickup and
    // are still flying, so leaving must not pay them a second time.
    for (const Case c : {Case{"bursting", 1.5f, false}, Case{"lying", 2.6f, false}, Case{"flying", 2.6f, true}}) {
        SCOPED_TRACE(c.when);
        IdleAnimal* cat = CatWithFood(Vec3(0, 0, -3));
        ASSERT_NE(cat, nullptr);
        // Read anew in each round, because the round before has already added its burst.
        const int wallet = CoinHolder::Coin();
        // Steps five units back, so that no coin is picked up before the case wants it.
        Feed(cat, Vec3(0, 0, -5));
        StepSeconds(c.after);
        if (c.pickUp) {
            IdleCharacter::instance->transform()->SetPosition(cat->transform()->position());
            Step(10);
            ASSERT_EQ(CollectableCoinManager::instance->CoinsOnGround(), 0);
        } else {
            ASSERT_EQ(CollectableCoinManager::instance->CoinsOnGround(), CollectableCoinManager::kBurstCoins);
        }
        // Changes the scene directly instead of pressing the back button, so the coins have to be
        // credited by the island's going itself. It also puts the next round back at the main
        // menu.
        SceneManager::LoadSceneImmediate("Gameplay");
        Step(2);
        EXPECT_EQ(CoinHolder::Coin(), wallet + burst) << "no coin is lost with the island";
    }
}
