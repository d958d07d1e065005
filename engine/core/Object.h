#pragma once
#include "engine/core/MathTypes.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;
class Transform;
class Component;
class Prefab;

/// Generational handle to an engine object; resolves to null once the object is destroyed,
/// and never to a later object that reuses the slot.
struct ObjectHandle {
    uint32_t index = 0;
    uint32_t generation = 0;
    bool operator==(const ObjectHandle&) const = default;
    uint64_t Key() const { return (static_cast<uint64_t>(generation) << 32) | index; }
};

/// Base of every engine object (game objects and components). Not assignable; copying is
/// only done by Instantiate, which gives the copy a handle of its own.
class Object {
public:
    Object();
    Object(const Object& other);
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    const std::string& name() const { return name_; }
    void SetName(std::string_view name) { name_ = name; }
    ObjectHandle handle() const { return handle_; }
    /// Unique per object for the whole run.
    int GetInstanceID() const { return instanceId_; }
    /// True between Destroy() and the end-of-frame destruction.
    bool IsDestroyPending() const { return destroyPending_; }

    static Object* Resolve(ObjectHandle h);

    /// Destroys a game object (with its children) or a component at the end of the frame,
    /// or after `delay` scaled seconds. Null is ignored.
    static void Destroy(Object* obj, float delay = 0.0f);
    static void DestroyImmediate(Object* obj);
    /// Moves a root game object (or the root of a component's object) out of scene unloading.
    static void DontDestroyOnLoad(Object* obj);

    /// Builds a prefab. The copy is named after the prefab's root followed by "(Clone)".
    static GameObject* Instantiate(const Prefab* prefab, Transform* parent = nullptr);
    static GameObject* Instantiate(const Prefab* prefab, const Vec3& position, const Quat& rotation,
                                   Transform* parent = nullptr);
    /// Deep-copies a live object and its children; references inside the copied subtree are
    /// remapped to the copies.
    static GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr,
                                   bool worldPositionStays = false);
    static GameObject* Instantiate(const GameObject* original, const Vec3& position, const Quat& rotation,
                                   Transform* parent = nullptr);
    /// Copies the component's object and returns the matching component of the copy.
    template <typename T> static T* Instantiate(const T* component, Transform* parent = nullptr);

    template <typename T> static T* FindObjectOfType(bool includeInactive = false);
    template <typename T> static std::vector<T*> FindObjectsOfType(bool includeInactive = false);

protected:
    /// For copies made by Instantiate: takes a handle reserved for it.
    Object(ObjectHandle reserved, std::string_view name);
    std::string name_;

private:
    friend class Lifecycle;
    friend class ObjectRegistry;
    ObjectHandle handle_;
    int instanceId_ = 0;
    bool destroyPending_ = false;
};

/// Slot table behind ObjectHandle.
class ObjectRegistry {
public:
    static ObjectHandle Acquire(Object* obj);
    static void Release(ObjectHandle h);
    static Object* Resolve(ObjectHandle h);
    /// Live objects (for leak checks in tests).
    static size_t LiveCount();

    /// While a copy is being made, handles of originals map to the copies' reserved handles.
    static ObjectHandle Reserve();
    static void Bind(ObjectHandle h, Object* obj);
    static void BeginRemap();
    static void AddRemap(ObjectHandle from, ObjectHandle to);
    static bool Remap(ObjectHandle from, ObjectHandle& to) noexcept;
    static void EndRemap();
};

} // namespace engine
