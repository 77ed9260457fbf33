#pragma once

#include <cstdint>

// All class-wide state, the engine's and the game's, as one. The app before a match, every
// batch worker before each of its matches and every test fixture call ResetAll; nothing else
// resets class-wide state piece by piece.
class GameResets {
public:
    // Registers every module once, engine first; later calls do nothing.
    static void Register();
    // Everything back to how a fresh process finds it; the generator seeded with `seed`.
    static void ResetAll(std::uint64_t seed);
};
