// The same frames as BM_MatchFrame, run by the bare kernel: the rules over flat arrays, without
// the engine. The real frame's time over this one is what the engine and the game code cost.
#include <benchmark/benchmark.h>

#include <optional>

#include "AllocationCounter.h"
#include "Kernel.h"
#include "KernelStart.h"
#include "src/match/MapManager.h"

namespace {

void BM_KernelFrame(benchmark::State& state) {
    const int crowd = static_cast<int>(state.range(0));
    std::optional<kernel::World> world;
    int frames = 0;
    {
        // The game's own start, played until its countdown ends; from there the kernel plays.
        bench::SeededMatch match(crowd);
        while (MapManager::Frozen() && match.frames() < bench::kWarmupFrames)
            match.Frame();
        frames = match.frames();
        world.emplace(match.Copy());
    }
    for (; frames < bench::kWarmupFrames; ++frames)
        world->Frame();

    bench::Workload work;
    std::size_t allocations = 0;
    int measured = 0;
    for (auto _ : state) {
        bench::CountAllocations counting;
        world->Frame();
        allocations += counting.count();
        if (++measured % bench::kSampleEvery == 0) {
            state.PauseTiming();
            work.Sample(*world);
            state.ResumeTiming();
        }
    }
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / measured;
    state.counters["crowd"] = crowd;
    state.counters["items"] = static_cast<double>(world->ix.size());
    work.Report(state, world->deaths);
}

}  // namespace

BENCHMARK(BM_KernelFrame)
    ->ArgName("crowd")
    ->Arg(1)
    ->Arg(2)
    ->Arg(5)
    ->Arg(10)
    ->Arg(20)
    ->Arg(50)
    ->Arg(100)
    ->Iterations(bench::kMeasuredFrames)
    ->Unit(benchmark::kMicrosecond);
