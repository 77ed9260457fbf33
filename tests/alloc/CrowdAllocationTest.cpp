#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "AllocationCounter.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/loop/Engine.h"
#include "engine/platform/Files.h"
#include "engine/platform/MemoryPrefsStore.h"
#include "engine/platform/PrefsStore.h"
#include "platform/headless/HeadlessPlatform.h"
#include "src/data/GameData.h"
#include "src/match/Body.h"
#include "src/match/MapManager.h"
#include "src/scenes/GameResets.h"
#include "src/scenes/PlayScene.h"

namespace {

// The match as the frame benchmarks play it at every size: 1 + 20 Bodies and 200 Items times the
// crowd on an arena of the same density, seed 1, the autopilot steering the player's Body, which
// cannot die. Past its first frame a frame allocates nothing, also where the first deaths show
// the kill hint and where far more routines run at once than the default crowd's.
TEST(CrowdAllocationTest, EveryCrowdPlaysItsFramesWithoutAllocating) {
    constexpr int kFrames = 3600;  // the countdown, then a minute of play, as the benchmarks
    for (const int crowd : {1, 2, 5, 10, 20, 50, 100}) {
        SCOPED_TRACE("crowd " + std::to_string(crowd));
        engine::MemoryPrefsStore prefs;
        engine::Log::SetEcho(false);
        engine::Files::SetDataPath(std::filesystem::temp_directory_path() /
                                   "swarm-alloc-crowd-data");
        engine::PrefsStore::SetCurrent(&prefs);
        GameResets::ResetAll(1);
        GameData::itemCount = 200 * crowd;
        GameData::aiCount = 20 * crowd;
        headless::HeadlessPlatform platform;
        engine::Engine engine(platform);
        scenes::RegisterPlayScene(
            scenes::PlaySceneOptions{true, std::sqrt(static_cast<float>(crowd))});
        engine::SceneManager::LoadSceneNow(scenes::kPlaySceneName);
        engine.Frame(engine::Time::kDefaultStep);
        Body* me = MapManager::myBody();
        ASSERT_NE(me, nullptr);
        me->bodyCurrentHealth = me->bodyOriginalHealth = 1e9f;

        std::size_t allocations = 0;
        std::string offenders;
        for (int f = 1; f < kFrames; ++f) {
            bench::CountAllocations counting;
            engine.Frame(engine::Time::kDefaultStep);
            if (counting.count() == 0) continue;
            allocations += counting.count();
            if (offenders.size() < 200)
                offenders += " " + std::to_string(f) + ": " + std::to_string(counting.count());
        }
        ASSERT_FALSE(MapManager::Frozen());
        EXPECT_EQ(allocations, 0u) << "frames that allocated:" << offenders
                                   << " (SWARM_ALLOC_TRACE=1 and tools/alloc-callers say where)";
        engine::SceneManager::ClearRegistry();
        engine::PrefsStore::SetCurrent(nullptr);
    }
}

}  // namespace
