#pragma once
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

#include <string_view>
#include <type_traits>

namespace engine {

class GameObject;
class Transform;

/// A part of a game object. Owned by its game object; `gameObject()` and `transform()` are valid
/// for the component's whole life.
class Component : public Object {
public:
    Component() = default;
    Component(const Component& other);
    ~Component() override = default;

    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const { return transform_; }
    const std::string& tag() const;
    bool CompareTag(std::string_view tag) const;

    template <typename T> T* GetComponent() const;
    template <typename T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T> T* GetComponentInParent(bool includeInactive = false) const;
    template <typename T> std::vector<T*> GetComponents() const;
    template <typename T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

    using CloneFn = Component* (*)(const Component&);

protected:
    /// Called once the component is attached and before any lifecycle call.
    virtual void OnAttached() {}
    /// Called on the copy after Instantiate has remapped the whole subtree.
    virtual void OnCloned() {}

private:
    friend class GameObject;
    friend class Lifecycle;
    friend class Object;
    GameObject* gameObject_ = nullptr;
    Transform* transform_ = nullptr;
    CloneFn clone_ = nullptr;
};

} // namespace engine
