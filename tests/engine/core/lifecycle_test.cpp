// Lifecycle order, activation through ancestors, destruction and handles.
#include "engine/core/Lifecycle.h"
#include "tests/testkit/TestApp.h"

#include <utility>

using namespace engine;

namespace {
// Shared by all probes, so its order shows how callbacks of different objects interleave.
std::vector<std::string> g_log;

// Logs its lifecycle callbacks under its tag. Update is counted instead of logged, which keeps
// exact comparisons of the log independent of the number of frames.
class Probe : public Behaviour {
public:
    std::string tag_;
    std::function<void(Probe*)> onUpdate;
    int updates = 0;
    void Awake() override { g_log.push_back(tag_ + ".Awake"); }
    void OnEnable() override { g_log.push_back(tag_ + ".OnEnable"); }
    void Start() override { g_log.push_back(tag_ + ".Start"); }
    void Update() override {
        ++updates;
        if (onUpdate) onUpdate(this);
    }
    void OnDisable() override { g_log.push_back(tag_ + ".OnDisable"); }
    void OnDestroy() override { g_log.push_back(tag_ + ".OnDestroy"); }
};

Probe* AddProbe(GameObject* go, const std::string& tag) {
    // Awake runs inside AddComponent, so the tag must be known before: build under suspension.
    Lifecycle::SuspendActivation();
    auto* p = go->AddComponent<Probe>();
    p->tag_ = tag;
    // Awake and OnEnable run here, now that the tag is set, unless an inactive object holds them
    // back.
    Lifecycle::ResumeActivation();
    return p;
}

class LifecycleTest : public testkit::TestApp {
protected:
    void SetUp() override {
        TestApp::SetUp();
        // The log is global, so entries left by an earlier test would break the exact comparisons.
        g_log.clear();
    }
};
} // namespace

TEST_F(LifecycleTest, OrderFromAwakeToDestroy) {
    GameObject* go = GameObject::Create("a");
    AddProbe(go, "a");
    EXPECT_EQ(g_log, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    // Start is not part of waking; it comes with the first frame.
    Step();
    EXPECT_EQ(g_log.back(), "a.Start");
    Object::Destroy(go);
    EXPECT_EQ(g_log.back(), "a.Start") << "destroy waits for the end of the frame";
    Step();
    EXPECT_EQ(g_log, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.OnDisable", "a.OnDestroy"}));
}

TEST_F(LifecycleTest, ActivationFollowsAncestors) {
    GameObject* root = GameObject::Create("root");
    GameObject* child = GameObject::Create("child", root->transform());
    root->SetActive(false);
    AddProbe(child, "c");
    EXPECT_TRUE(g_log.empty()) << "a component under an inactive parent does not wake";
    EXPECT_FALSE(child->activeInHierarchy());
    root->SetActive(true);
    EXPECT_EQ(g_log, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
    child->SetActive(false);
    // The child is already off, so this logs nothing more. It sets up the next step, where the
    // root comes back while the child's own flag stays false.
    root->SetActive(false);
    EXPECT_EQ(g_log.back(), "c.OnDisable");
    g_log.clear();
    root->SetActive(true);
    EXPECT_TRUE(g_log.empty()) << "the child itself is still inactive";
    child->SetActive(true);
    // Only OnEnable appears, since Awake runs once in a component's life.
    EXPECT_EQ(g_log, (std::vector<std::string>{"c.OnEnable"}));
}

TEST_F(LifecycleTest, DisabledComponentStartsOnlyOnceEnabled) {
    GameObject* go = GameObject::Create("a");
    Probe* p = AddProbe(go, "a");
    // Switched off before any frame has run, so Start is still owed. Once enabled, Start and the
    // first Update both come in the same frame.
    p->SetEnabled(false);
    Step(3);
    EXPECT_EQ(p->updates, 0);
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "a.Start"), 0);
    p->SetEnabled(true);
    Step();
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "a.Start"), 1);
    EXPECT_EQ(p->updates, 1);
}

