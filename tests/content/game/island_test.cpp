// The island played as a player would: from the menu to the island, a purchase that builds behind
// its timer, the keeper walked with the keys, the animals roaming, and back to the fights.
#include "tests/content/game/GameTest.h"

#include "island/AnimalCreator.h"
#include "island/Build.h"
#include "island/CountdownManager.h"
#include "island/FoodManager.h"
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

#include "engine/core/SceneManager.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Text.h"

using namespace engine;
using gametest::Shown;
using IslandMenu = Nimbrel::Application::Screens::Menu;

namespace {

class IslandTest : public gametest::GameTest {
protected:
    static IslandMenu* Menu() { return Object::FindObjectOfType<IslandMenu>(); }
    bool GoToIsland() {
        if (!StepUntil(MenuUp, 15.0f)) return false;
        MenuController::Manager->OnBuildButtonClicked();
        return StepUntil([] { return IdleCharacter::instance && Menu(); }, 5.0f);
    }
    static MapObjectCellView* Cell(const std::string& name) {
        for (auto* list : {&Build::instance->buildingCells, &Build::instance->decorCells})
            for (auto& c : *list)
                if (c && c->data && c->data->name == name) return c.get();
        return nullptr;
    }
};

} // namespace

TEST_F(IslandTest, APurchaseBuildsBehindItsTimerAndFinishesDuringAFight) {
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
    EXPECT_EQ(well->view(), MapObjectCellView::View::LevelUp) << "a fresh wallet affords the first well";
    EXPECT_EQ(barn->view(), MapObjectCellView::View::Locked) << "the barn waits for animals";
    EXPECT_TRUE(Shown(well->buttonLevelUpByCoin.get()));
    EXPECT_EQ(well->buttonLevelUpByCoinText->text(), "UNLOCK");

    well->buttonLevelUpByCoin->onClick.Invoke();
    Step(2);
    EXPECT_EQ(CoinHolder::Coin(), 200 - 120);
    MapObjectData* data = well->data;
    EXPECT_TRUE(data->IsWaiting());
    EXPECT_EQ(well->view(), MapObjectCellView::View::Waiting);
    EXPECT_TRUE(Shown(well->buttonSkipWaiting.get()));
    MapObjectHolder* holder = MapObjectManager::instance->Holder(data);
    ASSERT_TRUE(holder && holder->mapObject && holder->waitTimeUI);
    EXPECT_TRUE(Shown(holder->waitTimeUI.get())) << "the ghost shows its timer";
    EXPECT_EQ(holder->waitTimeUI->timeText->text(), "20s");
    auto* r = holder->mapObject->gameObject()->GetComponentInChildren<MeshRenderer>();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->sharedMaterial()->name(), "Island Waiting") << "see-through while it builds";

    // A stale cell's button with a short balance buys nothing.
    MapObjectCellView* house = Cell("House");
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
    float maxBefore = FoodManager::MaxHungerPoint();
    ASSERT_TRUE(StepUntil([data] { return !data->IsWaiting(); }, 25.0f)) << "the build never ended in the arena";
    EXPECT_FLOAT_EQ(FoodManager::MaxHungerPoint(), maxBefore + 2.0f);
    EXPECT_TRUE(FoodManager::FirstTimeFeed()) << "the first purchase starts the hunger decay";

    // Back on the island it stands solid.
    ASSERT_TRUE(GoToIsland());
    Step(2);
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
    for (auto& a : AnimalCreator::instance->idleAnimals) start.push_back(a->transform()->position());
    IdleCharacter* keeper = IdleCharacter::instance.get();
    Vec3 from = keeper->transform()->position();
    Set(KeyCode::UpArrow, true);
    StepSeconds(1.0f);
    Set(KeyCode::UpArrow, false);
    Step(2);
    EXPECT_GT(keeper->transform()->position().z - from.z, 1.5f) << "up walks the keeper away from the camera";
    StepSeconds(6.0f);
    int moved = 0;
    for (size_t i = 0; i < start.size(); ++i) {
        IdleAnimal* a = AnimalCreator::instance->idleAnimals[i].get();
        moved += glm::length(a->transform()->position() - start[i]) > 0.2f;
        EXPECT_TRUE(a->IsInFreeSpace()) << a->species << " walked into an obstacle";
    }
    EXPECT_GE(moved, 2) << "the animals roam";
}
