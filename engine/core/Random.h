#pragma once

#include <array>
#include <cstdint>

namespace engine {

// The one seeded generator of the game (xoshiro128**): the same seed gives the same draws on every
// machine and compiler, which the standard distributions do not promise.
class Random {
public:
    static void InitState(std::uint64_t seed);
    // Integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    // Float in [minInclusive, maxInclusive], both ends reachable.
    static float Range(float minInclusive, float maxInclusive);
    // Float in [0, 1], both ends reachable.
    static float value();

    static std::uint32_t NextUInt();

    // The whole state, to start a replayed match where its recording started.
    static std::array<std::uint32_t, 4> GetState();
    static void SetState(const std::array<std::uint32_t, 4>& state);
};

}  // namespace engine
