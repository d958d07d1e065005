/*
 * Keeps the slot table that turns handles into object pointers, and makes new objects from live
 * trees or prefabs. Constructors claim or bind a slot and the destructor releases it, raising the
 * generation so that old handles resolve to null. Copying a live tree reserves a handle for every
 * original first, clones while the remap table is open, then closes the table before placing the
 * copy. The tables are shared without a lock, so objects must be created and destroyed on one
 * thread.
 */
#include "engine/core/Object.h"

#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/SceneManager.h"

#include <cassert>
#include <unordered_map>

namespace engine {

namespace {
// A slot is free, reserved (used, but obj is null) or bound. Generations start at 1, so a default
// handle with generation 0 matches no slot.
struct Slot {
    Object* obj = nullptr;
    uint32_t generation = 1;
    bool used = false;
};
std::vector<Slot> g_slots(1); // slot 0 is never handed out
std::vector<uint32_t> g_free;
size_t g_live = 0;
int g_nextInstanceId = 1;
// Non-null only between BeginRemap and EndRemap; Remap takes null to mean that no copy is in
// progress.
std::unordered_map<uint64_t, ObjectHandle>* g_remap = nullptr;
std::unordered_map<uint64_t, ObjectHandle> g_remapStorage;
} // namespace

// Claims a slot without an object; its handle resolves to null until Bind. Freed slots are reused
// last in, first out.
ObjectHandle ObjectRegistry::Reserve() {
    uint32_t index;
    if (!g_free.empty()) {
        index = g_free.back();
        g_free.pop_back();
    } else {
        index = static_cast<uint32_t>(g_slots.size());
        g_slots.push_back({});
    }
    // Taken only after the push_back above, which may move the slots in memory.
    Slot& s = g_slots[index];
    s.used = true;
    s.obj = nullptr;
    return {index, s.generation};
}

// Must be called once per reserved handle, since each call raises the live count.
void ObjectRegistry::Bind(ObjectHandle h, Object* obj) {
    assert(h.index < g_slots.size() && g_slots[h.index].generation == h.generation && "Bind: stale handle");
    g_slots[h.index].obj = obj;
    ++g_live;
}

ObjectHandle ObjectRegistry::Acquire(Object* obj) {
    ObjectHandle h = Reserve();
    Bind(h, obj);
    return h;
}

void ObjectRegistry::Release(ObjectHandle h) {
    if (h.index == 0 || h.index >= g_slots.size()) return;
    Slot& s = g_slots[h.index];
    // A second release of the same handle stops here; otherwise the index would enter the free
    // list twice and two objects would share a slot.
    if (s.generation != h.generation || !s.used) return;
    // A slot that was reserved but never bound was not counted as live.
    if (s.obj) --g_live;
    s.obj = nullptr;
    s.used = false;
    // If slot 5 was handed out as generation 1, that handle now resolves to null and the next
    // owner gets generation 2.
    ++s.generation;
    // Skips 0 on wrap-around, keeping that generation for default handles.
    if (s.generation == 0) s.generation = 1;
    g_free.push_back(h.index);
}

Object* ObjectRegistry::Resolve(ObjectHandle h) {
    if (h.index == 0 || h.index >= g_slots.size()) return nullptr;
    const Slot& s = g_slots[h.index];
    return s.generation == h.generation ? s.obj : nullptr;
}

size_t ObjectRegistry::LiveCount() { return g_live; }

void ObjectRegistry::BeginRemap() {
    assert(!g_remap && "Instantiate: copies do not nest");
    g_remapStorage.clear();
    g_remap = &g_remapStorage;
}
void ObjectRegistry::AddRemap(ObjectHandle from, ObjectHandle to) { (*g_remap)[from.Key()] = to; }
// Leaves `to` untouched when it returns false, which is the case for objects outside the copied
// subtree.
bool ObjectRegistry::Remap(ObjectHandle from, ObjectHandle& to) noexcept {
    if (!g_remap) return false;
    auto it = g_remap->find(from.Key());
    if (it == g_remap->end()) return false;
    to = it->second;
    return true;
}
void ObjectRegistry::EndRemap() { g_remap = nullptr; }

// The handle resolves from here on, before any derived constructor has run.
Object::Object() : handle_(ObjectRegistry::Acquire(this)), instanceId_(g_nextInstanceId++) {}

// During Instantiate the copy takes the handle reserved for its original, the one remapped
// references already use. Outside it, the copy gets a fresh slot. The pending-destroy flag is not
// copied.
Object::Object(const Object& other) : name_(other.name_), instanceId_(g_nextInstanceId++) {
    ObjectHandle reserved;
    if (ObjectRegistry::Remap(other.handle_, reserved)) {
        handle_ = reserved;
        ObjectRegistry::Bind(handle_, this);
    } else {
        handle_ = ObjectRegistry::Acquire(this);
    }
}

Object::Object(ObjectHandle reserved, std::string_view name)
    : name_(name), handle_(reserved), instanceId_(g_nextInstanceId++) {
    // Index 0 means nothing was reserved.
    if (handle_.index == 0) handle_ = ObjectRegistry::Acquire(this);
    else ObjectRegistry::Bind(handle_, this);
}

// Runs after the derived destructors, so the handle still resolves while they execute.
Object::~Object() { ObjectRegistry::Release(handle_); }

Object* Object::Resolve(ObjectHandle h) { return ObjectRegistry::Resolve(h); }

void Object::Destroy(Object* obj, float delay) {
    if (obj) Lifecycle::Destroy(obj, delay);
}

void Object::DestroyImmediate(Object* obj) {
    if (obj) Lifecycle::DestroyImmediate(obj);
}

// A component stands for its game object. Given a child, this warns and then moves the whole tree
// from the root.
void Object::DontDestroyOnLoad(Object* obj) {
    if (!obj) return;
    GameObject* go = dynamic_cast<GameObject*>(obj);
    if (!go)
        if (auto* c = dynamic_cast<Component*>(obj)) go = c->gameObject();
    if (!go) return;
    Transform* root = go->transform()->root();
    if (root != go->transform())
        Log::Warning("DontDestroyOnLoad only works for root objects; \"{}\" keeps its root \"{}\"", go->name(),
                     root->gameObject()->name());
    GameObject::MoveToScene(root->gameObject(), &SceneManager::DontDestroyScene());
}

namespace {
// Covers the whole tree before anything is cloned, because an early component may refer to an
// object that is copied later.
void ReserveSubtree(const GameObject* go) {
    ObjectRegistry::AddRemap(go->handle(), ObjectRegistry::Reserve());
    for (const auto& c : go->components()) ObjectRegistry::AddRemap(c->handle(), ObjectRegistry::Reserve());
    for (Transform* child : go->transform()->children()) ReserveSubtree(child->gameObject());
}
} // namespace

GameObject* Object::Instantiate(const GameObject* original, Transform* parent, bool worldPositionStays) {
    if (!original) {
        Log::Error("Instantiate: the object to copy is null");
        return nullptr;
    }
    // Relies on suspend and resume nesting, since the positioned overload wraps this one in its
    // own pair.
    Lifecycle::SuspendActivation();
    ObjectRegistry::BeginRemap();
    ReserveSubtree(original);
    std::vector<Component*> copies;
    GameObject* copy = GameObject::CloneTree(original, parent ? parent->gameObject()->scene() : nullptr, copies);
    // Closed before the OnCloned calls, so a hook may call Instantiate without tripping the
    // nesting assert.
    ObjectRegistry::EndRemap();
    copy->SetName(original->name() + "(Clone)");
    Transform* t = copy->transform();
    const Transform* src = original->transform();
    if (parent) {
        if (worldPositionStays) {
            t->SetParent(parent, false);
            // Set after parenting so that the parent's transform is taken into account. Only
            // position and rotation are carried over from the world pose, not scale.
            t->SetPositionAndRotation(src->position(), src->rotation());
        } else {
            t->SetParent(parent, false);
        }
    } else {
        // Without a parent, a copy of a nested object becomes a root at the original's world pose.
        t->SetPositionAndRotation(src->position(), src->rotation());
    }
    // Runs once the tree is complete, named and placed, so hooks see the finished copy.
    for (Component* c : copies) c->OnCloned();
    Lifecycle::ResumeActivation();
    return copy;
}

GameObject* Object::Instantiate(const GameObject* original, const Vec3& position, const Quat& rotation,
                                Transform* parent) {
    GameObject* go = nullptr;
    Lifecycle::SuspendActivation();
    go = Instantiate(original, parent, false);
    // A null original was already logged by the inner call; the resume below must still run to
    // balance the suspend.
    if (go) go->transform()->SetPositionAndRotation(position, rotation);
    Lifecycle::ResumeActivation();
    return go;
}

// Needs no remap table, because the builder creates new objects instead of copying live ones.
GameObject* Object::Instantiate(const Prefab* prefab, Transform* parent) {
    if (!prefab) {
        Log::Error("Instantiate: the prefab is null");
        return nullptr;
    }
    Lifecycle::SuspendActivation();
    GameObject* go = prefab->Build();
    if (go) {
        go->SetName(prefab->name() + "(Clone)");
        if (parent) go->transform()->SetParent(parent, false);
    } else {
        Log::Error("prefab \"{}\" built nothing", prefab->path());
    }
    Lifecycle::ResumeActivation();
    return go;
}

GameObject* Object::Instantiate(const Prefab* prefab, const Vec3& position, const Quat& rotation,
                                Transform* parent) {
    Lifecycle::SuspendActivation();
    GameObject* go = Instantiate(prefab, parent);
    if (go) go->transform()->SetPositionAndRotation(position, rotation);
    Lifecycle::ResumeActivation();
    return go;
}

} // namespace engine
