/*
 * Builds, copies, searches and moves trees of game objects. Scenes own the objects and list those
 * without a parent as roots, while each object owns its components and Transforms form the
 * hierarchy. Create and CloneTree hand a new object to its scene before linking it to a parent or
 * the root list. Searches all go through ForEach, which visits the active scene and then the
 * persistent one.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

namespace engine {

GameObject::GameObject(std::string_view name, Scene* scene, ObjectHandle reserved)
    : Object(reserved, name), scene_(scene) {}

GameObject::~GameObject() {
    // Components go in reverse order of addition; the Transform (first) goes last.
    while (!components_.empty()) components_.pop_back();
}

GameObject* GameObject::Create(std::string_view name, Transform* parent) {
    Scene* scene = parent ? parent->gameObject()->scene() : &SceneManager::GetActiveScene();
    auto owned = std::unique_ptr<GameObject>(new GameObject(name, scene));
    GameObject* go = owned.get();
    auto t = std::make_unique<Transform>();
    // The Transform is wired by hand and gets no clone function, which is why CloneTree copies it
    // separately.
    t->gameObject_ = go;
    t->transform_ = t.get();
    go->transform_ = t.get();
    go->components_.push_back(std::move(t));
    // Ownership passes to the scene here; `go` remains usable as a plain pointer.
    scene->Adopt(std::move(owned));
    if (parent) {
        go->transform_->parent_ = parent;
        parent->children_.push_back(go->transform_);
        go->activeInHierarchy_ = parent->gameObject()->activeInHierarchy();
        go->layer_ = parent->gameObject()->layer();
    } else {
        scene->AddRoot(go);
    }
    return go;
}

void GameObject::SetActive(bool active) { Lifecycle::SetActive(this, active); }

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) {
        Log::Error("SetLayer: layer {} of \"{}\" is outside 0..31", layer, name_);
        return;
    }
    layer_ = layer;
}

void GameObject::SetLayerRecursively(int layer) {
    SetLayer(layer);
    for (Transform* c : transform_->children()) c->gameObject()->SetLayerRecursively(layer);
}

Component* GameObject::AttachComponent(std::unique_ptr<Component> c, Component::CloneFn clone) {
    Component* raw = c.get();
    // The owner pointers must be set before OnAttached, which may use them, and Lifecycle hears of
    // the component only after that hook.
    raw->gameObject_ = this;
    raw->transform_ = transform_;
    raw->clone_ = clone;
    components_.push_back(std::move(c));
    raw->OnAttached();
    Lifecycle::OnComponentAdded(this, raw);
    return raw;
}

namespace {
// Resolves "A/B/C" by looking for any object named "A", not just a root, then "B/C" below it. If
// one "A" lacks that path, the search goes on with the next.
GameObject* FindPath(std::string_view path, bool requireActive) {
    std::string_view first = path.substr(0, path.find('/'));
    std::string_view rest = first.size() < path.size() ? path.substr(first.size() + 1) : std::string_view{};
    GameObject* found = nullptr;
    GameObject::ForEach(
        [&](GameObject* go) {
            // ForEach cannot stop early, so the remaining visits return at once and the first
            // match stands.
            if (found || go->name() != first) return;
            if (requireActive && !go->activeInHierarchy()) return;
            if (rest.empty()) {
                found = go;
            } else if (Transform* t = go->transform()->Find(rest)) {
                if (!requireActive || t->gameObject()->activeInHierarchy()) found = t->gameObject();
            }
        },
        !requireActive);
    return found;
}

void Walk(GameObject* go, const std::function<void(GameObject*)>& fn, bool includeInactive) {
    // An inactive object ends the descent, since everything below it is inactive in the hierarchy
    // too.
    if (!includeInactive && !go->activeInHierarchy()) return;
    fn(go);
    for (Transform* c : go->transform()->children()) Walk(c->gameObject(), fn, includeInactive);
}
} // namespace

GameObject* GameObject::Find(std::string_view name) {
    if (name.empty()) return nullptr;
    return FindPath(name, true);
}

// Returns the first active match in walk order, parents before children, or null.
GameObject* GameObject::FindWithTag(std::string_view tag) {
    GameObject* found = nullptr;
    ForEach(
        [&](GameObject* go) {
            if (!found && go->CompareTag(tag)) found = go;
        },
        false);
    return found;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    ForEach(
        [&](GameObject* go) {
            if (go->CompareTag(tag)) out.push_back(go);
        },
        false);
    return out;
}

void GameObject::ForEach(const std::function<void(GameObject*)>& fn, bool includeInactive) {
    for (Scene* scene : {&SceneManager::GetActiveScene(), &SceneManager::DontDestroyScene()}) {
        // Copy the roots: the callback may create objects.
        std::vector<GameObject*> roots = scene->roots();
        // A root created by the callback is not visited in this pass.
        for (GameObject* r : roots) Walk(r, fn, includeInactive);
    }
}

// Copies one object with its components, then recurses into the children. `copies` collects every
// copied component of the tree for the caller's later work on them.
GameObject* GameObject::CloneTree(const GameObject* src, Scene* scene, std::vector<Component*>& copies,
                                  Transform* parent) {
    if (!scene) scene = &SceneManager::GetActiveScene();
    ObjectHandle reserved;
    // Gives the copy the handle the registry maps the source to, so references remapped to that
    // handle resolve to the new object.
    ObjectRegistry::Remap(src->handle(), reserved);
    auto owned = std::unique_ptr<GameObject>(new GameObject(src->name(), scene, reserved));
    GameObject* go = owned.get();
    go->tag_ = src->tag_;
    go->layer_ = src->layer_;
    go->activeSelf_ = src->activeSelf_;
    // Worked out from the new parent, because the source may sit under a parent with a different
    // active state.
    go->activeInHierarchy_ = src->activeSelf_ && (!parent || parent->gameObject()->activeInHierarchy_);
    for (const auto& c : src->components_) {
        Component* copy = nullptr;
        if (auto* t = dynamic_cast<const Transform*>(c.get())) {
            copy = new Transform(*t);
        } else if (c->clone_) {
            copy = c->clone_(*c);
        } else {
            Log::Warning("Instantiate: a component of \"{}\" cannot be copied and was left out", src->name());
            // Only this component is dropped; the rest of the object is still copied.
            continue;
        }
        copy->gameObject_ = go;
        go->components_.emplace_back(copy);
        if (auto* t = dynamic_cast<Transform*>(copy)) go->transform_ = t;
        copies.push_back(copy);
    }
    // Done after the loop, once the copied Transform is known, so that all components share it.
    for (auto& c : go->components_) c->transform_ = go->transform_;
    scene->Adopt(std::move(owned));
    if (parent) {
        go->transform_->parent_ = parent;
        parent->children_.push_back(go->transform_);
    } else {
        scene->AddRoot(go);
    }
    // Wakes once activation resumes, if active by then.
    Lifecycle::OnComponentAdded(go, nullptr);
    // Children come last because they read this copy's active state and attach to its Transform.
    // Going in source order keeps the siblings in order.
    for (Transform* child : src->transform_->children()) CloneTree(child->gameObject(), scene, copies, go->transform_);
    return go;
}

void GameObject::MoveToScene(GameObject* root, Scene* scene) {
    if (root->scene_ == scene) return;
    Scene* from = root->scene_;
    // Only objects without a parent are in a scene's root list, so a parented one skips this step
    // and the matching AddRoot.
    if (!root->transform_->parent()) from->RemoveRoot(root);
    std::function<void(GameObject*)> move = [&](GameObject* go) {
        // Release needs the old scene, so `scene_` changes only after ownership has moved.
        // Descendants follow one by one because the scene owns each object separately.
        scene->Adopt(go->scene_->Release(go));
        go->scene_ = scene;
        for (Transform* c : go->transform_->children()) move(c->gameObject());
    };
    move(root);
    if (!root->transform_->parent()) scene->AddRoot(root);
}

} // namespace engine
