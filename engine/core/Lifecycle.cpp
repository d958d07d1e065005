/*
 * Moves behaviours through Awake, OnEnable, Start, the per-frame hooks, OnDisable and OnDestroy,
 * using one shared state of lists and queues. Activation changes first update the flags of a
 * subtree and then run the callbacks, or queue the objects while activation is suspended.
 * Behaviours that become live join the update lists and wait for RunStarts, and the walks skip
 * them until Start has been called. Destroy only queues a handle, and EndOfFrame does the removal.
 * Callbacks may re-enter this code, so loops use indices, flags are set before hooks run, and
 * removed list entries become null until a sweep.
 */
#include "engine/core/Lifecycle.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

#include <deque>
#include <exception>

namespace engine {

namespace {
// One scheduled call. `at` is an absolute time, a `rate` above zero makes it repeat, and `dead`
// marks it for removal once no walk is running.
struct InvokeEntry {
    Ref<Behaviour> owner;
    std::string name;
    std::function<void()> fn;
    double at;
    float rate;
    bool dead;
};

// Holds a handle instead of a pointer, because the object may be gone before the time comes.
struct DelayedDestroy {
    ObjectHandle handle;
    double at;
};

struct State {
    std::vector<Behaviour*> lists[3]; // fixed, update, late
    bool listDirty[3] = {false, false, false};
    // Counts nested walks per list, and a list is compacted only when its count is back to zero.
    int walking[3] = {0, 0, 0};
    // Entries can be null: a behaviour that is started or destroyed leaves a hole instead of
    // shifting the others.
    std::vector<Behaviour*> startQueue;
    int suspend = 0;
    bool flushing = false;
    std::vector<Ref<GameObject>> pending;
    std::vector<ObjectHandle> destroyQueue;
    std::vector<DelayedDestroy> delayed;
    std::vector<InvokeEntry> invokes;
    bool invokesDirty = false;
    int invokeWalk = 0;
    std::vector<GameObject*> scratch;
} S;

// Bits of Behaviour::hooks_, in the same order as State::lists: 1 for fixed, 2 for update, 4 for
// late.
constexpr uint8_t kListBit[3] = {1, 2, 4};

// Runs one callback and logs a std::exception with the hook and object name, so a failing
// component does not stop the loop that called it.
template <typename F> void Guarded(const Component* c, const char* hook, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        Log::Error("{} of a component on \"{}\" failed: {}", hook, c->gameObject()->name(), e.what());
    }
}
} // namespace

struct Lifecycle::Impl {
    static void Enable(Behaviour* b) {
        if (b->live_) return;
        // Set before OnEnable runs, so a nested Enable from that callback returns at once.
        b->live_ = true;
        for (int i = 0; i < 3; ++i)
            if ((b->hooks_ & kListBit[i]) && b->slot_[i] < 0) {
                // Remembers the index in the list, so Unlist can clear the entry without searching
                // for it.
                b->slot_[i] = static_cast<int>(S.lists[i].size());
                S.lists[i].push_back(b);
            }
        // `started_` stays set across disable and enable, so Start is not queued again for a
        // behaviour that has already had it.
        if (!b->started_ && !b->startQueued_) {
            b->startQueued_ = true;
            S.startQueue.push_back(b);
        }
        Guarded(b, "OnEnable", [&] { b->OnEnable(); });
    }

    static void Disable(Behaviour* b) {
        if (!b->live_) return;
        b->live_ = false;
        // Leaves the lists before OnDisable runs, so a callback that enables the behaviour again
        // gets fresh slots.
        for (int i = 0; i < 3; ++i) Unlist(b, i);
        Guarded(b, "OnDisable", [&] { b->OnDisable(); });
    }

    /// Wakes and enables the components of one object that is active in the hierarchy.
    static void ActivateComponents(GameObject* go) {
        // The size is read again on each pass and elements are reached by index, because Awake or
        // OnEnable may add components and reallocate the vector.
        for (size_t i = 0; i < go->components_.size(); ++i) {
            if (!go->activeInHierarchy_) return; // a callback deactivated it
            auto* b = dynamic_cast<Behaviour*>(go->components_[i].get());
            if (!b || b->IsDestroyPending()) continue;
            if (!b->awoken_) {
                // Marked before the call so that a callback re-entering this path cannot wake the
                // behaviour a second time.
                b->awoken_ = true;
                Guarded(b, "Awake", [&] { b->Awake(); });
            }
            // Checked again after Awake, which may have disabled the behaviour, deactivated its
            // object or asked for its destruction.
            if (b->enabled_ && go->activeInHierarchy_ && !b->IsDestroyPending()) Enable(b);
        }
    }

