// Heap allocations of whole matches, both modes, counted at malloc from the first frame to the end.
#include <benchmark/benchmark.h>

#include "WholeMatch.h"

namespace {

// Arg: 0 relaxing, 1 battle. Each iteration plays seeds 1 to 3.
void BM_WholeMatchAllocations(benchmark::State& state) {
    const std::string mode = state.range(0) == 1 ? "battle" : "relaxing";
    std::size_t steady = 0, steadyFrames = 0, first = 0, end = 0, worst = 0, allocating = 0;
    std::size_t deathAllocations = 0, deathFrames = 0;
    int matches = 0, ended = 0;
    for (auto _ : state) {
        for (std::uint64_t seed = 1; seed <= 3; ++seed) {
            const bench::WholeMatchAllocations m = bench::PlayWholeMatch(mode, seed);
            ++matches;
            ended += m.ended ? 1 : 0;
            steady += m.steadyAllocations();
            steadyFrames += m.steadyFrames();
            deathAllocations += m.steadyDeathAllocations();
            deathFrames += m.steadyDeathFrames();
            first += m.perFrame.empty() ? 0 : m.perFrame.front();
            end += m.endFrameAllocations();
            for (std::size_t f = 1; f < 1 + m.steadyFrames(); ++f) {
                worst = std::max(worst, m.perFrame[f]);
                allocating += m.perFrame[f] > 0 ? 1u : 0u;
            }
        }
    }
    auto perMatch = [matches](std::size_t n) { return static_cast<double>(n) / matches; };
    state.counters["allocs_per_steady_frame"] =
        steadyFrames ? static_cast<double>(steady) / static_cast<double>(steadyFrames) : 0.0;
    // Apart: the steady frames in which a Body died (the lead's part of the engine still
    // allocates there), and all the others.
    const std::size_t calm = steadyFrames - deathFrames;
    state.counters["allocs_per_calm_frame"] =
        calm ? static_cast<double>(steady - deathAllocations) / static_cast<double>(calm) : 0.0;
    state.counters["allocs_per_death_frame"] =
        deathFrames ? static_cast<double>(deathAllocations) / static_cast<double>(deathFrames)
                    : 0.0;
    state.counters["steady_frames"] = perMatch(steadyFrames);
    state.counters["allocating_frames"] = perMatch(allocating);
    state.counters["worst_frame"] = static_cast<double>(worst);
    state.counters["first_frame"] = perMatch(first);
    state.counters["end_frame"] = perMatch(end);
    state.counters["ended"] = perMatch(static_cast<std::size_t>(ended));
}

}  // namespace

BENCHMARK(BM_WholeMatchAllocations)
    ->ArgName("battle")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
