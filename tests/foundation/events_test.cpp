// Event bus, singletons and the injector.
#include "foundation/Controller.h"
#include "foundation/Events.h"
#include "foundation/Injector.h"
#include "foundation/MonoEx.h"
#include "foundation/Singleton.h"
#include "tests/testkit/TestApp.h"

using namespace engine;
using Nimbrel::Events;

namespace Ostra::Common {
// Drives the event bus, the lazily found singleton, the injector, game-time waits and the
// self-publishing controller through real components in a test app. Handlers are delegates bound
// to an object and a method, and the tests raise events through the static Events functions, then
// read counters on the listener. The subscriber lists and the published instances are static, so
// they outlive a single test unless they are cleared. Objects are destroyed either at once or with
// a following step, depending on whether the next check needs them gone within the same frame.
class SoundProbe : public Singleton<SoundProbe> {};
} // namespace Ostra::Common

namespace {
struct Listener : Behaviour {
    int stats = 0;
    // Starts at a non-null address that is never dereferenced, so a later null proves that the
    // handler ran and was passed null.
    Nimbrel::Scripts::Application::Data::WeaponData* lastWeapon = reinterpret_cast<decltype(lastWeapon)>(1);
    void OnStats() { ++stats; }
    void OnWeapon(Nimbrel::Scripts::Application::Data::WeaponData* w) { lastWeapon = w; }
    // Builds a new delegate instead of keeping the old one. This works because delegates bound to
    // the same object and method compare equal.
    void OnDestroy() override { Events::CharacterStatsChanged.Unsubscribe(Delegate<void()>::Bind(this, &Listener::OnStats)); }
};

struct Item : Pell_Workspace::Base::Injection::InjectItem {};
struct OtherItem : Pell_Workspace::Base::Injection::InjectItem {};

class FoundationTest : public testkit::TestApp {
protected:
    void TearDown() override {
        // The lists are static: without this, handlers bound to this test's components would still
        // be subscribed when the next test raises the event.
        Events::ClearAll();
        TestApp::TearDown();
    }
};
} // namespace

TEST_F(FoundationTest, DoubleSubscribeRunsTwiceAndUnsubscribeRemovesOne) {
    Listener* l = GameObject::Create("l")->AddComponent<Listener>();
    auto cb = Delegate<void()>::Bind(l, &Listener::OnStats);
    Events::CharacterStatsChanged.Subscribe(cb);
    Events::CharacterStatsChanged.Subscribe(cb);
    Events::OnCharacterStatsChanged();
    EXPECT_EQ(l->stats, 2);
    // Removes one of the two equal entries, so the next raise adds one call: 2 + 1 = 3.
    Events::CharacterStatsChanged.Unsubscribe(cb);
    Events::OnCharacterStatsChanged();
    EXPECT_EQ(l->stats, 3);
}

TEST_F(FoundationTest, ComponentThatUnsubscribesInDestroyIsNotCalledAgain) {
    Listener* l = GameObject::Create("l")->AddComponent<Listener>();
    Events::CharacterStatsChanged.Subscribe(Delegate<void()>::Bind(l, &Listener::OnStats));
    Object::Destroy(l->gameObject());
    // Destroy is deferred, so a frame has to pass before OnDestroy unsubscribes the listener.
    Step();
    EXPECT_EQ(Events::CharacterStatsChanged.Count(), 0u);
    Events::OnCharacterStatsChanged(); // nothing left to call
}

TEST_F(FoundationTest, WeaponSelectedCarriesAnEmptyPayload) {
    Listener* l = GameObject::Create("l")->AddComponent<Listener>();
    Events::WeaponSelected.Subscribe(Delegate<void(Events::WeaponData*)>::Bind(l, &Listener::OnWeapon));
    Events::OnWeaponSelected(nullptr);
    EXPECT_EQ(l->lastWeapon, nullptr);
    Events::OnHungerPointChanged(); // raising with no subscriber is a no-op
}