    static void Queue(GameObject* go) {
        if (go->queuedForActivation_) return;
        go->queuedForActivation_ = true;
        S.pending.emplace_back(go);
    }

    static void DeactivateComponents(GameObject* go) {
        for (size_t i = 0; i < go->components_.size(); ++i) {
            auto* b = dynamic_cast<Behaviour*>(go->components_[i].get());
            if (!b) continue;
            if (b->live_) Disable(b);
            if (b->routineCount_ > 0) RoutineScheduler::StopAll(b);
        }
    }

    /// Recomputes activeInHierarchy below `go` and collects the objects whose value changed.
    static void Propagate(GameObject* go, bool parentActive, std::vector<GameObject*>& changed) {
        // An object is active only if its parent is and its own switch is on. Switching off a
        // parent with a switched-on child gives false for both, and the parent is recorded before
        // the child.
        bool now = parentActive && go->activeSelf_;
        if (now != go->activeInHierarchy_) {
            go->activeInHierarchy_ = now;
            changed.push_back(go);
        }
        for (Transform* c : go->transform_->children_) Propagate(c->gameObject(), now, changed);
    }

    static void Refresh(GameObject* go) {
        Transform* p = go->transform_->parent_;
        bool parentActive = !p || p->gameObject()->activeInHierarchy_;
        // Callbacks may activate other objects while this runs: one reused buffer per nesting depth
        // (a deque keeps outer buffers in place), so toggling objects in steady state allocates nothing.
        static std::deque<std::vector<GameObject*>> buffers;
        static size_t depth = 0;
        if (depth == buffers.size()) buffers.emplace_back();
        std::vector<GameObject*>& changed = buffers[depth++];
        changed.clear();
        // All flags of the subtree are updated before the first callback runs, so a callback sees
        // a consistent hierarchy.
        Propagate(go, parentActive, changed);
        for (size_t i = 0; i < changed.size(); ++i) {
            GameObject* g = changed[i];
            // Reads the current flag, not the one collected, since an earlier callback in this
            // loop may have flipped it again.
            if (g->activeInHierarchy_) {
                if (S.suspend > 0) Queue(g);
                else ActivateComponents(g);
            } else {
                DeactivateComponents(g);
            }
        }
        --depth;
    }

    static void Flush() {
        // A nested call returns at once. Objects queued meanwhile are appended to the list, and
        // the outer loop reaches them because it reads the size on each pass.
        if (S.flushing) return;
        S.flushing = true;
        for (size_t i = 0; i < S.pending.size(); ++i) {
            GameObject* go = S.pending[i].get();
            if (!go) continue;
            // Cleared before the callbacks, so the object can be queued again while they run.
            go->queuedForActivation_ = false;
            if (go->activeInHierarchy_ && !go->IsDestroyPending()) ActivateComponents(go);
        }
        S.pending.clear();
        S.flushing = false;
    }

    static void SweepList(int list) {
        // Compacting during a walk would shift entries under its index, so the list stays dirty
        // until the outermost walk ends.
        if (!S.listDirty[list] || S.walking[list]) return;
        auto& v = S.lists[list];
        // Moves the live entries down in order and updates their slots. From [A, null, B], B goes
        // from slot 2 to slot 1 and the list shrinks to two.
        size_t w = 0;
        for (size_t r = 0; r < v.size(); ++r) {
            Behaviour* b = v[r];
            if (!b) continue;
            b->slot_[list] = static_cast<int>(w);
            v[w++] = b;
        }
        v.resize(w);
        S.listDirty[list] = false;
    }

    template <typename Call> static void Walk(int list, const char* hook, Call call) {
        auto& v = S.lists[list];
        // The length is fixed at the start, so behaviours that join during the walk get their
        // first call in the next one.
        size_t n = v.size();
        ++S.walking[list];
        for (size_t i = 0; i < n; ++i) {
            Behaviour* b = v[i];
            if (!b || !b->live_ || !b->started_) continue;
            Guarded(b, hook, [&] { call(b); });
        }
        --S.walking[list];
        SweepList(list);
    }

    static void ForgetStart(Behaviour* b) {
        if (!b->startQueued_) return;
        // Nulls the entry instead of erasing it, because RunStarts may be walking the queue by
        // index.
        for (auto& q : S.startQueue)
            if (q == b) q = nullptr;
        b->startQueued_ = false;
    }

