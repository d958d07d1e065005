// The outfit catalogue and the worn outfit's saved state.
#include "content/game/OutfitPrefabs.h"
#include "foundation/Model.h"
#include "progression/OutfitManager.h"
#include "tests/testkit/TestApp.h"

#include "engine/platform/Prefs.h"

using namespace engine;
using Nimbrel::Application::Manager::OutfitManager;

namespace {
// Loads the outfit catalogue, resolves the saved outfit to its entry and builds its model.
// OutfitManager keeps its state in statics, so it is reset on both sides of each test, and the
// resource cache is emptied so that the catalogue is loaded again. The outfit prefabs are
// registered before anything asks for the catalogue.
class OutfitsTest : public testkit::TestApp {
protected:
    void SetUp() override {
        TestApp::SetUp();
        content::RegisterOutfitPrefabs();
        OutfitManager::Reset();
        Resources::ClearCache();
    }
    void TearDown() override {
        OutfitManager::Reset();
        TestApp::TearDown();
    }
};
} // namespace

TEST_F(OutfitsTest, FreshPlayerWearsTheDefaultModel) {
    auto* catalogue = OutfitManager::GetOutfitCollection();
    ASSERT_NE(catalogue, nullptr);
    // At least two entries are needed, because the second stands for an outfit that starts locked.
    ASSERT_GE(catalogue->outfitDatas.size(), 2u);
    EXPECT_EQ(OutfitManager::currentOutfit(), "Default");
    ASSERT_NE(OutfitManager::currentOutfitData, nullptr);
    EXPECT_EQ(OutfitManager::currentOutfitData->name, "Default");
    EXPECT_TRUE(OutfitManager::currentOutfitData->IsUnlock()) << "the default outfit is always unlocked";
    EXPECT_FALSE(catalogue->outfitDatas[1].IsUnlock());
    catalogue->outfitDatas[1].Unlock();
    EXPECT_TRUE(catalogue->outfitDatas[1].IsUnlock());
    ASSERT_NE(OutfitManager::currentOutfitData->outfitObject, nullptr);
    // The catalogue holds a prefab, so the model is checked on an instance made from it.
    GameObject* hero = Object::Instantiate(OutfitManager::currentOutfitData->outfitObject);
    Model* model = hero->GetComponent<Model>();
    ASSERT_NE(model, nullptr);
    EXPECT_NE(model->HitPos(), nullptr) << "the hit point is the left foot";
    EXPECT_NE(model->WeaponRoot(), nullptr);
}

TEST_F(OutfitsTest, ProgressIsStoredClampedAndAnUnknownOutfitFallsBack) {
    // The sum is 115, and what is stored and read back is 100.
    OutfitManager::SetCurrentProgress(90.0f + 25.0f);
    EXPECT_EQ(OutfitManager::currentProgress(), 100.0f);
    OutfitManager::SetCurrentOutfit("Retired");
    // Setting the name only saves it here; Initialize looks it up again, finds no entry and
    // settles on the default with a warning.
    OutfitManager::Initialize();
    ASSERT_NE(OutfitManager::currentOutfitData, nullptr);
    EXPECT_EQ(OutfitManager::currentOutfitData->name, "Default");
    EXPECT_TRUE(Logged("not in the catalogue"));
}
