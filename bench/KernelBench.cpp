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

// Frames a side plays in one turn of BM_FrameRatio: short against the machine's changes of pace,
// long against the cost of finding the caches as the other side left them.
constexpr int kRatioBlock = 20;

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

// BM_MatchFrame over BM_KernelFrame in one run: the same two worlds from the same start, their
// frames played by turns in blocks, so that both meet the machine in the same state. The
// machine's speed can move by half within a minute (other tenants, a build beside), and two
// benchmarks minutes apart then measure the machine as much as the code. Reported: each one's
// frame and "ratio", the real frame's time over the kernel's. The order within a pair of
// blocks alternates, each block finding the caches as the other left them.
void BM_FrameRatio(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const int crowd = static_cast<int>(state.range(0));
    bench::SeededMatch match(crowd);
    while (MapManager::Frozen() && match.frames() < bench::kWarmupFrames)
        match.Frame();
    kernel::World world = match.Copy();
    for (int f = match.frames(); f < bench::kWarmupFrames; ++f)
        world.Frame();
    while (match.frames() < bench::kWarmupFrames)
        match.Frame();
    double real = 0.0, bare = 0.0;
    bool realFirst = true;
    for (auto _ : state) {
        auto block = [](auto&& frame) {
            const auto start = Clock::now();
            for (int k = 0; k < kRatioBlock; ++k)
                frame();
            return std::chrono::duration<double>(Clock::now() - start).count();
        };
        auto playReal = [&] { real += block([&] { match.Frame(); }); };
        auto playKernel = [&] { bare += block([&] { world.Frame(); }); };
        if (realFirst) {
            playReal();
            playKernel();
        } else {
            playKernel();
            playReal();
        }
        realFirst = !realFirst;
    }
    const double frames = static_cast<double>(state.iterations()) * kRatioBlock;
    state.counters["real_us"] = real / frames * 1e6;
    state.counters["kernel_us"] = bare / frames * 1e6;
    state.counters["ratio"] = real / bare;
    state.counters["crowd"] = crowd;
}

}  // namespace

BENCHMARK(BM_FrameRatio)
    ->ArgName("crowd")
    ->Arg(1)
    ->Arg(10)
    ->Arg(100)
    ->Iterations(bench::kMeasuredFrames / kRatioBlock)
    ->Unit(benchmark::kMillisecond);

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