    static void DestroyComponentNow(Component* c) {
        GameObject* go = c->gameObject();
        if (dynamic_cast<Transform*>(c)) {
            Log::Error("Destroy: the Transform of \"{}\" cannot be removed; destroy the object instead", go->name());
            return;
        }
        if (auto* b = dynamic_cast<Behaviour*>(c)) {
            Disable(b);
            if (b->routineCount_ > 0) RoutineScheduler::StopAll(b);
            // A behaviour that was never woken gets no OnDestroy.
            if (b->awoken_) Guarded(b, "OnDestroy", [&] { b->OnDestroy(); });
            ForgetStart(b);
            for (int i = 0; i < 3; ++i) Unlist(b, i);
        }
        auto& comps = go->components_;
        for (size_t i = 0; i < comps.size(); ++i)
            if (comps[i].get() == c) {
                // Takes ownership out first, so the destructor runs after the erase, when the
                // component list is consistent again.
                std::unique_ptr<Component> dead = std::move(comps[i]);
                comps.erase(comps.begin() + static_cast<long>(i));
                break;
            }
    }

    static void CollectSubtree(GameObject* go, std::vector<GameObject*>& out) {
        out.push_back(go);
        for (Transform* c : go->transform_->children_) CollectSubtree(c->gameObject(), out);
    }

    static void DestroyObjectNow(GameObject* go) {
        std::vector<GameObject*> tree;
        CollectSubtree(go, tree);
        // Marks the whole subtree before any callback, so Flush skips these objects and Destroy
        // ignores further requests for them.
        for (GameObject* g : tree) g->destroyPending_ = true;
        // OnDisable for the whole subtree, then OnDestroy, then free children before parents.
        for (GameObject* g : tree) {
            if (g->activeInHierarchy_) DeactivateComponents(g);
            else
                for (auto& c : g->components_)
                    if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && b->routineCount_ > 0)
                        RoutineScheduler::StopAll(b);
        }
        for (GameObject* g : tree)
            for (size_t i = 0; i < g->components_.size(); ++i)
                if (auto* b = dynamic_cast<Behaviour*>(g->components_[i].get()); b && b->awoken_) {
                    // Cleared before the call, so a nested destruction of the same object does not
                    // run OnDestroy twice.
                    b->awoken_ = false;
                    Guarded(b, "OnDestroy", [&] { b->OnDestroy(); });
                }
        // A callback may have reparented things; recollect what is still below.
        tree.clear();
        CollectSubtree(go, tree);
        Transform* parent = go->transform_->parent_;
        if (parent) parent->RemoveChild(go->transform_);
        else go->scene_->RemoveRoot(go);
        go->transform_->parent_ = nullptr;
        // CollectSubtree lists a parent before its children, so walking backwards frees the
        // children first. For root, a, a1, b the order is b, a1, a, root.
        for (size_t i = tree.size(); i-- > 0;) {
            GameObject* g = tree[i];
            for (auto& c : g->components_)
                if (auto* b = dynamic_cast<Behaviour*>(c.get())) {
                    ForgetStart(b);
                    for (int l = 0; l < 3; ++l) Unlist(b, l);
                    if (b->routineCount_ > 0) RoutineScheduler::StopAll(b);
                }
            // The children were freed in earlier passes, so these pointers must not be followed
            // any more.
            g->transform_->children_.clear();
            std::unique_ptr<GameObject> owned = g->scene_->Release(g);
            owned.reset();
        }
    }

    static void DestroyNow(Object* obj) {
        if (auto* go = dynamic_cast<GameObject*>(obj)) DestroyObjectNow(go);
        else if (auto* c = dynamic_cast<Component*>(obj)) DestroyComponentNow(c);
    }
};

// ---- public ----

void Lifecycle::Unlist(Behaviour* b, int list) {
    int slot = b->slot_[list];
    if (slot < 0) return;
    // Nulling keeps the other slots and any running walk valid. SweepList closes the gap later.
    S.lists[list][slot] = nullptr;
    b->slot_[list] = -1;
    S.listDirty[list] = true;
}

size_t Lifecycle::UpdateListSize() { return S.lists[1].size(); }

