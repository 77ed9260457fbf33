#include "engine/loop/SceneServices.h"

#include <memory>

#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneService.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/routine/RoutineScheduler.h"

namespace engine {

namespace {
// The physics world as the scene's service; the world itself stays free of the core's hooks.
class ScenePhysics final : public SceneService {
public:
    void ComponentsChanged() override { world.ComponentsChanged(); }
    PhysicsWorld world;
};
}  // namespace

void SceneServices::Install() {
    SceneManager::SetEquipper(&SceneServices::Equip);
}

void SceneServices::Equip(Scene& scene) {
    auto routines = std::make_unique<RoutineScheduler>();
    auto physics = std::make_unique<ScenePhysics>();
    RoutineScheduler& scheduler = *routines;
    PhysicsWorld& world = physics->world;
    scene.Equip(std::move(physics), world, std::move(routines), scheduler);
}

}  // namespace engine
