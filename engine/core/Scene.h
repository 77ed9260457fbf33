#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/TransformStore.h"

namespace engine {

class Component;
class GameObject;
class Transform;
class PhysicsWorld;
class RoutineHost;
class RoutineScheduler;
class SceneService;

// Owns a scene's objects, their components, its colliders and its routines, and runs the
// lifecycle phases of a frame over them. Everything in it ends with it.
class Scene {
public:
    Scene(std::string name, int buildIndex);
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }

    GameObject& CreateObject(std::string name, Transform* parent = nullptr);
    // Marks the object and its children; they go at the end of the frame.
    void Destroy(GameObject& object);

    // While a batch is open, Awake calls wait until the outermost batch closes, so a builder can
    // wire components and set their fields before any of them wakes.
    void BeginBatch() { ++batchDepth_; }
    void EndBatch();
    bool inBatch() const { return batchDepth_ > 0; }

    // The physics world and the routines come from the modules above, which the core does not
    // know: whoever makes a scene (SceneManager, through its equipper) equips it once, before its
    // first object. `physics` and `routines` are the owners' objects by their own types.
    void Equip(std::unique_ptr<SceneService> physicsOwner, PhysicsWorld& physics,
               std::unique_ptr<RoutineHost> routinesOwner, RoutineScheduler& routines);
    PhysicsWorld& physics() { return *physics_; }
    TransformStore& transforms() { return transforms_; }
    RoutineScheduler& routines() { return *routines_; }

    // First object with this name, active ones only (inactive ones when asked).
    GameObject* Find(std::string_view objectName, bool includeInactive = false) const;
    std::vector<GameObject*> RootObjects() const;
    std::size_t objectCount() const { return objects_.size(); }
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }

    // Frame phases, in the order the engine calls them.
    void RunStarts();
    void RunUpdates();
    void RunLateUpdates();
    // The only step of a paused frame.
    void RunPausedUpdates();
    void FlushDestroyed();

private:
    friend class GameObject;
    friend class Component;

    void OnComponentAttached(Component& component);
    void WakeIfReady(Component& component);
    void RefreshLive(Component& component);
    void DestroyNow(GameObject& object);
    RoutineHost& routineHost() { return *routineHost_; }

    std::string name_;
    int buildIndex_;
    TransformStore transforms_;  // before the objects: their transforms hold slots of it
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Component*> components_;      // creation order
    std::vector<Component*> updaters_;        // the ones that define Update, creation order
    std::vector<Component*> lateUpdaters_;    // the ones that define LateUpdate
    std::vector<Component*> pausedUpdaters_;  // the ones that define UpdateWhilePaused
    std::vector<Component*> pendingAwake_;
    static constexpr std::size_t kStartRoom = 256;
    std::vector<Component*> pendingStart_;
    std::vector<Component*> startBatch_;
    std::vector<Component*> startWaiting_;
    std::vector<GameObject*> destroyQueue_;
    std::vector<Transform*> destroyStack_;  // DestroyNow's children, nested calls on top
    int batchDepth_ = 0;
    std::unique_ptr<RoutineHost> routineHost_;
    std::unique_ptr<SceneService> physicsService_;
    RoutineScheduler* routines_ = nullptr;
    PhysicsWorld* physics_ = nullptr;
};

}  // namespace engine
