// The window's costs with the software renderer at 1280 x 720: drawing one match frame, the whole
// frame, the results panel under the feedback question, and the real binary's cold start and
// memory.
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "AllocationCounter.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/loop/Engine.h"
#include "engine/platform/Files.h"
#include "engine/platform/MemoryPrefsStore.h"
#include "engine/platform/PrefsStore.h"
#include "platform/sdl/SdlPlatform.h"
#include "platform/sdl/SdlSystem.h"
#include "src/data/GameData.h"
#include "src/match/Body.h"
#include "src/match/MapManager.h"
#include "src/scenes/GameResets.h"
#include "src/scenes/PlayScene.h"

namespace {

sdl::SdlSystem& System() {
    static sdl::SdlSystem* system = [] {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        return new sdl::SdlSystem();
    }();
    return *system;
}

// A match in an offscreen 1280 x 720 window, 10 s in, the player unkillable so every frame is live.
class WindowMatch {
public:
    WindowMatch() {
        engine::Log::SetEcho(false);
        engine::Files::SetDataPath(std::filesystem::temp_directory_path() / "swarm-bench-data");
        engine::PrefsStore::SetCurrent(&prefs_);
        GameResets::ResetAll(1);
        sdl::WindowSettings settings;
        settings.software = true;
        settings.pauseWhenInactive = false;
        std::string error;
        platform_ = sdl::SdlPlatform::Create(settings, error);
        if (!platform_) return;
        engine_.emplace(*platform_);
        scenes::RegisterPlayScene(scenes::PlaySceneOptions{true, 1.0f});
        engine::SceneManager::LoadSceneNow(scenes::kPlaySceneName);
        Frames(1);
        if (Body* me = MapManager::myBody()) me->bodyCurrentHealth = me->bodyOriginalHealth = 1e9f;
        Frames(599);
    }
    ~WindowMatch() {
        engine::SceneManager::UnloadActive();
        engine::SceneManager::ClearRegistry();
        engine_.reset();
        platform_.reset();
        engine::PrefsStore::SetCurrent(nullptr);
    }

    bool ok() const { return platform_ != nullptr; }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            engine_->Frame(engine::Time::kDefaultStep);
            platform_->Present();
        }
    }
    // Drawn and flushed: the renderer queues its commands until then.
    void Draw() {
        platform_->drawer().Draw(*engine::SceneManager::GetActiveScene());
        SDL_RenderFlush(platform_->renderer());
    }
    sdl::SdlPlatform& platform() { return *platform_; }

private:
    engine::MemoryPrefsStore prefs_;
    std::unique_ptr<sdl::SdlPlatform> platform_;
    std::optional<engine::Engine> engine_;
};

// Draws once so every texture exists, then times the steady draws, with what they allocate and
// the textures or texts they make (none, when the caches work).
void MeasureDraws(benchmark::State& state, WindowMatch& match) {
    match.Draw();
    const std::uint64_t texturesBefore = match.platform().drawer().createdTextures();
    std::size_t allocations = 0;
    std::size_t frames = 0;
    for (auto _ : state) {
        bench::CountAllocations counting;
        match.Draw();
        allocations += counting.count();
        ++frames;
    }
    const double n = static_cast<double>(frames);
    const std::uint64_t textures = match.platform().drawer().createdTextures() - texturesBefore;
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / n;
    state.counters["textures_made_per_frame"] = static_cast<double>(textures) / n;
}

void BM_DrawMatchFrame(benchmark::State& state) {
    if (!System().ok()) return state.SkipWithError(System().error().c_str());
    WindowMatch match;
    if (!match.ok()) return state.SkipWithError("no offscreen window");
    MeasureDraws(state, match);
}

// Simulation, drawing and presenting, as the window's loop runs it.
void BM_WholeMatchFrame(benchmark::State& state) {
    if (!System().ok()) return state.SkipWithError(System().error().c_str());
    WindowMatch match;
    if (!match.ok()) return state.SkipWithError("no offscreen window");
    for (auto _ : state)
        match.Frames(1);
}

// The results panel, and with the feedback question over it (its dim layer covers the screen).
void BM_DrawResults(benchmark::State& state) {
    if (!System().ok()) return state.SkipWithError(System().error().c_str());
    WindowMatch match;
    if (!match.ok()) return state.SkipWithError("no offscreen window");
    if (Body* me = MapManager::myBody()) me->ChangeHealth(-2e9f);
    for (int i = 0; i < 600 && !(MapManager::instance && MapManager::instance->course.over()); ++i)
        match.Frames(1);
    match.Frames(120);  // the panel's entrance is over
    // The game asks its question after some matches; ask it here when it did not, or answer it.
    engine::OverlayDialog& dialog = match.platform().dialog();
    if (state.range(0) == 1 && dialog.openQuestions() == 0)
        dialog.ShowSelectDialog("", "有建议需要反馈吗？", "确定", "取消", nullptr);
    while (state.range(0) == 0 && dialog.openQuestions() > 0)
        dialog.Respond(false);
    match.Frames(2);
    MeasureDraws(state, match);
    state.counters["ended"] = MapManager::instance && MapManager::instance->course.over() ? 1 : 0;
}

// The real binary, offscreen, on a fresh data folder. Returns the wall time; rusage of the child.
std::optional<double> RunBinary(const std::vector<std::string>& args, rusage& usage) {
    const auto started = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child < 0) return std::nullopt;
    if (child == 0) {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        std::vector<char*> argv;
        static std::string bin = SWARM_ARENA_BIN;
        argv.push_back(bin.data());
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        if (std::freopen("/dev/null", "w", stderr) == nullptr) _exit(126);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0) {
        return std::nullopt;
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
}

std::string FreshDataDir() {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("swarm-bench-start-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir.string();
}

// From exec to the first frame drawn, written out as a PNG, and exit: an upper bound.
void BM_ColdStartToFirstFrame(benchmark::State& state) {
    const std::string dir = FreshDataDir();
    for (auto _ : state) {
        std::filesystem::remove_all(dir + "/data");
        rusage usage{};
        const auto seconds = RunBinary({"--software", "--frames", "1", "--screenshot",
                                        dir + "/first.png", "--data-dir", dir + "/data"},
                                       usage);
        if (!seconds) return state.SkipWithError("the binary failed");
        state.SetIterationTime(*seconds);
    }
    std::filesystem::remove_all(dir);
}

// Peak resident memory of the real binary drawing 20 s of a match.
void BM_MatchResidentMemory(benchmark::State& state) {
    const std::string dir = FreshDataDir();
    long peakKb = 0;
    for (auto _ : state) {
        rusage usage{};
        const auto seconds = RunBinary({"--software", "--scene", "Play", "--frames", "1200",
                                        "--screenshot", dir + "/match.png", "--data-dir", dir},
                                       usage);
        if (!seconds) return state.SkipWithError("the binary failed");
        state.SetIterationTime(*seconds);
        peakKb = std::max(peakKb, usage.ru_maxrss);
    }
    state.counters["peak_rss_mb"] = static_cast<double>(peakKb) / 1024.0;
    std::filesystem::remove_all(dir);
}

}  // namespace

BENCHMARK(BM_DrawMatchFrame)->Iterations(300)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WholeMatchFrame)->Iterations(600)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawResults)
    ->ArgName("dialog")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(100)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ColdStartToFirstFrame)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MatchResidentMemory)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
