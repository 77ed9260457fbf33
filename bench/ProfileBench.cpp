// One profile change (preference store, record, save file with fsync) and one profile load.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/platform/Files.h"
#include "engine/platform/PrefsStore.h"
#include "engine/platform/SqlitePrefsStore.h"
#include "src/data/FileManager.h"
#include "src/data/GameData.h"
#include "src/data/GameDataManager.h"
#include "src/scenes/GameResets.h"

namespace {

// Sets up a fresh data folder, store and profile for one benchmark, outside the timed loop, and
// removes them when it goes out of scope.
struct ProfileFolder {
    ProfileFolder() {
        engine::Log::SetEcho(false);
        dir = std::filesystem::temp_directory_path() / "swarm-profile-bench";
        std::filesystem::remove_all(dir);
        engine::Files::SetDataPath(dir);
        engine::Files::EnsureDataPath();
        // The database lies inside the data folder, so the folder has to be made first.
        store = engine::SqlitePrefsStore::Open(dir / "prefs.db");
        engine::PrefsStore::SetCurrent(store.get());
        GameResets::ResetAll(1);
        GameDataManager::playerData = GameDataManager::NewProfile();
        (void)GameDataManager::OneTouchSave();
    }
    ~ProfileFolder() {
        // The members are destroyed after this body, so the global pointer is cleared while the
        // store still exists.
        engine::PrefsStore::SetCurrent(nullptr);
        GameDataManager::playerData.reset();
        std::filesystem::remove_all(dir);
    }
    std::filesystem::path dir;
    std::unique_ptr<engine::SqlitePrefsStore> store;
};

// Each pass adds a coin, so the profile differs every time and no save repeats the last one.
void BM_ProfileChange(benchmark::State& state) {
    ProfileFolder folder;
    for (auto _ : state)
        GameData::AddCoins(1);
}

void BM_ProfileLoad(benchmark::State& state) {
    ProfileFolder folder;
    for (auto _ : state) {
        // Reading the file and turning its text into a profile are timed together.
        auto data =
            GameDataManager::GetPlayerData(FileManager::LoadText(GameDataManager::savaPath));
        benchmark::DoNotOptimize(data);
    }
}

}  // namespace

BENCHMARK(BM_ProfileChange)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ProfileLoad)->Unit(benchmark::kMicrosecond);
