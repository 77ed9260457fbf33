#include <gtest/gtest.h>

#include <algorithm>
#include <regex>

#include "TempFolder.h"
#include "engine/core/Log.h"
#include "engine/platform/MemoryPrefsStore.h"
#include "engine/platform/PrefsStore.h"
#include "engine/platform/SqlitePrefsStore.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using testing::ReadFile;
using testing::TempFolder;

std::size_t CountLines(std::string_view fragment) {
    const auto& lines = Log::Lines();
    return static_cast<std::size_t>(std::count_if(lines.begin(), lines.end(), [&](const auto& l) {
        return l.find(fragment) != std::string::npos;
    }));
}

TEST(PrefsStoreTest, CurrentFallsBackToMemoryAndHonoursInstalledStore) {
    PrefsStore::Current().SetInt("fallback", 3);
    EXPECT_EQ(PrefsStore::Current().GetInt("fallback"), 3);

    MemoryPrefsStore installed;
    PrefsStore::SetCurrent(&installed);
    EXPECT_FALSE(PrefsStore::Current().HasKey("fallback"));
    PrefsStore::Current().SetString("name", "Ada");
    EXPECT_EQ(installed.GetString("name"), "Ada");

    PrefsStore::SetCurrent(nullptr);
    EXPECT_EQ(PrefsStore::Current().GetInt("fallback"), 3);
    PrefsStore::Current().DeleteKey("fallback");
}

TEST(PrefsStoreTest, KeysAreTyped) {
    MemoryPrefsStore store;
    store.SetInt("score", 12);
    store.SetString("name", "Ada");
    EXPECT_EQ(store.GetString("score", "none"), "none");
    EXPECT_EQ(store.GetInt("name", -1), -1);
    EXPECT_EQ(store.GetInt("missing", 7), 7);
    store.SetString("score", "twelve");  // a key may change type by being set again
    EXPECT_EQ(store.GetString("score"), "twelve");
    EXPECT_EQ(store.GetInt("score", -1), -1);
    store.DeleteKey("score");
    EXPECT_FALSE(store.HasKey("score"));
}

TEST(SqlitePrefsStoreTest, ValuesSurviveCloseAndReopen) {
    TempFolder temp;
    const fs::path file = temp / "prefs.db";
    {
        auto store = SqlitePrefsStore::Open(file);
        ASSERT_TRUE(store->Persistent());
        store->SetInt("best", 10);
        store->SetInt("best", -2147483647 - 1);
        store->SetString("name", "O'Brien\"; DROP TABLE prefs; --");
        store->SetString("digits", "42");  // must stay a string, not become an int
        store->SetString("empty", "");
        store->SetInt("gone", 1);
        store->DeleteKey("gone");
    }
    auto store = SqlitePrefsStore::Open(file);
    ASSERT_TRUE(store->Persistent());
    EXPECT_EQ(store->GetInt("best"), -2147483647 - 1);
    EXPECT_EQ(store->GetString("name"), "O'Brien\"; DROP TABLE prefs; --");
    EXPECT_EQ(store->GetString("digits"), "42");
    EXPECT_EQ(store->GetInt("digits", -1), -1);
    EXPECT_EQ(store->GetString("best", "x"), "x");
    EXPECT_TRUE(store->HasKey("empty"));
    EXPECT_EQ(store->GetString("empty", "x"), "");
    EXPECT_FALSE(store->HasKey("gone"));
    EXPECT_EQ(store->GetInt("missing", 5), 5);
}

// A real prefs file whose middle pages are overwritten, so only the integrity check can tell.
std::string SmashedDatabase(const TempFolder& temp) {
    const fs::path file = temp / "source.db";
    {
        auto store = SqlitePrefsStore::Open(file);
        for (int i = 0; i < 200; ++i)
            store->SetString("key" + std::to_string(i), std::string(900, 'v'));
    }
    std::string bytes = ReadFile(file);
    fs::remove(file);
    bytes.replace(bytes.size() / 2, 3 * 4096, 3 * 4096, '\x5a');
    return bytes;
}

