#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace engine {

/// Sends one event to handlers on an object, or finds the object that would take it.
class ExecuteEvents {
public:
    /// Calls `method` on every active and enabled component of `go` implementing H. True if any did.
    template <typename H, typename E> static bool Execute(GameObject* go, E& data, void (H::*method)(E&)) {
        if (!go || !go->activeInHierarchy()) return false;
        bool any = false;
        // By index: a handler may add components.
        for (size_t i = 0; i < go->components().size(); ++i) {
            Component* c = go->components()[i].get();
            auto* h = dynamic_cast<H*>(c);
            if (!h || !Live(c)) continue;
            (h->*method)(data);
            any = true;
        }
        return any;
    }
    /// Sends to the first object from `go` upwards that takes H; returns it (null: none did).
    template <typename H, typename E>
    static GameObject* ExecuteHierarchy(GameObject* go, E& data, void (H::*method)(E&)) {
        GameObject* target = GetEventHandler<H>(go);
        if (target) Execute<H>(target, data, method);
        return target;
    }
    /// The first object from `go` upwards with an active and enabled H.
    template <typename H> static GameObject* GetEventHandler(GameObject* go) {
        for (Transform* t = go ? go->transform() : nullptr; t; t = t->parent())
            if (CanHandle<H>(t->gameObject())) return t->gameObject();
        return nullptr;
    }
    template <typename H> static bool CanHandle(const GameObject* go) {
        if (!go->activeInHierarchy()) return false;
        for (const auto& c : go->components())
            if (dynamic_cast<H*>(c.get()) && Live(c.get())) return true;
        return false;
    }

private:
    static bool Live(const Component* c) {
        auto* b = dynamic_cast<const Behaviour*>(c);
        return !c->IsDestroyPending() && (!b || b->isActiveAndEnabled());
    }
};

} // namespace engine
