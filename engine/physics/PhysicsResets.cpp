/*
 * Registers a reset of the default broadphase to Grid; worlds already built keep the one they
 * have.
 */
#include "engine/physics/PhysicsResets.h"

#include "engine/core/StaticContext.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

void PhysicsResets::Register() {
    StaticContext::Register("physics", [](std::uint64_t) {
        PhysicsWorld::defaultBroadphase = PhysicsWorld::Broadphase::Grid;
    });
}

}  // namespace engine