TEST(SqlitePrefsStoreTest, DamagedFileIsMovedAsideAndAFreshOneStarted) {
    TempFolder temp;
    const std::string damaged[] = {std::string(4096, '\x5a'),
                                   std::string("SQLite format 3\0", 16) + std::string(8000, '\x5a'),
                                   SmashedDatabase(temp)};
    const std::regex asideName(R"(prefs\.db\.corrupt-\d{8}-\d{6}(-\d+)?)");
    for (std::size_t i = 0; i < std::size(damaged); ++i) {
        SCOPED_TRACE(i);
        const fs::path folder = temp / std::to_string(i);
        const fs::path file = folder / "prefs.db";
        temp.Write(std::to_string(i) + "/prefs.db", damaged[i]);
        temp.Write(std::to_string(i) + "/prefs.db-wal", "stale");
        Log::Clear();
        {
            auto store = SqlitePrefsStore::Open(file);
            ASSERT_TRUE(store->Persistent());
            // Only the smashed database still has pages to read values from.
            EXPECT_EQ(store->HasKey("key1"), i == 2);
            store->SetInt("best", 9);
        }
        EXPECT_TRUE(Log::Contains("was damaged"));
        EXPECT_EQ(SqlitePrefsStore::Open(file)->GetInt("best"), 9);

        fs::path aside;
        for (const auto& entry : fs::directory_iterator(folder)) {
            if (std::regex_match(entry.path().filename().string(), asideName)) {
                aside = entry.path();
            }
        }
        ASSERT_FALSE(aside.empty());
        EXPECT_EQ(ReadFile(aside), damaged[i]);
        EXPECT_EQ(ReadFile(aside.string() + "-wal"), "stale");
    }
}

// A damaged database keeps what can still be read: the fresh one starts with every value on the
// pages before and after the damage, each with its type, so an answer once given (the feedback
// question's) is not asked for again.
TEST(SqlitePrefsStoreTest, DamagedFileCarriesOverEveryValueStillReadable) {
    TempFolder temp;
    const fs::path file = temp / "prefs.db";
    {
        auto store = SqlitePrefsStore::Open(file);
        store->SetInt("hasrataed", 1);
        store->SetString("keyPlayerName", "老玩家");
        store->SetString("digits", "42");
        for (int i = 0; i < 200; ++i)
            store->SetString("filler" + std::to_string(i), std::string(900, 'v'));
        store->SetInt("keyPlayerLevel", 4);
    }
    std::string bytes = ReadFile(file);
    bytes.replace(bytes.size() / 2, 3 * 4096, 3 * 4096, '\x5a');
    fs::remove(file);
    temp.Write("prefs.db", bytes);
    Log::Clear();
    {
        auto store = SqlitePrefsStore::Open(file);
        ASSERT_TRUE(store->Persistent());
        EXPECT_TRUE(Log::Contains("was damaged"));
        EXPECT_EQ(store->GetInt("hasrataed"), 1);
        EXPECT_EQ(store->GetString("keyPlayerName"), "老玩家");
        EXPECT_EQ(store->GetString("digits"), "42");
        EXPECT_FALSE(store->HasKey("digits") && store->GetInt("digits", -1) != -1);
        EXPECT_EQ(store->GetInt("keyPlayerLevel"), 4) << "after the damaged pages";
        int fillers = 0;
        for (int i = 0; i < 200; ++i)
            fillers += store->HasKey("filler" + std::to_string(i));
        EXPECT_GT(fillers, 150);
        EXPECT_LT(fillers, 200) << "the damage hit no value: the test damages the wrong pages";
        EXPECT_TRUE(Log::Contains("prefs: carried " + std::to_string(fillers + 4) +
                                  " values over from the damaged " + file.string()));
    }
    // Written to the fresh file, not only kept in memory.
    auto reopened = SqlitePrefsStore::Open(file);
    EXPECT_EQ(reopened->GetInt("hasrataed"), 1);
    EXPECT_EQ(reopened->GetInt("keyPlayerLevel"), 4);
}

