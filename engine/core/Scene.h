/*
 * Declares a scene that owns its game objects and lists its roots in order. Outside code can only
 * read it; adopting, releasing and reordering are private and reserved for the friend classes.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;

/// A loaded scene: owns its game objects; `roots()` is the hierarchy order of its root objects.
class Scene {
public:
    explicit Scene(std::string name) : name_(std::move(name)) {}
    ~Scene();
    // Objects point back at their scene by address, so it cannot be copied.
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    const std::vector<GameObject*>& roots() const { return roots_; }
    // Returns a copy, which stays valid if roots are added or removed while the caller iterates.
    std::vector<GameObject*> GetRootGameObjects() const { return roots_; }
    size_t objectCount() const { return objects_.size(); }
    bool isLoaded() const { return loaded_; }

private:
    friend class Lifecycle;
    friend class SceneManager;
    friend class GameObject;
    friend class Transform;
    void Adopt(std::unique_ptr<GameObject> go);
    std::unique_ptr<GameObject> Release(GameObject* go);
    void AddRoot(GameObject* go, int index = -1);
    void RemoveRoot(GameObject* go);

    std::string name_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<GameObject*> roots_;
    bool loaded_ = true;
};

} // namespace engine
