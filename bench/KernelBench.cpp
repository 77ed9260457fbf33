// The same frames as BM_MatchFrame, run by the bare kernel: the rules over flat arrays, without
// the engine. The real frame's time over this one is what the engine and the game code cost.
#include <benchmark/benchmark.h>

#include <chrono>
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

// The rest of a match, from the end of the countdown to the end of its two-minute clock, played
// by the real frame (arg 0) or by the kernel from the same start (arg 1): the whole-match
// yardstick. Its swarms grow as the match goes, so its frames cost more than the measured window
// of BM_MatchFrame's; "x_real_time" is the match's seconds over the seconds it took to play.
void BM_RestOfMatch(benchmark::State& state) {
    const bool kernelPlays = state.range(0) == 1;
    constexpr int kMatchFrames = 7200;
    double seconds = 0.0;
    int played = 0;
    for (auto _ : state) {
        state.PauseTiming();
        {
            bench::SeededMatch match(1);
            while (MapManager::Frozen() && match.frames() < bench::kWarmupFrames)
                match.Frame();
            const int from = match.frames();
            std::optional<kernel::World> world;
            if (kernelPlays) world.emplace(match.Copy());
            const auto start = std::chrono::steady_clock::now();
            state.ResumeTiming();
            for (int f = from; f < kMatchFrames; ++f) {
                if (kernelPlays) {
                    world->Frame();
                } else {
                    match.Frame();
                }
            }
            state.PauseTiming();
            seconds +=
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            played += kMatchFrames - from;
        }
        state.ResumeTiming();
    }
    state.counters["frames"] =
        static_cast<double>(played) / static_cast<double>(state.iterations());
    state.counters["x_real_time"] = played / 60.0 / seconds;
}

}  // namespace

BENCHMARK(BM_RestOfMatch)
    ->ArgName("kernel")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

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
