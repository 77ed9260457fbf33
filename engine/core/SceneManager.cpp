/*
 * Keeps a registry of named scene builders and at most one active scene. LoadScene only records an
 * index, a later request replacing an earlier one, and ProcessPendingLoad carries it out;
 * LoadSceneNow switches at once. Both end in LoadIndexNow, which needs an equipper set beforehand.
 * A build index is a position in the registry and holds until ClearRegistry.
 */
#include "engine/core/SceneManager.h"

#include <cassert>
#include <optional>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace engine {

namespace {
struct Entry {
    std::string name;
    SceneBuilder builder;
};

struct State {
    std::vector<Entry> registry;
    std::unique_ptr<Scene> active;
    std::optional<int> pending;
    SceneEquipper equipper = nullptr;
};

State& S() {
    static State state;
    return state;
}

int IndexOf(std::string_view name) {
    const auto& reg = S().registry;
    for (std::size_t i = 0; i < reg.size(); ++i) {
        if (reg[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

void LoadIndexNow(int index) {
    State& s = S();
    // The old scene ends completely before the new one is built.
    s.active.reset();
    const Entry& entry = s.registry[static_cast<std::size_t>(index)];
    // Made active before the builder runs, so that code called from it, such as Instantiate, finds
    // this scene through GetActiveScene.
    s.active = std::make_unique<Scene>(entry.name, index);
    assert(s.equipper && "SceneManager::SetEquipper first (engine::SceneServices::Install)");
    s.equipper(*s.active);
    s.active->BeginBatch();
    if (entry.builder) entry.builder(*s.active);
    s.active->EndBatch();
}
}  // namespace

void SceneManager::Register(std::string name, SceneBuilder builder) {
    // A known name keeps its index and only changes its builder; a scene already built from the
    // old one stays as it is.
    int existing = IndexOf(name);
    if (existing >= 0) {
        S().registry[static_cast<std::size_t>(existing)].builder = std::move(builder);
        return;
    }
    S().registry.push_back(Entry{std::move(name), std::move(builder)});
}

void SceneManager::SetEquipper(SceneEquipper equipper) {
    S().equipper = equipper;
}

// Unloading also drops the pending index, which would otherwise outlive the entry it points to.
void SceneManager::ClearRegistry() {
    UnloadActive();
    S().registry.clear();
}

int SceneManager::sceneCount() {
    return static_cast<int>(S().registry.size());
}

std::string_view SceneManager::SceneName(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= sceneCount()) return {};
    return S().registry[static_cast<std::size_t>(buildIndex)].name;
}

bool SceneManager::LoadScene(std::string_view name) {
    int index = IndexOf(name);
    if (index < 0) {
        Log::Line("unknown scene: " + std::string(name));
        return false;
    }
    S().pending = index;
    return true;
}

bool SceneManager::LoadScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= sceneCount()) {
        Log::Line("unknown scene index: " + std::to_string(buildIndex));
        return false;
    }
    S().pending = buildIndex;
    return true;
}

bool SceneManager::LoadSceneNow(std::string_view name) {
    int index = IndexOf(name);
    if (index < 0) {
        Log::Line("unknown scene: " + std::string(name));
        return false;
    }
    // An earlier LoadScene request is dropped, or it would replace this scene at the next
    // ProcessPendingLoad.
    S().pending.reset();
    LoadIndexNow(index);
    return true;
}

Scene* SceneManager::GetActiveScene() {
    return S().active.get();
}

bool SceneManager::loadPending() {
    return S().pending.has_value();
}

void SceneManager::ProcessPendingLoad() {
    State& s = S();
    if (!s.pending) return;
    int index = *s.pending;
    // Cleared before loading, so a LoadScene made while the new scene is built stays pending for
    // the next call.
    s.pending.reset();
    LoadIndexNow(index);
}

void SceneManager::UnloadActive() {
    S().pending.reset();
    S().active.reset();
}

}  // namespace engine
