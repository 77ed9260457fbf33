#include "../GameFixture.h"

#include <memory>
#include <string>

#include "engine/platform/SqlitePrefsStore.h"

namespace {

namespace fs = std::filesystem;
using gametest::PlayFixture;

constexpr const char* kPlayer =
    R"({"playerName":"老玩家","selectSkinName":"js4","coinsNumber":500})";

class BadPreferencesTest : public PlayFixture {
protected:
    void TearDown() override {
        engine::PrefsStore::SetCurrent(nullptr);
        store.reset();
        PlayFixture::TearDown();
    }
    // The store the game would open in its data folder, installed for the welcome screen.
    void OpenStore() {
        store = engine::SqlitePrefsStore::Open(dataDir / "prefs.db");
        engine::PrefsStore::SetCurrent(store.get());
    }
    std::unique_ptr<engine::SqlitePrefsStore> store;
};

// The save file refills a preference database that had to be started afresh.
TEST_F(BadPreferencesTest, GarbageDatabaseIsKeptAsideAndTheSaveFileRefillsIt) {
    const std::string garbage(8192, '\x5a');
    WriteSaveFile(kPlayer);
    ASSERT_TRUE(engine::Files::WriteAtomic(dataDir / "prefs.db", garbage));
    OpenStore();
    Welcome();
    EXPECT_TRUE(engine::Log::Contains("was damaged; kept it as"));
    EXPECT_TRUE(store->Persistent());
    EXPECT_EQ(GameData::GetCoins(), 500);
    EXPECT_EQ(GameData::GetPlayerName(), "老玩家");
    EXPECT_EQ(GameData::GetSkinName(), "js4");
    int kept = 0;
    for (const auto& entry : fs::directory_iterator(dataDir)) {
        if (entry.path().filename().string().starts_with("prefs.db.corrupt-"))
            kept += engine::Files::ReadAll(entry.path()) == garbage;
    }
    EXPECT_EQ(kept, 1);
    // And the fresh database holds them from now on.
    store.reset();
    OpenStore();
    EXPECT_EQ(store->GetInt(GameData::keyCoinNunber), 500);
}

// Rebuilt after damage, the database keeps every value it can still read, so the feedback
// question once answered is not asked again; the save file still sets coins, name and skin.
TEST_F(BadPreferencesTest, DamagedDatabaseKeepsTheFeedbackAnswer) {
    WriteSaveFile(kPlayer);
    OpenStore();
    GameData::SetRateState(true);
    for (int i = 0; i < 200; ++i)
        store->SetString("filler" + std::to_string(i), std::string(900, 'v'));
    GameData::SetCoins(3);  // behind the save file, which wins for the balance
    store.reset();
    std::string bytes = engine::Files::ReadAll(dataDir / "prefs.db").value_or("");
    bytes.replace(bytes.size() / 2, 3 * 4096, 3 * 4096, '\x5a');
    ASSERT_TRUE(engine::Files::WriteAtomic(dataDir / "prefs.db", bytes));
    OpenStore();
    Welcome();
    EXPECT_TRUE(engine::Log::Contains("was damaged; kept it as"));
    EXPECT_EQ(GameData::HasRated(), 1);
    EXPECT_EQ(GameData::GetCoins(), 500);
    EXPECT_EQ(GameData::GetSkinName(), "js4");
}

// No data folder at all (a first start, or a deleted one): it is made, and a new player begins.
TEST_F(BadPreferencesTest, MissingFolderIsCreated) {
    fs::remove_all(dataDir);
    OpenStore();
    Welcome();
    EXPECT_TRUE(store->Persistent());
    EXPECT_TRUE(engine::Log::Contains("no profile in"));
    EXPECT_EQ(GameData::GetCoins(), 10);
    EXPECT_NE(SaveFile().find(R"("coinsNumber":10)"), std::string::npos);
    store.reset();
    OpenStore();
    EXPECT_EQ(store->GetInt(GameData::keyCoinNunber), 10);
}

}  // namespace