TEST_F(LifecycleTest, ObjectCreatedDuringUpdateStartsNextFrame) {
    Probe* spawner = AddProbe(GameObject::Create("s"), "s");
    Probe* spawned = nullptr;
    spawner->onUpdate = [&](Probe*) {
        // The check makes it spawn once only; otherwise every later frame would add another object
        // and move the pointer to it.
        if (!spawned) spawned = AddProbe(GameObject::Create("n"), "n");
    };
    Step();
    ASSERT_NE(spawned, nullptr);
    EXPECT_EQ(spawned->updates, 0) << "no Update in the frame it was created";
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "n.Start"), 0);
    Step();
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "n.Start"), 1);
    EXPECT_EQ(spawned->updates, 1);
}

TEST_F(LifecycleTest, DestroyDuringUpdateIsSafeForEveryoneInTheWalk) {
    std::vector<Probe*> probes;
    for (int i = 0; i < 5; ++i) probes.push_back(AddProbe(GameObject::Create("p"), "p" + std::to_string(i)));
    // A handle can be tested after the object is gone, which the raw pointers in the vector do not
    // allow.
    Ref<Probe> last = probes[4];
    // The first one destroys every later one while the list is being walked.
    bool done = false;
    probes[0]->onUpdate = [&](Probe*) {
        // After the first frame the other pointers in the vector are dead, so the second frame
        // must not use them again.
        if (done) return;
        done = true;
        for (int i = 1; i < 5; ++i) Object::DestroyImmediate(probes[i]->gameObject());
    };
    Step();
    EXPECT_FALSE(last) << "the handle of an immediately destroyed object reads empty";
    EXPECT_EQ(probes[0]->updates, 1);
    Step();
    EXPECT_EQ(probes[0]->updates, 2);
}

TEST_F(LifecycleTest, RefReadsEmptyAfterDestroyAndNeverAliasesANewObject) {
    GameObject* a = GameObject::Create("a");
    Ref<GameObject> ra = a;
    // The handle to the transform shows that the components of a destroyed object read empty too.
    Ref<Transform> rt = a->transform();
    Object::Destroy(a);
    EXPECT_TRUE(ra) << "still there until the end of the frame";
    Step();
    EXPECT_FALSE(ra);
    EXPECT_FALSE(rt);
    GameObject* b = GameObject::Create("b"); // likely reuses the slot
    EXPECT_FALSE(ra);
    EXPECT_EQ(Ref<GameObject>(b).get(), b);
}

TEST_F(LifecycleTest, DelayedDestroyCountsScaledTime) {
    GameObject* go = GameObject::Create("a");
    Ref<GameObject> r = go;
    // The delay sees 0.4 s, then 2 s at scale 0 which add nothing, then 0.2 s more: 0.6 s in
    // total, past the 0.5 s limit.
    Object::Destroy(go, 0.5f);
    StepSeconds(0.4f);
    EXPECT_TRUE(r);
    Time::SetTimeScale(0.0f);
    StepSeconds(2.0f);
    EXPECT_TRUE(r) << "a time scale of 0 holds the delay";
    Time::SetTimeScale(1.0f);
    StepSeconds(0.2f);
    EXPECT_FALSE(r);
}

TEST_F(LifecycleTest, DestroyingAParentTakesChildrenAndCallsEveryOnDestroy) {
    GameObject* root = GameObject::Create("root");
    GameObject* child = GameObject::Create("child", root->transform());
    AddProbe(root, "r");
    AddProbe(child, "c");
    Ref<GameObject> rc = child;
    Object::Destroy(root);
    Step();
    EXPECT_FALSE(rc);
    // Searches the log instead of comparing it whole, so the order between parent and child is
    // left open.
    EXPECT_NE(std::find(g_log.begin(), g_log.end(), "c.OnDestroy"), g_log.end());
    EXPECT_NE(std::find(g_log.begin(), g_log.end(), "r.OnDestroy"), g_log.end());
}

TEST_F(LifecycleTest, SceneLoadKeepsOnlyDontDestroyOnLoadObjects) {
    SceneManager::RegisterScene("One", [](Scene&) { GameObject::Create("in-one"); });
    SceneManager::RegisterScene("Two", [](Scene&) { GameObject::Create("in-two"); });
    SceneManager::LoadSceneImmediate("One");
    GameObject* keep = GameObject::Create("keeper");
    Object::DontDestroyOnLoad(keep);
    // Held as a handle because the object is destroyed by the scene change and is checked again
    // afterwards.
    Ref<GameObject> inOne = GameObject::Find("in-one");
    ASSERT_TRUE(inOne);
    SceneManager::LoadScene("Two");
    EXPECT_TRUE(inOne) << "the load waits for the end of the frame";
    Step();
    EXPECT_FALSE(inOne);
    EXPECT_EQ(GameObject::Find("keeper"), keep);
    EXPECT_NE(GameObject::Find("in-two"), nullptr);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Two");
}

