/*
 * Turns a 64-bit seed into four 32-bit words of state and makes integers and floats from them. The
 * draws go through NextUInt, which advances the state, so an extra or missing draw shifts all that
 * follow. The Random functions forward to one generator shared by their callers.
 */
#include "engine/core/Random.h"

namespace engine {

namespace {
Xoshiro128 gGenerator;

// k must lie in 1 to 31: 0 would shift right by 32, which is undefined.
std::uint32_t Rotl(std::uint32_t x, int k) {
    return (x << k) | (x >> (32 - k));
}

// Advances x by a fixed step and returns a scrambled copy, so the two calls in Seed give different
// words.
std::uint64_t SplitMix64(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
}  // namespace

void Xoshiro128::Seed(std::uint64_t seed) {
    std::uint64_t x = seed;
    const std::uint64_t a = SplitMix64(x);
    const std::uint64_t b = SplitMix64(x);
    const std::uint32_t state[4] = {
        static_cast<std::uint32_t>(a), static_cast<std::uint32_t>(a >> 32),
        static_cast<std::uint32_t>(b), static_cast<std::uint32_t>(b >> 32)};
    SetState(state);
}

void Xoshiro128::SetState(const std::uint32_t state[4]) {
    for (int i = 0; i < 4; ++i)
        s_[i] = state[i];
    if ((s_[0] | s_[1] | s_[2] | s_[3]) == 0) s_[0] = 1;
}

std::uint32_t Xoshiro128::NextUInt() {
    const std::uint32_t result = Rotl(s_[1] * 5u, 7) * 9u;
    // Keeps the old s_[1], which changes before t is mixed in; the xors below read words already
    // updated, so their order matters.
    const std::uint32_t t = s_[1] << 9;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = Rotl(s_[3], 11);
    return result;
}

int Xoshiro128::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Widened before subtracting, as the full int range would overflow an int.
    const std::uint64_t span =
        static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    // Lemire's multiply-shift with rejection: unbiased for every span.
    std::uint64_t m = static_cast<std::uint64_t>(NextUInt()) * span;
    std::uint32_t low = static_cast<std::uint32_t>(m);
    if (low < span) {
        // The 2^32 mod span lowest values of low are redrawn. For span 6 that is 4, so a draw of 0
        // gives low 0 and is rejected.
        const std::uint32_t threshold = static_cast<std::uint32_t>((0x100000000ull - span) % span);
        while (low < threshold) {
            m = static_cast<std::uint64_t>(NextUInt()) * span;
            low = static_cast<std::uint32_t>(m);
        }
    }
    return static_cast<int>(minInclusive + static_cast<std::int64_t>(m >> 32));
}

float Xoshiro128::value() {
    // 24 random bits over 2^24 - 1 steps: 0 and 1 are both exact results.
    return static_cast<float>(NextUInt() >> 8) / 16777215.0f;
}

float Xoshiro128::Range(float minInclusive, float maxInclusive) {
    const float t = value();
    // Returned directly, because min + (max - min) can round to something other than max.
    if (t >= 1.0f) return maxInclusive;
    return minInclusive + (maxInclusive - minInclusive) * t;
}

void Random::InitState(std::uint64_t seed) {
    gGenerator.Seed(seed);
}

std::array<std::uint32_t, 4> Random::GetState() {
    return gGenerator.state();
}

void Random::SetState(const std::array<std::uint32_t, 4>& state) {
    gGenerator.SetState(state.data());
}

std::uint32_t Random::NextUInt() {
    return gGenerator.NextUInt();
}

int Random::Range(int minInclusive, int maxExclusive) {
    return gGenerator.Range(minInclusive, maxExclusive);
}

float Random::value() {
    return gGenerator.value();
}

float Random::Range(float minInclusive, float maxInclusive) {
    return gGenerator.Range(minInclusive, maxInclusive);
}

}  // namespace engine
