#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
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

// A preference file as the game leaves it: the answers and settings it reads (ints of every
// width, texts, one long enough for overflow pages), filler rows so that the table spans many leaf
// pages behind interior ones, and rows set and deleted again, whose pages were freed.
struct PrefsFixture {
    std::map<std::string, MemoryPrefsStore::Value> values;
    std::string bytes;
};

const PrefsFixture& Fixture() {
    static const PrefsFixture fixture = [] {
        PrefsFixture out;
        out.values = {{"hasrataed", 1},
                      {"keyPlayerLevel", 4},
                      {"swarmSoundMuted", 0},
                      {"swarmSoundVolume", 35},
                      {"keyPlayerExp", 70000},
                      {"keyCoinNunber", -2147483647 - 1},
                      {"keyPlayerName", std::string("老玩家")},
                      {"digits", std::string("42")},
                      {"empty", std::string()},
                      {"long", std::string(10000, 'L')}};
        for (int i = 0; i < 200; ++i)
            out.values["filler" + std::to_string(i)] =
                std::string(900, static_cast<char>('a' + i % 26)) + std::to_string(i);
        TempFolder temp;
        const fs::path file = temp / "prefs.db";
        {
            auto store = SqlitePrefsStore::Open(file);
            store->SetInt("keyPlayerLevel", 3);  // an old value that must not come back
            for (int i = 0; i < 100; ++i)
                store->SetString("gone" + std::to_string(i), std::string(900, 'g'));
            for (const auto& [key, value] : out.values) {
                if (const int* number = std::get_if<int>(&value)) {
                    store->SetInt(key, *number);
                } else {
                    store->SetString(key, std::get<std::string>(value));
                }
            }
            for (int i = 0; i < 100; ++i)
                store->DeleteKey("gone" + std::to_string(i));
        }
        out.bytes = ReadFile(file);
        return out;
    }();
    return fixture;
}

// Every value of `store` is one of the fixture's, with its type; returns how many there are.
std::size_t ExpectOnlyFixtureValues(SqlitePrefsStore& store) {
    std::size_t found = 0;
    for (int i = 0; i < 100; ++i)
        EXPECT_FALSE(store.HasKey("gone" + std::to_string(i))) << "a deleted key came back";
    for (const auto& [key, value] : Fixture().values) {
        if (!store.HasKey(key)) continue;
        ++found;
        if (const int* number = std::get_if<int>(&value)) {
            EXPECT_EQ(store.GetInt(key, 7777), *number) << key;
        } else {
            EXPECT_EQ(store.GetString(key, "?"), std::get<std::string>(value)) << key;
        }
    }
    return found;
}

struct Damage {
    const char* name;
    std::size_t offset;
    std::size_t length;  // bytes overwritten from offset; npos: the file cut at offset
    char fill;
};

// Damage that SQLite stops at (the header, the schema on page 1, a cut-off end) leaves the rows
// on the leaf pages intact, and every one of them must come back: a damaged header lost them all.
// Nothing else may come back: no deleted key, no old value, no row read from garbage.
TEST(SqlitePrefsStoreTest, DamageKeepsEveryIntactRow) {
    const std::size_t page = 4096;
    const Damage cases[] = {
        {"garbage over the whole header", 0, 100, '\x5a'},
        {"the header zeroed (page size unknown)", 0, 100, '\0'},
        {"8 bytes at 28 (database size, freelist)", 28, 8, '\xff'},
        {"the page size at 16", 16, 2, '\x7f'},
        {"versions and reserved space at 18", 18, 3, '\x33'},
        {"schema cookie and format at 40", 40, 8, '\xee'},
        {"auto-vacuum root at 52", 52, 4, '\x01'},
        {"page 1's b-tree header at 100", 100, 12, '\xa5'},
        {"the schema's row at the end of page 1", page - 600, 600, '\x5a'},
        {"all of page 1", 0, page, '\0'},
        {"cut at a page boundary", 0, std::string::npos, 0},
        {"cut inside a page", 0, std::string::npos, 0},
    };
    const std::string& original = Fixture().bytes;
    ASSERT_GT(original.size(), 40 * page) << "the fixture spans many pages";
    for (const Damage& damage : cases) {
        SCOPED_TRACE(damage.name);
        std::string bytes = original;
        const bool cut = damage.length == std::string::npos;
        if (cut) {
            const std::size_t at = (original.size() / page / 2) * page;
            bytes.resize(std::string_view(damage.name).ends_with("boundary") ? at : at + 1000);
        } else {
            bytes.replace(damage.offset, damage.length, damage.length, damage.fill);
        }
        TempFolder temp;
        const fs::path file = temp.Write("prefs.db", bytes);
        Log::Clear();
        auto store = SqlitePrefsStore::Open(file);
        ASSERT_TRUE(store->Persistent());
        EXPECT_TRUE(Log::Contains("was damaged"));
        const std::size_t found = ExpectOnlyFixtureValues(*store);
        if (!cut) {
            EXPECT_EQ(found, Fixture().values.size()) << "only page 1 was hit";
            continue;
        }
        // A text row is intact when its record's bytes are still where they were.
        for (const auto& [key, value] : Fixture().values) {
            const std::string* text = std::get_if<std::string>(&value);
            if (text == nullptr || text->size() < 100 || text->size() > 1000) continue;
            const std::size_t at = original.find(key + *text);
            ASSERT_NE(at, std::string::npos) << key;
            EXPECT_EQ(store->HasKey(key), at + key.size() + text->size() <= bytes.size()) << key;
        }
        EXPECT_GT(found, 50u);
        EXPECT_LT(found, Fixture().values.size()) << "the cut hit no row";
    }
}

