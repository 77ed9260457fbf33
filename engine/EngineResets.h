#pragma once

#include <cstdint>

namespace engine {

// The engine layer's class-wide state as one: each module's reset, registered once in a fixed
// order. A program or test with the game on top uses GameResets instead, which includes these.
class EngineResets {
public:
    // Later calls do nothing.
    static void Register();
    // Everything registered back to how a fresh process finds it; the generator seeded with `seed`.
    static void ResetAll(std::uint64_t seed);
};

}  // namespace engine
