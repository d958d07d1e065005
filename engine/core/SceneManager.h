#pragma once
#include "engine/core/Event.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {

class Scene;

/// Scenes are builder functions registered by name. LoadScene is deferred to the end of the frame;
/// it destroys every object not marked DontDestroyOnLoad, then builds the new scene. Objects made
/// by the builder wake (Awake, OnEnable) only once the whole builder has run.
class SceneManager {
public:
    using Builder = std::function<void(Scene&)>;
    static void RegisterScene(const std::string& name, Builder builder);
    static bool HasScene(const std::string& name);
    /// Every registered scene name, sorted.
    static std::vector<std::string> SceneNames();
    /// Unknown names log an error and change nothing.
    static void LoadScene(const std::string& name);
    /// Loads at once (start-up and tests; never from inside a frame's walk).
    static bool LoadSceneImmediate(const std::string& name);
    static Scene& GetActiveScene();
    static Scene& DontDestroyScene();
    static bool HasPendingLoad();
    /// Runs a pending load; called by the frame loop at the end of the frame.
    static void ProcessPendingLoad();
    /// Destroys every scene, including DontDestroyOnLoad objects (shutdown and tests).
    static void Shutdown();

    /// Raised after a scene has been built and woken, with its name.
    static Event<const std::string&>& sceneLoaded();
    /// Raised before a scene's objects are destroyed, with its name.
    static Event<const std::string&>& sceneUnloading();
};

} // namespace engine
