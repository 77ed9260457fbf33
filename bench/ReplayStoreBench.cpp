// What the frame that ends a match spends on keeping its replay: encoding it and writing it into
// the data folder's replays/ (create, write, fsync, rename, the folder synced, the oldest
// removed) in the frame, as the web does, or handing the bytes to the desktop's writer thread.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "app/ReplayRun.h"
#include "engine/core/Log.h"
#include "engine/platform/FileWriter.h"
#include "engine/platform/Files.h"
#include "engine/platform/ThreadFileWriter.h"
#include "src/replay/ReplayFile.h"

namespace {

// A two-minute match at 60 frames a second, steered often, skills pressed now and then.
replay::Replay TwoMinuteMatch() {
    replay::Replay r;
    r.gameVersion = std::string(replay::GameVersion());
    r.mode = 1;
    r.seed = 7;
    r.random = {1, 2, 3, 4};
    r.steps.assign(7200, 1.0f / 60.0f);
    for (std::uint32_t f = 1; f < 7200; f += 24)
        r.joystick.push_back({f, static_cast<float>(f % 360), 1.0f});
    for (std::uint32_t f = 100; f < 7200; f += 240)
        r.skills.push_back({f, replay::SkillButton::speedUp, false});
    return r;
}

// range(0): 0 in the frame (the inline writer), 1 handed to the thread.
void BM_ReplayStoreInFrame(benchmark::State& state) {
    engine::Log::SetEcho(false);
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / "swarm-replay-store-bench";  // on disk
    std::filesystem::remove_all(dir);
    engine::Files::SetDataPath(dir);
    std::unique_ptr<engine::ThreadFileWriter> thread;
    if (state.range(0) == 1) {
        thread = std::make_unique<engine::ThreadFileWriter>();
        engine::FileWriter::Install(thread.get());
    }
    replay::Replay r = TwoMinuteMatch();
    for (auto _ : state) {
        ++r.startedAt;
        benchmark::DoNotOptimize(app::StoreReplay(r));
        state.PauseTiming();
        engine::FileWriter::Current().Flush();  // the next match ends minutes later
        state.ResumeTiming();
    }
    thread.reset();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_ReplayStoreInFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
