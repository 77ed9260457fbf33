// One steady frame of a whole match: every Body, Item, search, flock step and the autopilot.
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "KernelStart.h"
#include "src/match/MapManager.h"

namespace {

void BM_MatchFrame(benchmark::State& state) {
    const int crowd = static_cast<int>(state.range(0));
    bench::SeededMatch match(crowd);
    while (match.frames() < bench::kWarmupFrames)
        match.Frame();

    bench::Workload work;
    std::size_t allocations = 0;
    int frames = 0;
    for (auto _ : state) {
        bench::CountAllocations counting;
        match.Frame();
        allocations += counting.count();
        if (++frames % bench::kSampleEvery == 0) {
            state.PauseTiming();
            work.SampleMatch();
            state.ResumeTiming();
        }
    }
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / frames;
    state.counters["crowd"] = crowd;
    state.counters["items"] = static_cast<double>(MapManager::instance->itemList.size());
    work.Report(state, static_cast<int>(MapManager::instance->deathBodyInfo.size()));
}

}  // namespace

// Arg: crowd multiplier (1 + 20 Bodies and 200 Items at 1). The sizes between 1 and 100 are
// there for tools/plot-scaling.
BENCHMARK(BM_MatchFrame)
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
