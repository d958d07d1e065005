/*
 * Stores a scene's objects in an unordered owning array and its roots in a separate ordered list
 * of plain pointers. Each object remembers its array slot, so Release needs no search. Neither
 * Adopt nor Release touches the root list.
 */
#include "engine/core/Scene.h"

#include "engine/core/GameObject.h"

#include <cassert>

namespace engine {

Scene::~Scene() {
    // Normally emptied by Lifecycle::DestroyAll before this; whatever is left goes without callbacks.
    roots_.clear();
    while (!objects_.empty()) objects_.pop_back();
}

void Scene::Adopt(std::unique_ptr<GameObject> go) {
    go->scene_ = this;
    go->sceneIndex_ = static_cast<int>(objects_.size());
    objects_.push_back(std::move(go));
}

std::unique_ptr<GameObject> Scene::Release(GameObject* go) {
    int i = go->sceneIndex_;
    assert(i >= 0 && i < static_cast<int>(objects_.size()) && objects_[i].get() == go && "Scene::Release: not owned");
    std::unique_ptr<GameObject> out = std::move(objects_[i]);
    // The last object fills the gap and must learn its new slot: releasing slot 1 of 4 moves slot
    // 3 into 1.
    if (i != static_cast<int>(objects_.size()) - 1) {
        objects_[i] = std::move(objects_.back());
        objects_[i]->sceneIndex_ = i;
    }
    objects_.pop_back();
    out->sceneIndex_ = -1;
    return out;
}

void Scene::AddRoot(GameObject* go, int index) {
    // A negative or too large index appends.
    if (index < 0 || index >= static_cast<int>(roots_.size())) roots_.push_back(go);
    else roots_.insert(roots_.begin() + index, go);
}

void Scene::RemoveRoot(GameObject* go) { std::erase(roots_, go); }

} // namespace engine
