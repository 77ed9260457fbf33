#pragma once

namespace engine {

// The physics module's class-wide state: the broadphase new scenes get.
class PhysicsResets {
public:
    static void Register();
};

}  // namespace engine