void Lifecycle::OnComponentAdded(GameObject* go, Component* c) {
    // Nothing is lost here: ActivateComponents wakes the component when the object becomes active.
    if (!go->activeInHierarchy_) return;
    // A null component stands for the object as a whole, which is queued and, unless activation is
    // suspended, flushed at once.
    if (S.suspend > 0 || !c) {
        Impl::Queue(go);
        if (S.suspend == 0) Impl::Flush();
        return;
    }
    auto* b = dynamic_cast<Behaviour*>(c);
    if (!b) return;
    if (!b->awoken_) {
        b->awoken_ = true;
        Guarded(b, "Awake", [&] { b->Awake(); });
    }
    if (b->enabled_ && go->activeInHierarchy_ && !b->IsDestroyPending()) Impl::Enable(b);
}

void Lifecycle::SetActive(GameObject* go, bool active) {
    if (go->activeSelf_ == active) return;
    go->activeSelf_ = active;
    Impl::Refresh(go);
}

void Lifecycle::OnParentChanged(GameObject* go) { Impl::Refresh(go); }

void Lifecycle::SetEnabled(Behaviour* b, bool enabled) {
    if (b->enabled_ == enabled) return;
    b->enabled_ = enabled;
    GameObject* go = b->gameObject();
    // The new value is already stored, and ActivateComponents reads it when the object becomes
    // active.
    if (!go->activeInHierarchy_) return;
    if (enabled) {
        if (S.suspend > 0) {
            Impl::Queue(go);
            return;
        }
        if (!b->awoken_) {
            b->awoken_ = true;
            Guarded(b, "Awake", [&] { b->Awake(); });
        }
        if (b->enabled_ && go->activeInHierarchy_) Impl::Enable(b);
    } else {
        Impl::Disable(b);
    }
}

void Lifecycle::SuspendActivation() { ++S.suspend; }

void Lifecycle::ResumeActivation() {
    if (S.suspend <= 0) {
        Log::Error("ResumeActivation without a matching SuspendActivation");
        return;
    }
    // Suspensions nest, and only the outermost resume wakes the waiting objects.
    if (--S.suspend == 0) Impl::Flush();
}

void Lifecycle::Destroy(Object* obj, float delay) {
    if (obj->destroyPending_) return;
    if (delay > 0.0f) {
        // Stores an absolute time: a delay of 2.5 requested at time 10 falls due at 12.5. The
        // object is not marked as pending yet, so an undelayed Destroy can still overtake this
        // one.
        S.delayed.push_back({obj->handle(), static_cast<double>(Time::time()) + delay});
        return;
    }
    obj->destroyPending_ = true;
    S.destroyQueue.push_back(obj->handle());
}

void Lifecycle::DestroyImmediate(Object* obj) { Impl::DestroyNow(obj); }

void Lifecycle::DestroyAll(Scene& scene) {
    // Works on a copy, because destroying a root removes it from the scene's own list.
    std::vector<GameObject*> roots = scene.roots();
    for (GameObject* r : roots)
        if (ObjectRegistry::Resolve(r->handle()) == r) Impl::DestroyObjectNow(r);
    // Objects created by OnDestroy callbacks go too.
    while (!scene.roots().empty()) Impl::DestroyObjectNow(scene.roots().back());
}

void Lifecycle::RunStarts() {
    // The size is read on each pass, so behaviours enabled by a Start callback are started in the
    // same run.
    for (size_t i = 0; i < S.startQueue.size(); ++i) {
        Behaviour* b = S.startQueue[i];
        if (!b) continue;
        b->startQueued_ = false;
        S.startQueue[i] = nullptr;
        // A behaviour disabled before its turn leaves the queue without Start, and Enable queues
        // it again later.
        if (!b->live_ || b->started_) continue;
        b->started_ = true;
        Guarded(b, "Start", [&] { b->Start(); });
    }
    S.startQueue.clear();
}

void Lifecycle::RunFixedUpdate() {
    Impl::Walk(0, "FixedUpdate", [](Behaviour* b) { b->FixedUpdate(); });
}
void Lifecycle::RunUpdate() {
    Impl::Walk(1, "Update", [](Behaviour* b) { b->Update(); });
}
void Lifecycle::RunLateUpdate() {
    Impl::Walk(2, "LateUpdate", [](Behaviour* b) { b->LateUpdate(); });
}

void Lifecycle::AddInvoke(Behaviour* owner, std::string name, std::function<void()> fn, float delay, float rate) {
    if (!fn) return;
    // A negative delay counts as zero, so the call falls due at the next RunInvokes.
    S.invokes.push_back({Ref<Behaviour>(owner), std::move(name), std::move(fn),
                         static_cast<double>(Time::time()) + std::max(0.0f, delay), rate, false});
}

