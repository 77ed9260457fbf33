// One steady frame of a whole match: every Body, Item, search, flock step and the autopilot.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>

#include "AllocationCounter.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/platform/Files.h"
#include "engine/platform/MemoryPrefsStore.h"
#include "engine/platform/PrefsStore.h"
#include "platform/headless/HeadlessPlatform.h"
#include "src/body/Body.h"
#include "src/data/GameData.h"
#include "src/input/JoystickMove.h"
#include "src/match/MapManager.h"
#include "src/scenes/PlayScene.h"

namespace {

void BM_MatchFrame(benchmark::State& state) {
    const int scale = static_cast<int>(state.range(0));
    engine::Log::SetEcho(false);
    engine::Files::SetDataPath(std::filesystem::temp_directory_path() / "swarm-bench-data");
    engine::MemoryPrefsStore prefs;
    engine::PrefsStore::SetCurrent(&prefs);
    GameData::Init();
    MapManager::InitStatics();
    GameData::itemCount = 200 * scale;
    GameData::aiCount = 20 * scale;
    engine::Time::Reset();
    engine::Random::InitState(1);
    headless::HeadlessPlatform platform;
    engine::Engine engine(platform);
    // Same density at every size: the area grows with the crowd.
    scenes::RegisterPlayScene(scenes::PlaySceneOptions{true, std::sqrt(static_cast<float>(scale))});
    engine::SceneManager::LoadSceneNow(scenes::kPlaySceneName);
    engine.Frame(engine::Time::kDefaultStep);
    // Every measured frame is a live one: the player cannot die, and the window ends long before
    // the clock does.
    if (Body* me = MapManager::myBody.get()) me->bodyCurrentHealth = me->bodyOriginalHealth = 1e9f;
    for (int i = 1; i < 600; ++i)
        engine.Frame(engine::Time::kDefaultStep);  // the first 10 s

    std::size_t allocations = 0;
    std::size_t frames = 0;
    for (auto _ : state) {
        bench::CountAllocations counting;
        engine.Frame(engine::Time::kDefaultStep);
        allocations += counting.count();
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(frames);
    state.counters["items"] = GameData::itemCount;
    engine::SceneManager::ClearRegistry();
    engine::PrefsStore::SetCurrent(nullptr);
}

}  // namespace

// Arg: crowd multiplier (1 + 20 Bodies and 200 Items at 1).
BENCHMARK(BM_MatchFrame)
    ->ArgName("crowd")
    ->Arg(1)
    ->Arg(10)
    ->Arg(100)
    ->Iterations(3000)  // from 10 s to 60 s of play, all inside the two-minute clock
    ->Unit(benchmark::kMicrosecond);