// A prefs.db (or its -wal) that is a symbolic link is no store of ours: the link is kept aside
// like a damaged file and a fresh store started, and the file it points to is never touched.
TEST(SqlitePrefsStoreTest, SymbolicLinkIsKeptAsideAndNotFollowed) {
    TempFolder temp;
    const fs::path outside = temp / "outside.db";
    {
        auto elsewhere = SqlitePrefsStore::Open(outside);
        elsewhere->SetInt("keyCoinNunber", 99999);
    }
    const std::string before = ReadFile(outside);
    const fs::path dangling = temp / "nowhere.db";
    for (const char* suffix : {"", "-wal"}) {
        for (const fs::path& target : {outside, dangling}) {
            SCOPED_TRACE(std::string(suffix) + " -> " + target.string());
            const fs::path folder = temp / ("data" + std::string(suffix) + target.stem().string());
            fs::create_directories(folder);
            const fs::path file = folder / "prefs.db";
            fs::create_symlink(target, file.string() + suffix);
            Log::Clear();
            {
                auto store = SqlitePrefsStore::Open(file);
                ASSERT_TRUE(store->Persistent());
                EXPECT_FALSE(store->HasKey("keyCoinNunber"));
                store->SetInt("keyCoinNunber", 10);
            }
            EXPECT_TRUE(Log::Contains("symbolic link")) << suffix;
            EXPECT_TRUE(Log::Contains("started a fresh one"));
            EXPECT_FALSE(fs::is_symlink(fs::symlink_status(file)));
            EXPECT_FALSE(fs::exists(fs::symlink_status(dangling))) << "created through the link";
            EXPECT_EQ(ReadFile(outside), before);
            EXPECT_EQ(SqlitePrefsStore::Open(file)->GetInt("keyCoinNunber"), 10);
            int links = 0;
            for (const auto& entry : fs::directory_iterator(folder))
                links += fs::is_symlink(entry.symlink_status());
            EXPECT_EQ(links, 1) << "the link is kept aside";
        }
    }
}

TEST(SqlitePrefsStoreTest, UnusableLocationKeepsValuesInMemory) {
    TempFolder temp;
    temp.Write("file.txt", "not a folder");
    fs::create_directories(temp / "folder.db");
    const fs::path cases[] = {temp / "file.txt" / "sub" / "prefs.db", temp / "folder.db"};
    for (const fs::path& file : cases) {
        SCOPED_TRACE(file.string());
        Log::Clear();
        auto store = SqlitePrefsStore::Open(file);
        EXPECT_FALSE(store->Persistent());
        EXPECT_TRUE(Log::Contains("kept in memory only"));
        store->SetInt("best", 4);
        store->SetString("name", "Ada");
        EXPECT_EQ(store->GetInt("best"), 4);
        EXPECT_EQ(store->GetString("name"), "Ada");
        EXPECT_EQ(CountLines("could not save"), 1u);  // reported once, not per write
    }
}

TEST(SqlitePrefsStoreTest, ReadOnlyFolderStillShowsSavedValues) {
    TempFolder temp;
    const fs::path folder = temp / "locked";
    const fs::path file = folder / "prefs.db";
    SqlitePrefsStore::Open(file)->SetInt("best", 3);
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
    if (!TempFolder::PermissionsEnforced(folder)) GTEST_SKIP() << "permissions not enforced";

    auto store = SqlitePrefsStore::Open(file);
    EXPECT_FALSE(store->Persistent());
    EXPECT_EQ(store->GetInt("best"), 3);
    store->SetInt("best", 4);
    EXPECT_EQ(store->GetInt("best"), 4);
}

}  // namespace
}  // namespace engine
