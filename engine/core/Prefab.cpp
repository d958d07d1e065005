/*
 * Stores prefab templates by path in one ordered map and looks them up singly or by folder. The
 * map owns each template through a unique_ptr.
 */
#include "engine/core/Prefab.h"

#include "engine/core/Log.h"

#include <map>
#include <memory>

namespace engine {

namespace {
// Created on first use, so static initialisers in other sources can register templates in any
// order.
std::map<std::string, std::unique_ptr<Prefab>>& Registry() {
    static std::map<std::string, std::unique_ptr<Prefab>> r;
    return r;
}
} // namespace

// An empty builder gives null, which Instantiate logs.
GameObject* Prefab::Build() const { return builder_ ? builder_() : nullptr; }

const Prefab* Prefab::Register(const std::string& path, Builder builder, std::string rootName) {
    // "Prefabs/Jail" gives "Jail". Without a slash, npos + 1 wraps to 0 and the whole path is
    // used.
    if (rootName.empty()) rootName = path.substr(path.find_last_of('/') + 1);
    auto& slot = Registry()[path];
    // Replaced in place: pointers handed out before (cached assets, other templates) stay valid and
    // build the new template.
    if (slot) *slot = Prefab(path, std::move(rootName), std::move(builder));
    else slot = std::make_unique<Prefab>(path, std::move(rootName), std::move(builder));
    return slot.get();
}

const Prefab* Prefab::Find(const std::string& path) {
    auto it = Registry().find(path);
    return it == Registry().end() ? nullptr : it->second.get();
}

std::vector<const Prefab*> Prefab::FindAll(const std::string& folder) {
    std::vector<const Prefab*> out;
    std::string prefix = folder + "/";
    // Sorted keys put a folder's entries side by side, so the loop can stop at the first mismatch.
    // The slash in the prefix keeps "PrefabsOld/x" out of "Prefabs".
    for (auto it = Registry().lower_bound(prefix); it != Registry().end() && it->first.starts_with(prefix); ++it)
        out.push_back(it->second.get());
    return out;
}

} // namespace engine
