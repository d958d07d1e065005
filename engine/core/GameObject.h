/*
 * Defines the scene node that owns an ordered list of components, and the template lookups that
 * search it. A lookup scans one object's list with dynamic_cast, so asking for a base class also
 * finds its derived components. The child and parent variants repeat that scan along the Transform
 * links. The Component shortcuts forward to the owning object, while the Object searches collect
 * their results through ForEach over the loaded scenes. These bodies sit below the class because
 * they need the complete GameObject type.
 */
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Transform.h"

#include <cassert>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

class Scene;

/// A named node of a scene: owns its Transform (always the first component) and its other
/// components. Created with Create(); destroyed with Object::Destroy at the end of the frame.
class GameObject final : public Object {
public:
    /// Creates an active object in the active scene, or under `parent` (and in its scene).
    static GameObject* Create(std::string_view name = "GameObject", Transform* parent = nullptr);
    ~GameObject() override;

    Transform* transform() const { return transform_; }
    Scene* scene() const { return scene_; }

    bool activeSelf() const { return activeSelf_; }
    // Cached combination of this object's own switch and those of its ancestors. Lifecycle
    // recomputes it when a switch or a parent changes, so reading it needs no walk up the tree.
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    const std::string& tag() const { return tag_; }
    void SetTag(std::string_view tag) { tag_ = tag; }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    /// Layer index in [0, 31].
    int layer() const { return layer_; }
    void SetLayer(int layer);
    /// Sets the layer on this object and every descendant.
    void SetLayerRecursively(int layer);

    template <typename T, typename... Args> T* AddComponent(Args&&... args);
    template <typename T> T* GetComponent() const;
    template <typename T> bool TryGetComponent(T*& out) const;
    // Appends to `out` without clearing it, which lets one vector gather the matches of a whole
    // subtree or scene.
    template <typename T> void GetComponents(std::vector<T*>& out) const;
    template <typename T> std::vector<T*> GetComponents() const;
    template <typename T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T> void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    template <typename T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <typename T> T* GetComponentInParent(bool includeInactive = false) const;

    // Ownership stays here, so a raw pointer taken from this list dangles once its component is
    // destroyed.
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    /// First active object with this name in any loaded scene; a '/' path walks children.
    static GameObject* Find(std::string_view name);
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

    /// Walks every object of the loaded scenes in hierarchy order (roots, then depth-first).
    static void ForEach(const std::function<void(GameObject*)>& fn, bool includeInactive);

private:
    friend class Lifecycle;
    friend class Scene;
    friend class Object;
    friend class Transform;
    GameObject(std::string_view name, Scene* scene, ObjectHandle reserved = {});
    Component* AttachComponent(std::unique_ptr<Component> c, Component::CloneFn clone);
    /// Copies `src` and its subtree into `scene` (null: the active scene), handles already reserved.
    static GameObject* CloneTree(const GameObject* src, Scene* scene, std::vector<Component*>& copies,
                                 Transform* parent = nullptr);
    static void MoveToScene(GameObject* root, Scene* scene);

    Transform* transform_ = nullptr;
    Scene* scene_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    // The object's own switch. It can be true while activeInHierarchy_ is false, for example under
    // a parent that was switched off.
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    // Set while the object waits in Lifecycle's pending list, so repeated requests during a
    // suspension add it only once.
    bool queuedForActivation_ = false;
    int sceneIndex_ = -1;
};

// ---- templates ----

template <typename T, typename... Args> T* GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent: T must derive from Component");
    static_assert(!std::is_same_v<T, Transform>, "AddComponent: every object already has a Transform");
    // Stays null for a type that cannot be copy-constructed. Otherwise it is a captureless lambda
    // that remembers the concrete T, so a copy can later be made from a plain Component reference.
    Component::CloneFn clone = nullptr;
    if constexpr (std::is_copy_constructible_v<T> && !std::is_abstract_v<T>)
        clone = [](const Component& c) -> Component* { return new T(static_cast<const T&>(c)); };
    return static_cast<T*>(AttachComponent(std::make_unique<T>(std::forward<Args>(args)...), clone));
}