void Lifecycle::CancelInvoke(Behaviour* owner, const std::string_view* name) {
    for (auto& e : S.invokes)
        if (!e.dead && e.owner.get() == owner && (!name || e.name == *name)) {
            // Only marks the entry, since a callback inside RunInvokes may be the caller.
            // RunInvokes erases it afterwards.
            e.dead = true;
            S.invokesDirty = true;
        }
}

bool Lifecycle::IsInvoking(const Behaviour* owner, std::string_view name) {
    for (auto& e : S.invokes)
        if (!e.dead && e.owner.get() == owner && e.name == name) return true;
    return false;
}

void Lifecycle::RunInvokes() {
    // Calls scheduled by a callback are appended past this count and wait for the next run.
    size_t n = S.invokes.size();
    double now = Time::time();
    ++S.invokeWalk;
    for (size_t i = 0; i < n; ++i) {
        InvokeEntry& e = S.invokes[i];
        if (e.dead) continue;
        Behaviour* owner = e.owner.get();
        if (!owner) {
            e.dead = true;
            S.invokesDirty = true;
            continue;
        }
        if (now < e.at) continue;
        // Advances from the planned time, not from now, so the rhythm does not drift. An entry
        // runs at most once per pass: due at 1.0 with rate 0.5 and now at 2.2, it runs once and is
        // next due at 1.5.
        if (e.rate > 0.0f) e.at += e.rate;
        else {
            e.dead = true;
            S.invokesDirty = true;
        }
        std::function<void()> fn = S.invokes[i].fn; // the list may grow while it runs
        Guarded(owner, "Invoke", fn);
    }
    --S.invokeWalk;
    // Only the outermost run erases, because a nested one would shift entries under the outer
    // index.
    if (S.invokeWalk == 0 && S.invokesDirty) {
        std::erase_if(S.invokes, [](const InvokeEntry& e) { return e.dead; });
        S.invokesDirty = false;
    }
}

void Lifecycle::EndOfFrame() {
    if (!S.delayed.empty()) {
        double now = Time::time();
        for (size_t i = 0; i < S.delayed.size();) {
            if (S.delayed[i].at <= now) {
                if (Object* o = ObjectRegistry::Resolve(S.delayed[i].handle)) Destroy(o, 0.0f);
                // Fills the gap with the last entry, and `i` stays put so that the moved entry is
                // checked too.
                S.delayed[i] = S.delayed.back();
                S.delayed.pop_back();
            } else {
                ++i;
            }
        }
    }
    // Objects queued by OnDestroy callbacks are appended and destroyed in this same loop. A handle
    // that no longer resolves is skipped, for example a child already freed with its parent.
    for (size_t i = 0; i < S.destroyQueue.size(); ++i)
        if (Object* o = ObjectRegistry::Resolve(S.destroyQueue[i])) Impl::DestroyNow(o);
    S.destroyQueue.clear();
    for (int l = 0; l < 3; ++l) Impl::SweepList(l);
}

void Lifecycle::BroadcastFocus(bool focused) {
    auto all = Object::FindObjectsOfType<Behaviour>();
    for (Behaviour* b : all)
        if (b->live_) Guarded(b, "OnApplicationFocus", [&] { b->OnApplicationFocus(focused); });
}

void Lifecycle::BroadcastPause(bool paused) {
    auto all = Object::FindObjectsOfType<Behaviour>();
    for (Behaviour* b : all)
        if (b->live_) Guarded(b, "OnApplicationPause", [&] { b->OnApplicationPause(paused); });
}

void Lifecycle::BroadcastQuit() {
    auto all = Object::FindObjectsOfType<Behaviour>(true);
    // Tests `awoken_` where focus and pause test `live_`, so disabled behaviours and those on
    // inactive objects also hear about the quit once they have woken.
    for (Behaviour* b : all)
        if (b->awoken_) Guarded(b, "OnApplicationQuit", [&] { b->OnApplicationQuit(); });
}

// Drops the queued work without running any hooks.
void Lifecycle::Reset() {
    for (auto& l : S.lists) l.clear();
    S.startQueue.clear();
    S.pending.clear();
    S.destroyQueue.clear();
    S.delayed.clear();
    S.invokes.clear();
    S.suspend = 0;
    S.flushing = false;
}

} // namespace engine
