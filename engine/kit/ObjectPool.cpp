/*
 * Keeps the copies it makes in one entry list, held by a pool object that is created on first use.
 * Spawn first asks Take for an idle copy with the same template key and instantiates only when
 * there is none. Despawn puts a copy back through Return at once, or stamps a due time that Update
 * checks each frame. Update also drops entries whose copy has been destroyed.
 */
#include "engine/kit/ObjectPool.h"

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

namespace engine {

namespace {
Ref<ObjectPool> g_pool;
uint64_t KeyOf(const void* p) { return reinterpret_cast<uintptr_t>(p); }
} // namespace

ObjectPool* ObjectPool::Get() {
    // The Ref reads null once the pool object is destroyed, so the next call starts a new, empty
    // pool.
    if (!g_pool) {
        GameObject* go = GameObject::Create("ObjectPool");
        g_pool = go->AddComponent<ObjectPool>();
        g_pool->entries_.reserve(256);
    }
    return g_pool.get();
}

GameObject* ObjectPool::Take(uint64_t key, const Vec3& p, const Quat& r, Transform* parent) {
    for (size_t i = 0; i < entries_.size(); ++i) {
        Entry& e = entries_[i];
        if (!e.idle || e.key != key) continue;
        GameObject* go = e.copy.get();
        // A destroyed copy may still be listed until the next Update; skip it.
        if (!go) continue;
        e.idle = false;
        go->transform()->SetParent(parent, false);
        go->transform()->SetPositionAndRotation(p, r);
        // Activated last, so whatever runs on activation already sees the new parent and pose.
        go->SetActive(true);
        return go;
    }
    return nullptr;
}

GameObject* ObjectPool::Spawn(const GameObject* original, const Vec3& position, const Quat& rotation, Transform* parent) {
    if (!original) {
        Log::Error("ObjectPool::Spawn: no template");
        return nullptr;
    }
    ObjectPool* pool = Get();
    uint64_t key = original->handle().Key();
    if (GameObject* go = pool->Take(key, position, rotation, parent)) return go;
    GameObject* go = Object::Instantiate(original, position, rotation, parent);
    if (go) {
        // The original may be an inactive template, but Spawn promises an active copy.
        go->SetActive(true);
        pool->entries_.push_back({go, key, false, -1.0});
    }
    return go;
}

GameObject* ObjectPool::Spawn(const Prefab* prefab, const Vec3& position, const Quat& rotation, Transform* parent) {
    if (!prefab) {
        Log::Error("ObjectPool::Spawn: no prefab");
        return nullptr;
    }
    ObjectPool* pool = Get();
    uint64_t key = KeyOf(prefab);
    if (GameObject* go = pool->Take(key, position, rotation, parent)) return go;
    GameObject* go = Object::Instantiate(prefab, position, rotation, parent);
    if (go) pool->entries_.push_back({go, key, false, -1.0});
    return go;
}

void ObjectPool::Return(size_t i) {
    Entry& e = entries_[i];
    if (e.despawnAt >= 0) --timers_;
    e.despawnAt = -1.0;
    if (GameObject* go = e.copy.get()) {
        go->SetActive(false);
        e.idle = true;
    }
}

void ObjectPool::Despawn(GameObject* copy, float delay) {
    if (!copy) return;
    ObjectPool* pool = Get();
    for (size_t i = 0; i < pool->entries_.size(); ++i) {
        Entry& e = pool->entries_[i];
        if (e.copy.get() != copy || e.idle) continue;
        if (delay <= 0.0f) {
            pool->Return(i);
        } else {
            // A second delayed call only moves the due time, so the timer is counted once. With a
            // delay of 2 at time 10 the copy goes back at 12.
            if (e.despawnAt < 0) ++pool->timers_;
            e.despawnAt = Time::time() + delay;
        }
        return;
    }
    Object::Destroy(copy, delay);
}

void ObjectPool::Update() {
    // Forget copies that died with their scene; run due timers.
    double now = Time::time();
    for (size_t i = 0; i < entries_.size();) {
        Entry& e = entries_[i];
        if (!e.copy) {
            if (e.despawnAt >= 0) --timers_;
            // The last entry fills the gap and `i` stays put, so the moved entry is examined next.
            entries_[i] = entries_.back();
            entries_.pop_back();
            continue;
        }
        // Return changes the entry in place and never removes it, so stepping on to the next index
        // is right.
        if (e.despawnAt >= 0 && now >= e.despawnAt) Return(i);
        ++i;
    }
}

int ObjectPool::IdleCount() {
    int n = 0;
    // Entries whose copy has died count as neither idle nor live.
    for (auto& e : Get()->entries_) n += e.idle && e.copy;
    return n;
}

int ObjectPool::LiveCount() {
    int n = 0;
    for (auto& e : Get()->entries_) n += !e.idle && e.copy;
    return n;
}

} // namespace engine
