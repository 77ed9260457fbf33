#include "../GameFixture.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>

#include "engine/platform/SqlitePrefsStore.h"

namespace {

using gametest::PlayFixture;

class CrashConsistencyTest : public PlayFixture {};

// A writer that credits one coin after another is killed at random moments. Every time, the save
// file must still parse, and it must hold the balance of the last change or of the one before
// (the store is written first, then the file).
TEST_F(CrashConsistencyTest, KilledWriterLeavesTheOldOrTheNewProfile) {
    std::filesystem::create_directories(dataDir);
    Welcome();  // a first profile on disk
    {
        // The writer's store starts where the file is, even if the first writer dies at once.
        auto store = engine::SqlitePrefsStore::Open(dataDir / "prefs.db");
        store->SetInt(GameData::keyCoinNunber,
                      GameDataManager::GetPlayerData(SaveFile())->coinsNumber);
    }
    std::mt19937 chance(12345);
    constexpr int kKills = 200;
    int survived = 0;
    int lastStored = 0;
    for (int round = 0; round < kKills; ++round) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            auto store = engine::SqlitePrefsStore::Open(dataDir / "prefs.db");
            engine::PrefsStore::SetCurrent(store.get());
            GameDataManager::playerData = GameDataManager::GetPlayerData(SaveFile());
            if (!GameDataManager::playerData) _exit(3);
            GameData::SetCoins(GameDataManager::playerData->coinsNumber);
            for (;;)
                GameData::AddCoins(1);
        }
        usleep(static_cast<useconds_t>(std::uniform_int_distribution<int>(200, 6000)(chance)));
        ::kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status))
            << "the writer stopped by itself (status " << status << ")";

        const std::optional<PlayerData> onDisk = GameDataManager::GetPlayerData(SaveFile());
        ASSERT_TRUE(onDisk) << "torn save file after kill " << round << ": " << SaveFile();
        auto store = engine::SqlitePrefsStore::Open(dataDir / "prefs.db");
        const int stored = store->GetInt(GameData::keyCoinNunber, -1);
        ASSERT_TRUE(onDisk->coinsNumber == stored || onDisk->coinsNumber == stored - 1)
            << "file " << onDisk->coinsNumber << ", store " << stored;
        lastStored = stored;
        ++survived;
    }
    EXPECT_EQ(survived, kKills);
    EXPECT_GT(lastStored, 10) << "the writer must have saved before some of its deaths";
}

}  // namespace