// Commits still in the -wal when the game was killed are read as well when SQLite cannot open
// the main file: the -wal's newest committed page replaces the one in the file.
TEST(SqlitePrefsStoreTest, DamagedHeaderKeepsTheRowsStillInTheWal) {
    TempFolder temp;
    const fs::path live = temp / "live" / "prefs.db";
    auto writer = SqlitePrefsStore::Open(live);
    writer->SetInt("hasrataed", 1);
    writer->SetInt("keyPlayerLevel", 3);
    writer->SetInt("keyPlayerLevel", 4);
    writer->SetString("keyPlayerName", "老玩家");
    // A copy taken while the writer is open is what a kill leaves: the rows in the -wal only.
    const std::string wal = ReadFile(live.string() + "-wal");
    ASSERT_GT(wal.size(), 4096u);
    std::string main = ReadFile(live);
    main.replace(0, 100, 100, '\x5a');
    const fs::path file = temp.Write("prefs.db", main);
    temp.Write("prefs.db-wal", wal);
    Log::Clear();
    auto store = SqlitePrefsStore::Open(file);
    EXPECT_TRUE(Log::Contains("was damaged"));
    EXPECT_EQ(store->GetInt("hasrataed"), 1);
    EXPECT_EQ(store->GetInt("keyPlayerLevel"), 4);
    EXPECT_EQ(store->GetString("keyPlayerName"), "老玩家");
}

// A reader beside a live writer leaves a damaged file as it is, but shows what it holds.
TEST(SqlitePrefsStoreTest, ReadOnlyOpenShowsTheValuesOfADamagedFile) {
    std::string bytes = Fixture().bytes;
    bytes.replace(0, 100, 100, '\x5a');
    TempFolder temp;
    const fs::path file = temp.Write("prefs.db", bytes);
    auto store = SqlitePrefsStore::OpenReadOnly(file);
    EXPECT_FALSE(store->Persistent());
    EXPECT_EQ(ExpectOnlyFixtureValues(*store), Fixture().values.size());
    EXPECT_EQ(ReadFile(file), bytes);
    EXPECT_EQ(std::distance(fs::directory_iterator(temp.path()), fs::directory_iterator()), 1);
}

// A side file SQLite did not make (a link, wherever it points, or a folder) is set aside alone:
// the database beside it is whole and keeps every value, and a link's target is not touched.
TEST(SqlitePrefsStoreTest, BadSideFileIsSetAsideAloneAndTheDatabaseKept) {
    TempFolder temp;
    const fs::path outside = temp.Write("outside", "someone else's file");
    for (const char* suffix : {"-wal", "-journal", "-shm"}) {
        for (const char* kind : {"link", "dangling link", "folder"}) {
            SCOPED_TRACE(std::string(suffix) + " as a " + kind);
            const fs::path folder = temp / (std::string(suffix) + kind);
            const fs::path file = folder / "prefs.db";
            fs::create_directories(folder);
            { std::ofstream(file, std::ios::binary) << Fixture().bytes; }
            const fs::path side = file.string() + suffix;
            if (std::string_view(kind) == "folder") {
                fs::create_directories(side);
            } else {
                fs::create_symlink(kind[0] == 'd' ? temp / "nowhere" : outside, side);
            }
            Log::Clear();
            {
                auto store = SqlitePrefsStore::Open(file);
                ASSERT_TRUE(store->Persistent());
                EXPECT_EQ(ExpectOnlyFixtureValues(*store), Fixture().values.size());
                store->SetInt("keyCoinNunber", 10);
            }
            EXPECT_TRUE(Log::Contains("kept the database")) << Log::Lines().back();
            EXPECT_FALSE(Log::Contains("was damaged"));
            EXPECT_EQ(ReadFile(outside), "someone else's file");
            EXPECT_FALSE(fs::exists(fs::symlink_status(temp / "nowhere")));
            EXPECT_EQ(SqlitePrefsStore::Open(file)->GetInt("keyCoinNunber"), 10);
            int kept = 0;
            for (const auto& entry : fs::directory_iterator(folder)) {
                const std::string name = entry.path().filename().string();
                kept += name.starts_with("prefs.db" + std::string(suffix) + ".corrupt-");
                EXPECT_FALSE(name.starts_with("prefs.db.corrupt-")) << "the database went aside";
            }
            EXPECT_EQ(kept, 1);
        }
    }
}

// A prefs.db that is a symbolic link is no store of ours: the link is kept aside like a damaged
// file and a fresh store started, and the file it points to is never touched.
TEST(SqlitePrefsStoreTest, SymbolicLinkIsKeptAsideAndNotFollowed) {
    TempFolder temp;
    const fs::path outside = temp / "outside.db";
    {
        auto elsewhere = SqlitePrefsStore::Open(outside);
        elsewhere->SetInt("keyCoinNunber", 99999);
    }
    const std::string before = ReadFile(outside);
    const fs::path dangling = temp / "nowhere.db";
    for (const char* suffix : {""}) {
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
