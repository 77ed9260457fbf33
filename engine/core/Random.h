#pragma once

#include <array>
#include <cstdint>

namespace engine {

// The generator (xoshiro128**) with its draws: the same seed gives the same draws on every machine
// and compiler, which the standard distributions do not promise. Random is the game's one stream;
// the bare kernel of the benchmarks keeps one of its own and draws exactly as the game does.
class Xoshiro128 {
public:
    // The state SplitMix64 makes of seed.
    void Seed(std::uint64_t seed);
    // The state as it is given (all zero, which the generator cannot leave, becomes 1, 0, 0, 0).
    void SetState(const std::uint32_t state[4]);
    std::array<std::uint32_t, 4> state() const { return {s_[0], s_[1], s_[2], s_[3]}; }
    std::uint32_t NextUInt();
    // Integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    int Range(int minInclusive, int maxExclusive);
    // Float in [minInclusive, maxInclusive], both ends reachable.
    float Range(float minInclusive, float maxInclusive);
    // Float in [0, 1], both ends reachable.
    float value();

private:
    std::uint32_t s_[4] = {0x9E3779B9u, 0x243F6A88u, 0xB7E15162u, 0x5BE0CD19u};
};

// The one seeded generator of the game.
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