TEST_F(FoundationTest, SubscriptionsFromManyThreadsAllLand) {
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([] {
            for (int i = 0; i < 200; ++i) Events::FoodChanged.Subscribe(Delegate<void()>([] {}));
        });
    for (auto& t : threads) t.join();
    // 8 threads of 200 subscriptions make 1600; a lost update would leave fewer. The count is read
    // after the joins, when no writer is left.
    EXPECT_EQ(Events::FoodChanged.Count(), 1600u);
}

TEST_F(FoundationTest, SingletonUsesTheSceneInstanceOrCreatesOneNamedAndKept) {
    using Ostra::Common::SoundProbe;
    SoundProbe* created = SoundProbe::Instance();
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->gameObject()->name(), "Ostra.Common.SoundProbe (Singleton)");
    EXPECT_EQ(created->gameObject()->scene(), &SceneManager::DontDestroyScene());
    EXPECT_EQ(SoundProbe::Instance(), created);
    EXPECT_EQ(Object::FindObjectsOfType<SoundProbe>().size(), 1u);

    // Removed at once, so that the next Instance call has to find the placed component instead of
    // the one it created.
    Object::DestroyImmediate(created->gameObject());
    SoundProbe* placed = GameObject::Create("placed")->AddComponent<SoundProbe>();
    EXPECT_EQ(SoundProbe::Instance(), placed);
    EXPECT_EQ(placed->gameObject()->scene(), &SceneManager::GetActiveScene()) << "a found instance is not marked";
}

TEST_F(FoundationTest, InjectorReturnsTheEarliestMatchAndForgetsDestroyedItems) {
    using Pell_Workspace::Base::Injection::Injector;
    OtherItem* other = GameObject::Create("o")->AddComponent<OtherItem>();
    Item* first = GameObject::Create("a")->AddComponent<Item>();
    Item* second = GameObject::Create("b")->AddComponent<Item>();
    EXPECT_EQ(Injector::GetItem<Item>(), first);
    // Asking for the base type matches both kinds of item, so the earliest one created wins, which
    // is the OtherItem that the lookup above skipped.
    EXPECT_EQ(Injector::GetItem<Pell_Workspace::Base::Injection::InjectItem>(), other);
    Object::DestroyImmediate(first->gameObject());
    Item* found = nullptr;
    EXPECT_TRUE(Injector::GetItem(found));
    EXPECT_EQ(found, second);
    Object::DestroyImmediate(second->gameObject());
    // A failed lookup also resets the output: found still held the second item before this call.
    EXPECT_FALSE(Injector::GetItem(found));
    EXPECT_EQ(found, nullptr);
}

TEST_F(FoundationTest, WaitForSecRunsInGameTimeAndNotOnInactiveComponents) {
    Listener* l = GameObject::Create("l")->AddComponent<Listener>();
    int a = 0, b = 0, c = 0;
    MonoEx::WaitForSec(l, 0.5f, [&] { ++a; });
    MonoEx::WaitForSec(0.5f, [&] { ++b; });
    l->gameObject()->SetActive(false);
    MonoEx::WaitForSec(l, 0.1f, [&] { ++c; });
    Time::SetTimeScale(0.5f);
    // Half speed turns 0.9 s into 0.45 s, short of the 0.5 s wait; the next 0.2 s bring it to 0.55
    // s.
    StepSeconds(0.9f);
    EXPECT_EQ(b, 0) << "0.45 s of game time";
    StepSeconds(0.2f);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(a, 0) << "stopped with its deactivated component";
    EXPECT_EQ(c, 0);
}

TEST_F(FoundationTest, ControllerPublishesItsManager) {
    // The controller publishes itself from Awake through InitManager, and Manager reads as empty
    // once its object is destroyed.
    struct Game : Controller<Game> {
        void Awake() override { InitManager(); }
    };
    Game* g = GameObject::Create("g")->AddComponent<Game>();
    EXPECT_EQ(Controller<Game>::Manager.get(), g);
    Object::DestroyImmediate(g->gameObject());
    EXPECT_FALSE(Controller<Game>::Manager);
}