TEST_F(LifecycleTest, SceneBuilderWakesObjectsOnlyAfterTheWholeSceneExists) {
    // -1 means Awake never ran, 0 that it ran before the scene was complete, and 1 that it found
    // the last object.
    int seenOnWake = -1;
    struct Finder : Behaviour {
        int* out = nullptr;
        void Awake() override { *out = GameObject::Find("built-last") ? 1 : 0; }
    };
    SceneManager::RegisterScene("Wake", [&](Scene&) {
        // The pointer is set only after AddComponent returns. Awake writes through it unchecked,
        // so it must not run until the builder has finished.
        GameObject::Create("first")->AddComponent<Finder>()->out = &seenOnWake;
        GameObject::Create("built-last");
    });
    SceneManager::LoadSceneImmediate("Wake");
    EXPECT_EQ(seenOnWake, 1);
}

TEST_F(LifecycleTest, InstantiateCopiesTheTreeAndRemapsInnerReferences) {
    struct Linker : Behaviour {
        Ref<Transform> inner;
        Ref<Transform> outer;
        int value = 0;
    };
    GameObject* outside = GameObject::Create("outside");
    GameObject* tpl = GameObject::Create("Cell");
    GameObject* label = GameObject::Create("Label", tpl->transform());
    auto* l = tpl->AddComponent<Linker>();
    // This target lies inside the copied tree and has to be remapped to the copy's own label,
    // while the next one lies outside and has to stay as it is.
    l->inner = label->transform();
    l->outer = outside->transform();
    l->value = 7;
    tpl->transform()->SetLocalPosition({1, 2, 3});

    GameObject* copy = Object::Instantiate(tpl);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name(), "Cell(Clone)");
    auto* cl = copy->GetComponent<Linker>();
    ASSERT_NE(cl, nullptr);
    EXPECT_EQ(cl->value, 7);
    EXPECT_EQ(cl->inner.get(), copy->transform()->Find("Label")) << "inner reference points into the copy";
    EXPECT_EQ(cl->outer.get(), outside->transform()) << "outer reference is kept";
    EXPECT_EQ(copy->transform()->position(), Vec3(1, 2, 3));
    EXPECT_NE(cl, l);
}

TEST_F(LifecycleTest, PrefabInstanceIsNamedCloneAndWakesAtItsPosition) {
    // A value no object is placed at, so a missed Awake cannot pass for a right answer.
    Vec3 seen(-1);
    struct WhereAmI : Behaviour {
        Vec3* out = nullptr;
        void Awake() override {
            if (out) *out = transform()->position();
        }
    };
    static Vec3* s_out = nullptr;
    // Assigned apart from the declaration because a static is initialised only once, while seen
    // may have a new address each time the test runs. Being static, the pointer can be used in the
    // builder without a capture.
    s_out = &seen;
    const Prefab* p = Prefab::Register("Prefabs/Thing", [] {
        GameObject* go = GameObject::Create("Thing");
        go->AddComponent<WhereAmI>()->out = s_out;
        return go;
    });
    GameObject* go = Object::Instantiate(p, Vec3(4, 0, 2), QuatIdentity);
    ASSERT_NE(go, nullptr);
    EXPECT_EQ(go->name(), "Thing(Clone)");
    // Seeing (4, 0, 2) already in Awake means the instance was placed before it was woken.
    EXPECT_EQ(seen, Vec3(4, 0, 2));
    EXPECT_EQ(Resources::LoadPrefab("Prefabs/Thing"), p);
    EXPECT_EQ(Resources::LoadPrefab("Prefabs/Missing"), nullptr);
}

