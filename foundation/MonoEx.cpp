/*
 * Runs a callback after a delay by wrapping it in a coroutine. The component form starts it on the
 * caller's component; the other uses one shared host object, created on first use and kept across
 * scene loads.
 */
#include "foundation/MonoEx.h"

#include "engine/core/GameObject.h"

using namespace engine;

namespace {
// Hosts component-free waits; lives for the whole run.
class WaitHost : public Behaviour {};

WaitHost* Host() {
    static Ref<WaitHost> host;
    if (!host) {
        GameObject* go = GameObject::Create("MonoEx.Waits");
        host = go->AddComponent<WaitHost>();
        Object::DontDestroyOnLoad(go);
    }
    return host.get();
}
} // namespace

Routine MonoEx::Wait(float cd, std::function<void()> onComplete) {
    co_await WaitForSeconds(cd);
    // Calling an empty function would throw, so a wait without a callback just ends.
    if (onComplete) onComplete();
}

void MonoEx::WaitForSec(Behaviour* component, float cd, std::function<void()> onComplete) {
    if (!component || !component->isActiveAndEnabled()) return;
    component->StartCoroutine(Wait(cd, std::move(onComplete)));
}

void MonoEx::WaitForSec(float cd, std::function<void()> onComplete) {
    Host()->StartCoroutine(Wait(cd, std::move(onComplete)));
}
