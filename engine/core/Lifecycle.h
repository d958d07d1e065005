#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

class Object;
class GameObject;
class Component;
class Behaviour;
class Transform;

/// Drives the component lifecycle: wakes, enables and starts components, walks the update lists,
/// runs invokes and destroys at the end of the frame. Lists are never changed while walked: entries
/// are marked dead and swept after the walk.
class Lifecycle {
public:
    static void OnComponentAdded(GameObject* go, Component* c);
    static void SetActive(GameObject* go, bool active);
    static void SetEnabled(Behaviour* b, bool enabled);
    static void OnParentChanged(GameObject* go);

    static void Destroy(Object* obj, float delay);
    static void DestroyImmediate(Object* obj);

    /// While suspended, new objects and components wait; resuming wakes them in creation order.
    static void SuspendActivation();
    static void ResumeActivation();

    static void RunStarts();
    static void RunFixedUpdate();
    static void RunUpdate();
    static void RunLateUpdate();
    static void RunInvokes();
    /// Processes due destroys and sweeps the update lists.
    static void EndOfFrame();

    static void BroadcastFocus(bool focused);
    static void BroadcastPause(bool paused);
    static void BroadcastQuit();

    static size_t UpdateListSize();
    static void Reset();

    static void AddInvoke(Behaviour* owner, std::string name, std::function<void()> fn, float delay, float rate);
    /// Cancels the owner's invokes with this name, or all of them when `name` is null.
    static void CancelInvoke(Behaviour* owner, const std::string_view* name);
    static bool IsInvoking(const Behaviour* owner, std::string_view name);
    /// Drops a behaviour from the update lists (a base hook found not overridden).
    static void Unlist(Behaviour* b, int list);
    /// Destroys every object of a scene now (scene unload).
    static void DestroyAll(class Scene& scene);

private:
    struct Impl;
};

} // namespace engine
