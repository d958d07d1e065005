#pragma once
#include <functional>
#include <string>
#include <vector>

namespace engine {

class GameObject;

/// A template registered under a resource path ("Prefabs/Jail"). Its builder creates the object
/// tree (under the active scene) and returns the root; Instantiate names the copy "<name>(Clone)".
class Prefab {
public:
    using Builder = std::function<GameObject*()>;
    Prefab(std::string path, std::string rootName, Builder builder)
        : path_(std::move(path)), rootName_(std::move(rootName)), builder_(std::move(builder)) {}

    const std::string& path() const { return path_; }
    /// Name of the root object, as it reads in the template.
    const std::string& name() const { return rootName_; }
    GameObject* Build() const;

    /// Registers a template, or replaces the one at `path` in place (the same pointer then builds
    /// the new tree). `rootName` defaults to the last path element.
    static const Prefab* Register(const std::string& path, Builder builder, std::string rootName = "");
    static const Prefab* Find(const std::string& path);
    /// Every template whose path starts with `folder` + "/", in path order.
    static std::vector<const Prefab*> FindAll(const std::string& folder);

private:
    std::string path_;
    std::string rootName_;
    Builder builder_;
};

} // namespace engine
