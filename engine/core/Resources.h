#pragma once
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"

#include <nlohmann/json.hpp>

#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

namespace engine {

/// Authored data by resource path. "Level Data" reads assets/Level Data.json; a folder path lists
/// every .json below it. Typed records are deserialised with nlohmann-json (`from_json`) once and
/// kept for the run, so the same path always returns the same object.
class Resources {
public:
    /// Folder of the assets: $NIMBREL_ASSETS, else the installed share/nimbrel/assets beside the
    /// binary's bin/, else assets/ of the build's source tree above the binary, else the source tree.
    static const std::string& Root();
    static void SetRoot(const std::string& root);

    /// The parsed document, or null (a missing asset logs a warning, a malformed one an error with
    /// the file and the position).
    static const nlohmann::json* LoadJson(const std::string& path);
    /// Paths ("folder/name" without extension) of every asset below a folder, sorted.
    static std::vector<std::string> List(const std::string& folder);

    /// A typed record; null when missing or when it does not fit T (logged, never thrown).
    template <typename T> static T* Load(const std::string& path);
    template <typename T> static std::vector<T*> LoadAll(const std::string& folder);

    static const Prefab* LoadPrefab(const std::string& path);

    /// Forgets every cached asset (tests that rewrite files).
    static void ClearCache();

private:
    static std::shared_ptr<void>* Slot(const std::string& path, std::type_index type);
};

template <typename T> T* Resources::Load(const std::string& path) {
    std::shared_ptr<void>* slot = Slot(path, typeid(T));
    if (*slot) return static_cast<T*>(slot->get());
    const nlohmann::json* doc = LoadJson(path);
    if (!doc) return nullptr;
    auto value = std::make_shared<T>();
    try {
        from_json(*doc, *value);
    } catch (const std::exception& e) {
        Log::Error("asset \"{}\" ({}/{}.json) does not fit its record: {}", path, Root(), path, e.what());
        return nullptr;
    }
    if constexpr (requires(T& t) { t.name = std::string(); }) {
        if (value->name.empty()) value->name = path.substr(path.find_last_of('/') + 1);
    }
    *slot = value;
    return value.get();
}

template <typename T> std::vector<T*> Resources::LoadAll(const std::string& folder) {
    std::vector<T*> out;
    for (const std::string& p : List(folder))
        if (T* t = Load<T>(p)) out.push_back(t);
    return out;
}

} // namespace engine
