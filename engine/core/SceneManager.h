#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class Scene;

using SceneBuilder = std::function<void(Scene& scene)>;
// Gives a new scene its physics world and routines (Scene::Equip), before its builder runs.
using SceneEquipper = void (*)(Scene& scene);

// Scenes by name and build index (the order of registration). A load asked for during a frame
// happens at the end of that frame; class-wide state is untouched by it.
class SceneManager {
public:
    static void Register(std::string name, SceneBuilder builder);
    static void ClearRegistry();
    // Set once by the module that puts the engine together (engine/loop); kept for the process,
    // as it is wiring, not state.
    static void SetEquipper(SceneEquipper equipper);
    static int sceneCount();
    // The name registered at `buildIndex`; empty for an index out of range.
    static std::string_view SceneName(int buildIndex);

    // Deferred. An unknown name or index is logged and changes nothing (returns false).
    static bool LoadScene(std::string_view name);
    static bool LoadScene(int buildIndex);
    // Immediate; for start-up and tests.
    static bool LoadSceneNow(std::string_view name);

    static Scene* GetActiveScene();
    static bool loadPending();
    // Called by the engine at the end of the frame.
    static void ProcessPendingLoad();
    static void UnloadActive();
};

}  // namespace engine