template <typename T> T* GameObject::GetComponent() const {
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <typename T> bool GameObject::TryGetComponent(T*& out) const {
    // A miss overwrites `out` with null, so an earlier value does not survive a failed call.
    out = GetComponent<T>();
    return out != nullptr;
}

template <typename T> void GameObject::GetComponents(std::vector<T*>& out) const {
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
}

template <typename T> std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    GetComponents(out);
    return out;
}

template <typename T> T* GameObject::GetComponentInChildren(bool includeInactive) const {
    // An inactive object ends the search for its whole subtree. Nothing active is missed, because
    // a child below an inactive parent is inactive in the hierarchy too.
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    // The object itself is tested before its children, and each child's subtree is finished before
    // the next sibling is tried.
    if (T* t = GetComponent<T>()) return t;
    for (Transform* child : transform_->children())
        if (T* t = child->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <typename T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    GetComponents(out);
    for (Transform* child : transform_->children())
        child->gameObject()->GetComponentsInChildren(out, includeInactive);
}

template <typename T> std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    GetComponentsInChildren(out, includeInactive);
    return out;
}

template <typename T> T* GameObject::GetComponentInParent(bool includeInactive) const {
    for (const Transform* t = transform_; t; t = t->parent()) {
        GameObject* go = t->gameObject();
        // Skips this level but keeps climbing, because the parent of an inactive object may well
        // be active. With a switched-off child under an active parent, the child is passed over
        // and the parent is still searched.
        if (!includeInactive && !go->activeInHierarchy()) continue;
        if (T* c = go->GetComponent<T>()) return c;
    }
    return nullptr;
}

template <typename T> T* Component::GetComponent() const { return gameObject_->GetComponent<T>(); }
template <typename T> T* Component::GetComponentInChildren(bool inc) const {
    return gameObject_->GetComponentInChildren<T>(inc);
}
template <typename T> T* Component::GetComponentInParent(bool inc) const {
    return gameObject_->GetComponentInParent<T>(inc);
}
template <typename T> std::vector<T*> Component::GetComponents() const { return gameObject_->GetComponents<T>(); }
template <typename T> std::vector<T*> Component::GetComponentsInChildren(bool inc) const {
    return gameObject_->GetComponentsInChildren<T>(inc);
}

template <typename T> T* Object::Instantiate(const T* component, Transform* parent) {
    static_assert(std::is_base_of_v<Component, T>, "Instantiate<T>: T must be a component");
    if (!component) return nullptr;
    const GameObject* src = component->gameObject();
    // Finds the position of `component` among the source's components of type T, so the same one
    // can be picked from the copy. With Transform, A1, A2 and a request for A2, `seen` is 1 when
    // A2 is reached, so `index` becomes 1.
    int index = 0, seen = 0;
    for (const auto& c : src->components()) {
        if (c.get() == component) index = seen;
        if (dynamic_cast<const T*>(c.get())) ++seen;
    }
    GameObject* copy = Instantiate(src, parent, false);
    if (!copy) return nullptr;
    std::vector<T*> list = copy->GetComponents<T>();
    // A copy that holds fewer components of type T than the source gives null instead of an
    // out-of-range read.
    return index < static_cast<int>(list.size()) ? list[index] : nullptr;
}

template <typename T> T* Object::FindObjectOfType(bool includeInactive) {
    T* found = nullptr;
    GameObject::ForEach(
        [&](GameObject* go) {
            // The callback has no way to stop ForEach, so this test keeps the first match and
            // spares the later objects a scan.
            if (!found) found = go->GetComponent<T>();
        },
        includeInactive);
    return found;
}

template <typename T> std::vector<T*> Object::FindObjectsOfType(bool includeInactive) {
    std::vector<T*> out;
    GameObject::ForEach([&](GameObject* go) { go->GetComponents(out); }, includeInactive);
    return out;
}

} // namespace engine
