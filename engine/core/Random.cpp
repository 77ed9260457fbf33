#include "engine/core/Random.h"

namespace engine {

namespace {
std::uint32_t gState[4] = {0x9E3779B9u, 0x243F6A88u, 0xB7E15162u, 0x5BE0CD19u};

std::uint32_t Rotl(std::uint32_t x, int k) {
    return (x << k) | (x >> (32 - k));
}

std::uint64_t SplitMix64(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
}  // namespace

void Random::InitState(std::uint64_t seed) {
    std::uint64_t x = seed;
    std::uint64_t a = SplitMix64(x);
    std::uint64_t b = SplitMix64(x);
    gState[0] = static_cast<std::uint32_t>(a);
    gState[1] = static_cast<std::uint32_t>(a >> 32);
    gState[2] = static_cast<std::uint32_t>(b);
    gState[3] = static_cast<std::uint32_t>(b >> 32);
    if ((gState[0] | gState[1] | gState[2] | gState[3]) == 0) gState[0] = 1;
}

std::array<std::uint32_t, 4> Random::GetState() {
    return {gState[0], gState[1], gState[2], gState[3]};
}

void Random::SetState(const std::array<std::uint32_t, 4>& state) {
    for (std::size_t i = 0; i < 4; ++i)
        gState[i] = state[i];
    if ((gState[0] | gState[1] | gState[2] | gState[3]) == 0) gState[0] = 1;
}

std::uint32_t Random::NextUInt() {
    const std::uint32_t result = Rotl(gState[1] * 5u, 7) * 9u;
    const std::uint32_t t = gState[1] << 9;
    gState[2] ^= gState[0];
    gState[3] ^= gState[1];
    gState[1] ^= gState[2];
    gState[0] ^= gState[3];
    gState[2] ^= t;
    gState[3] = Rotl(gState[3], 11);
    return result;
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    const std::uint64_t span =
        static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    // Lemire's multiply-shift with rejection: unbiased for every span.
    std::uint64_t m = static_cast<std::uint64_t>(NextUInt()) * span;
    std::uint32_t low = static_cast<std::uint32_t>(m);
    if (low < span) {
        const std::uint32_t threshold = static_cast<std::uint32_t>((0x100000000ull - span) % span);
        while (low < threshold) {
            m = static_cast<std::uint64_t>(NextUInt()) * span;
            low = static_cast<std::uint32_t>(m);
        }
    }
    return static_cast<int>(minInclusive + static_cast<std::int64_t>(m >> 32));
}

float Random::value() {
    // 24 random bits over 2^24 - 1 steps: 0 and 1 are both exact results.
    return static_cast<float>(NextUInt() >> 8) / 16777215.0f;
}

float Random::Range(float minInclusive, float maxInclusive) {
    const float t = value();
    if (t >= 1.0f) return maxInclusive;
    return minInclusive + (maxInclusive - minInclusive) * t;
}

}  // namespace engine