TEST_F(LifecycleTest, InvokeFiresOnceAndRepeatingUntilCancelled) {
    Probe* p = AddProbe(GameObject::Create("i"), "i");
    int once = 0, rep = 0;
    p->Invoke("Once", [&] { ++once; }, 0.5f);
    p->InvokeRepeating("Rep", [&] { ++rep; }, 0.0f, 0.25f);
    EXPECT_TRUE(p->IsInvoking("Once"));
    // Slightly more than a second, so that the repeat due at 1 s is reached despite rounding in
    // the summed frame times.
    StepSeconds(1.01f);
    EXPECT_EQ(once, 1);
    // A one-shot call leaves the list once it has fired, without being cancelled.
    EXPECT_FALSE(p->IsInvoking("Once"));
    EXPECT_EQ(rep, 5); // t = 0, .25, .5, .75, 1
    p->CancelInvoke("Rep");
    StepSeconds(1.0f);
    EXPECT_EQ(rep, 5);
}

TEST_F(LifecycleTest, FixedStepsFollowScaledTime) {
    struct Fixed : Behaviour {
        int steps = 0;
        void FixedUpdate() override { ++steps; }
    };
    auto* f = GameObject::Create("f")->AddComponent<Fixed>();
    Time::SetFixedDeltaTime(0.02f);
    StepSeconds(1.0f);
    // 1 s / 0.02 s gives 50 steps, with one step of slack for where the frames fall.
    EXPECT_NEAR(f->steps, 50, 1);
    Time::SetTimeScale(0.1f);
    Time::SetFixedDeltaTime(0.02f * 0.1f); // as the game does in slow motion
    f->steps = 0;
    // One real second is 0.1 s of scaled time here, and 0.1 / 0.002 is again 50 steps. With the
    // step left at 0.02 there would be only 5.
    StepSeconds(1.0f);
    EXPECT_NEAR(f->steps, 50, 1) << "a step scaled with the time scale keeps 50 real steps a second";
}

namespace {
/// Counts its passes; can add or remove another system from inside its own.
struct CountingSystem : EngineSystem {
    int inputs = 0;
    EngineSystem* addOnInput = nullptr;
    EngineSystem* removeOnInput = nullptr;
    void OnInput() override {
        ++inputs;
        // The exchange clears the field before the call, so the change to the list happens on one
        // pass only.
        if (addOnInput) Application::AddSystem(std::exchange(addOnInput, nullptr));
        if (removeOnInput) Application::RemoveSystem(std::exchange(removeOnInput, nullptr));
    }
};
} // namespace

TEST_F(LifecycleTest, SystemsAddedOrRemovedDuringAPassAreSafe) {
    // Enough systems that adding one reallocates the list in the middle of the walk.
    std::vector<CountingSystem> crowd(9);
    for (CountingSystem& s : crowd) Application::AddSystem(&s);
    CountingSystem late, gone;
    // Registered after the crowd, so the walk has not reached it when the second system removes
    // it.
    Application::AddSystem(&gone);
    crowd[0].addOnInput = &late;
    crowd[1].removeOnInput = &gone;
    Step();
    EXPECT_EQ(late.inputs, 1) << "a system added during the pass runs in it";
    EXPECT_EQ(gone.inputs, 0) << "a system removed ahead of the walk is skipped";
    Step();
    EXPECT_EQ(late.inputs, 2);
    EXPECT_EQ(gone.inputs, 0);
    // Exactly two passes each: the changes to the list made the walk neither skip nor repeat a
    // system.
    for (const CountingSystem& s : crowd) EXPECT_EQ(s.inputs, 2);
    // The systems are locals, so they are taken out of the application before they go out of
    // scope; gone was already removed during the first pass.
    Application::RemoveSystem(&late);
    for (CountingSystem& s : crowd) Application::RemoveSystem(&s);
}

TEST_F(LifecycleTest, ReRegisteringATemplateKeepsEarlierPointersValid) {
    // Returns a builder that holds its own copy of the layer, so it still works when it is called
    // later by Instantiate.
    auto onLayer = [](int layer) {
        return [layer] {
            GameObject* go = GameObject::Create("Replaced");
            go->SetLayer(layer);
            return go;
        };
    };
    // The two templates differ only in their layer, 3 or 7, so the layer of an instance tells
    // which builder made it.
    const Prefab* first = Prefab::Register("Test/Replaced", onLayer(3));
    const Prefab* second = Prefab::Register("Test/Replaced", onLayer(7));
    EXPECT_EQ(first, second) << "replaced in place";
    EXPECT_EQ(Prefab::Find("Test/Replaced"), first);
    GameObject* copy = Object::Instantiate(first);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->layer(), 7) << "an old pointer builds the new template";
}
