/*
 * Registers scene builders by name and switches between the scenes they build. LoadScene only
 * records a request, which ProcessPendingLoad later carries out through LoadSceneImmediate. A
 * switch announces the unloading, destroys the old objects, builds the new scene with activation
 * suspended, then announces the load. A second scene, kept apart, survives these switches.
 */
#include "engine/core/SceneManager.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

#include <map>
#include <memory>

namespace engine {

namespace {
struct State {
    std::map<std::string, SceneManager::Builder> builders;
    std::unique_ptr<Scene> active;
    std::unique_ptr<Scene> keep;
    std::string pending;
    bool hasPending = false;
    Event<const std::string&> loaded;
    Event<const std::string&> unloading;
};
State& St() {
    static State s;
    return s;
}
} // namespace

// Defined in Application.cpp: tells the engine systems about scene changes.
void NotifySystemsSceneUnloading();
void NotifySystemsSceneLoaded();

void SceneManager::RegisterScene(const std::string& name, Builder builder) { St().builders[name] = std::move(builder); }

bool SceneManager::HasScene(const std::string& name) { return St().builders.count(name) > 0; }

std::vector<std::string> SceneManager::SceneNames() {
    std::vector<std::string> out;
    for (const auto& [name, builder] : St().builders) out.push_back(name);
    return out;
}

void SceneManager::LoadScene(const std::string& name) {
    if (!HasScene(name)) {
        Log::Error("LoadScene: no scene named \"{}\"", name);
        return;
    }
    // A later request overwrites an earlier one that is still waiting.
    St().pending = name;
    St().hasPending = true;
}

bool SceneManager::HasPendingLoad() { return St().hasPending; }

void SceneManager::ProcessPendingLoad() {
    if (!St().hasPending) return;
    std::string name = St().pending;
    // Cleared before loading, so a LoadScene made by the builder or a listener stays pending for
    // the next call. The name is copied because such a request overwrites `pending`.
    St().hasPending = false;
    LoadSceneImmediate(name);
}

bool SceneManager::LoadSceneImmediate(const std::string& name) {
    State& s = St();
    auto it = s.builders.find(name);
    if (it == s.builders.end()) {
        Log::Error("LoadScene: no scene named \"{}\"", name);
        return false;
    }
    if (s.active) {
        std::string old = s.active->name();
        s.unloading.Invoke(old);
        NotifySystemsSceneUnloading();
        // isLoaded() already reads false while the objects are being destroyed.
        s.active->loaded_ = false;
        Lifecycle::DestroyAll(*s.active);
    }
    s.active = std::make_unique<Scene>(name);
    // A copy, so a builder that registers its own name again does not destroy the function being
    // run.
    Builder builder = it->second;
    Lifecycle::SuspendActivation();
    try {
        builder(*s.active);
    } catch (const std::exception& e) {
        // The partly built scene stays active, and catching here ensures that activation is
        // resumed.
        Log::Error("building scene \"{}\" failed: {}", name, e.what());
    }
    Lifecycle::ResumeActivation();
    Log::Info("scene \"{}\" loaded ({} objects)", name, s.active->objectCount());
    NotifySystemsSceneLoaded();
    s.loaded.Invoke(name);
    return true;
}

// Creates an empty scene on demand without raising events. The reference holds until the next
// scene load or Shutdown.
Scene& SceneManager::GetActiveScene() {
    State& s = St();
    if (!s.active) s.active = std::make_unique<Scene>("Untitled");
    return *s.active;
}

// LoadSceneImmediate leaves this scene alone; its objects are destroyed in Shutdown.
Scene& SceneManager::DontDestroyScene() {
    State& s = St();
    if (!s.keep) s.keep = std::make_unique<Scene>("DontDestroyOnLoad");
    return *s.keep;
}

void SceneManager::Shutdown() {
    State& s = St();
    // Both scenes are emptied before either is freed, so code run during destruction can still
    // reach them. Builders and listeners stay registered.
    if (s.active) Lifecycle::DestroyAll(*s.active);
    if (s.keep) Lifecycle::DestroyAll(*s.keep);
    s.active.reset();
    s.keep.reset();
    s.hasPending = false;
}

Event<const std::string&>& SceneManager::sceneLoaded() { return St().loaded; }
Event<const std::string&>& SceneManager::sceneUnloading() { return St().unloading; }

} // namespace engine
