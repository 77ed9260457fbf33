#include "../GameFixture.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "src/data/ProfileLoader.h"
#include "src/frontend/WelcomeUIManager.h"

namespace {

namespace fs = std::filesystem;
using gametest::PlayFixture;

// A player who has played a while: 500 coins, a name of their own, skin js4 selected, js6 bought.
const std::string kPlayer =
    R"({"skinLockState":{"js1":false,"js2":false,"js3":false,"js4":false,"js5":false,"js6":false,)"
    R"("js7":true,"js8":true,"js9":true,"js10":true},"playerName":"老玩家","selectSkinName":"js4",)"
    R"("level":3,"coinsNumber":500,"PresentXpCount":40})";

struct BadFile {
    const char* what;
    std::string text;
    const char* logLine;  // a fragment of the line that says what happened
    int coins;
    const char* name;
    const char* skin;
    bool copyKept;  // the bad text is kept next to the save file, byte for byte
};

class BadSaveFileTest : public PlayFixture {
protected:
    // The copies kept aside in the data folder.
    std::vector<fs::path> Kept() const {
        std::vector<fs::path> kept;
        for (const auto& entry : fs::directory_iterator(dataDir)) {
            if (entry.path().filename().string().starts_with("PlayData.txt.corrupt-"))
                kept.push_back(entry.path());
        }
        return kept;
    }
};

// Whatever the file holds, the welcome screen comes up, a line says what was wrong, and what the
// file cannot give comes from the preferences, which a broken file must not wipe.
TEST_F(BadSaveFileTest, EveryBadFileIsLoggedAndLosesNothing) {
    const BadFile cases[] = {
        {"empty", "", "is not readable", 500, "老玩家", "js4", true},
        // The earlier start's save kept the good file as the previous generation.
        {"null: taken as no file beside a previous save", "null", "but a previous save", 500,
         "老玩家", "js4", false},
        {"truncated", kPlayer.substr(0, kPlayer.size() / 2), "is not readable", 500, "老玩家",
         "js4", true},
        {"an array", "[1,2,3]", "is not readable", 500, "老玩家", "js4", true},
        {"a number", "42", "is not readable", 500, "老玩家", "js4", true},
        {"deeply nested", std::string(500000, '['), "is not readable", 500, "老玩家", "js4", true},
        {"huge: a 50 MB name", R"({"playerName":")" + std::string(50 << 20, 'x') + R"("})",
         "too large", 500, "老玩家", "js4", true},
        {"wrong member types",
         R"({"skinLockState":{"js6":"bought"},"playerName":7,"selectSkinName":true,"level":2.5,)"
         R"("coinsNumber":"500"})",
         "unusable values", 500, "老玩家", "js4", true},
        {"lock map not an object", R"({"skinLockState":[false],"coinsNumber":20})",
         "unusable values (skinLockState)", 20, "hello world", "js1", true},
        {"coins out of range", R"({"coinsNumber":99999999999,"playerName":"x"})",
         "unusable values (coinsNumber)", 500, "x", "js1", true},
        {"coins 2^64 - 1, not -1", R"({"coinsNumber":18446744073709551615})",
         "unusable values (coinsNumber)", 500, "hello world", "js1", true},
        // A count below zero is damage too: -500 coins would have the player pay to play.
        {"negative coins", R"({"coinsNumber":-500,"playerName":"x"})",
         "unusable values (coinsNumber)", 500, "x", "js1", true},
        {"negative level and experience", R"({"level":-3,"PresentXpCount":-40,"coinsNumber":20})",
         "unusable values (level, PresentXpCount)", 20, "hello world", "js1", true},
        {"unknown skin name", R"({"selectSkinName":"js42","coinsNumber":77})",
         "unknown selected skin 'js42'", 77, "hello world", "js4", true},
        // Nothing to lose: the skins it names keep their state, the others get a new profile's.
        {"missing skins", R"({"skinLockState":{"js7":false},"coinsNumber":5})",
         "no lock state for js1, js2", 5, "hello world", "js1", false},
    };
    for (const BadFile& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dataDir);
        prefs.Clear();
        WriteSaveFile(kPlayer);
        Welcome();
        engine::Log::Clear();

        WriteSaveFile(c.text);
        Welcome();
        ASSERT_TRUE(WelcomeUIManager::instance);
        EXPECT_TRUE(engine::Log::Contains(c.logLine));
        EXPECT_EQ(GameData::GetCoins(), c.coins);
        EXPECT_EQ(GameData::GetPlayerName(), c.name);
        EXPECT_EQ(GameData::GetSkinName(), c.skin);

        // The new save file is whole and says what the game now shows.
        const std::optional<PlayerData> saved = GameDataManager::GetPlayerData(SaveFile());
        ASSERT_TRUE(saved);
        EXPECT_EQ(saved->coinsNumber, c.coins);
        EXPECT_EQ(saved->skinLockState.size(), 10u);
        EXPECT_GE(saved->level, 0);
        EXPECT_GE(saved->PresentXpCount, 0);

        const std::vector<fs::path> kept = Kept();
        ASSERT_EQ(kept.size(), c.copyKept ? 1u : 0u);
        if (c.copyKept) {
            EXPECT_TRUE(engine::Files::ReadAll(kept[0]) == c.text);
        }
    }
    // The last file's own skin state survived; the skins it left out got a new profile's.
    EXPECT_FALSE(GameDataManager::playerData->IsLocked("js7"));
    EXPECT_TRUE(GameDataManager::playerData->IsLocked("js6"));
    EXPECT_FALSE(GameDataManager::playerData->IsLocked("js5"));
}

// A save file that is a link (to another profile, to a device that never ends) or a FIFO (whose
// open would wait for a writer) is no profile of this folder: nothing read through it counts, the
// entry itself is kept aside, and what the link points at is not touched. So for the previous
// generation.
TEST_F(BadSaveFileTest, LinkOrFifoInPlaceOfTheFileIsKeptAsideAndNotRead) {
    const fs::path other = dataDir.parent_path() / "other-profile.txt";
    const std::string theirs = R"({"playerName":"别人","coinsNumber":777,"level":9})";
    struct Case {
        const char* what;
        const char* entry;   // the file made a link or a FIFO; the other one holds `{`
        const char* target;  // null: a FIFO
        const char* logLine;
    };
    const std::string otherName = other.string();
    const Case cases[] = {
        {"a link to another profile", "PlayData.txt", otherName.c_str(), "is a symbolic link to"},
        {"a link to an endless device", "PlayData.txt", "/dev/zero", "is a symbolic link to"},
        {"a FIFO", "PlayData.txt", nullptr, "is not a regular file: kept as"},
        {"the previous save a link", "PlayData.txt.previous", otherName.c_str(),
         "is a symbolic link to"},
        {"the previous save a FIFO", "PlayData.txt.previous", nullptr, "is not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteSaveFile(kPlayer);
        Welcome();
        std::ofstream(other) << theirs;
        const bool previous = std::string(c.entry) != "PlayData.txt";
        if (previous) WriteSaveFile("{");
        const fs::path entry = dataDir / c.entry;
        fs::remove(entry);
        if (c.target) {
            fs::create_symlink(c.target, entry);
        } else {
            ASSERT_EQ(::mkfifo(entry.c_str(), 0644), 0);
        }
        engine::Log::Clear();
        Welcome();
        EXPECT_TRUE(engine::Log::Contains(c.logLine));
        EXPECT_EQ(GameData::GetCoins(), 500) << "the preferences' coins, not the link's";
        EXPECT_EQ(GameData::GetSkinName(), "js4");
        EXPECT_EQ(engine::Files::ReadAll(other), theirs);
        EXPECT_EQ(fs::symlink_status(dataDir / "PlayData.txt").type(), fs::file_type::regular);
        int keptAside = 0;
        for (const auto& e : fs::directory_iterator(dataDir)) {
            const std::string name = e.path().filename().string();
            if (!name.starts_with(std::string(c.entry) + ".corrupt-")) continue;
            ++keptAside;
            EXPECT_EQ(fs::symlink_status(e.path()).type(),
                      c.target ? fs::file_type::symlink : fs::file_type::fifo);
        }
        EXPECT_EQ(keptAside, 1);
        for (const auto& e : fs::directory_iterator(dataDir)) {
            if (e.path().filename().string().find(".corrupt-") != std::string::npos)
                fs::remove(e.path());
        }
    }
}

// Two bad files within one second each keep their own copy.
TEST_F(BadSaveFileTest, KeptCopiesNeverOverwriteEachOther) {
    for (const char* text : {"{", "[", R"({"coinsNumber":"x"})"}) {
        WriteSaveFile(text);
        Welcome();
    }
    std::vector<std::string> contents;
    for (const fs::path& p : Kept())
        contents.push_back(engine::Files::ReadAll(p).value_or("?"));
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"[", "{", R"({"coinsNumber":"x"})"}));
}

// A save file the game may not read is no missing file: replacing it would lose the profile.
// Root reads anything, so the game runs as "nobody" in a child process for this one.
TEST_F(BadSaveFileTest, UnreadableFileIsKeptAsideNotReplaced) {
    WriteSaveFile(kPlayer);
    Welcome();
    fs::permissions(dataDir, fs::perms::all);
    fs::permissions(dataDir / "PlayData.txt", fs::perms::none);
    EXPECT_EXIT(
        {
            if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) std::_Exit(2);
            engine::Log::Clear();
            Welcome();
            std::string problems;
            if (!engine::Log::Contains("cannot be read: kept as")) problems += "no log line; ";
            if (Kept().size() != 1) problems += "not kept aside; ";
            if (GameData::GetCoins() != 500) problems += "coins lost; ";
            if (GameData::GetSkinName() != "js4") problems += "skin lost; ";
            std::fputs(problems.c_str(), stderr);
            std::_Exit(problems.empty() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "^$");
    fs::permissions(dataDir / "PlayData.txt", fs::perms::owner_read | fs::perms::owner_write);
    const std::vector<fs::path> kept = Kept();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(engine::Files::ReadAll(kept[0]), kPlayer);
}

// The save before the damaged one is one generation back: bought skins and the level live only in
// the file, so they come back from it; coins, name and skin come from the preferences, which are
// written first on every change, and the selected skin was owned whatever the old file says.
TEST_F(BadSaveFileTest, DamagedFileRecoversFromThePreviousSave) {
    WriteSaveFile(kPlayer);
    Welcome();
    // Buying js7 as the shop does: unlocked, paid (one save), selected (another).
    GameDataManager::playerData->SetLocked("js7", false);
    GameData::AddCoins(-200);
    GameData::SetSkin("js7");
    const std::optional<std::string> previous =
        engine::Files::ReadAll(dataDir / "PlayData.txt.previous");
    ASSERT_TRUE(previous) << "no previous generation kept";
    EXPECT_NE(previous->find(R"("coinsNumber":300)"), std::string::npos) << *previous;

    WriteSaveFile(R"({"skinLockState":{"js1":fa)");
    engine::Log::Clear();
    Welcome();
    EXPECT_TRUE(engine::Log::Contains("recovered the profile from the previous save " +
                                      (dataDir / "PlayData.txt.previous").string()));
    const PlayerData& data = *GameDataManager::playerData;
    EXPECT_FALSE(data.IsLocked("js6")) << "bought before, kept by the previous save";
    EXPECT_FALSE(data.IsLocked("js7"));
    EXPECT_TRUE(data.IsLocked("js8"));
    EXPECT_EQ(data.level, 3);
    EXPECT_EQ(data.PresentXpCount, 40);
    EXPECT_EQ(GameData::GetCoins(), 300);
    EXPECT_EQ(GameData::GetSkinName(), "js7");
    EXPECT_EQ(GameData::GetPlayerName(), "老玩家");
    const std::optional<PlayerData> saved = GameDataManager::GetPlayerData(SaveFile());
    ASSERT_TRUE(saved);
    EXPECT_FALSE(saved->IsLocked("js6"));
    EXPECT_EQ(saved->level, 3);
    ASSERT_EQ(Kept().size(), 1u);
}

// Without a usable previous save the new profile still shows what the player had: the selected
// skin unlocked (only an owned skin can be selected) and level and experience from the
// preferences. A damaged previous save is kept aside too, not written over.
TEST_F(BadSaveFileTest, DamagedFileWithoutPreviousSaveKeepsSkinAndLevelFromThePreferences) {
    const struct {
        const char* what;
        const char* previous;  // nullptr: none
        const char* logLine;
    } cases[] = {
        {"no previous save", nullptr, "no previous save"},
        {"a damaged previous save", "[1,", "no usable previous save"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dataDir);
        prefs.Clear();
        prefs.SetInt(GameData::keyCoinNunber, 350);
        prefs.SetString(GameData::keyPlayerName, "老玩家");
        prefs.SetString(GameData::keyPlayerSkinName, "js7");
        prefs.SetInt(GameData::keyPlayerLevel, 4);
        prefs.SetInt(GameData::keyXPCount, 50);
        WriteSaveFile("{");
        if (c.previous) {
            ASSERT_TRUE(engine::Files::WriteAtomic(dataDir / "PlayData.txt.previous", c.previous));
        }
        engine::Log::Clear();
        Welcome();
        EXPECT_TRUE(engine::Log::Contains(c.logLine));
        EXPECT_TRUE(engine::Log::Contains("the selected skin js7 was owned: unlocked"));
        const std::optional<PlayerData> saved = GameDataManager::GetPlayerData(SaveFile());
        ASSERT_TRUE(saved);
        EXPECT_FALSE(saved->IsLocked("js7"));
        EXPECT_TRUE(saved->IsLocked("js8"));
        EXPECT_EQ(saved->selectSkinName, "js7");
        EXPECT_EQ(saved->level, 4);
        EXPECT_EQ(saved->PresentXpCount, 50);
        EXPECT_EQ(saved->coinsNumber, 350);
        EXPECT_EQ(GameData::GetLevel(), 4);
        EXPECT_EQ(Kept().size(), 1u);
        std::size_t keptPrevious = 0;
        for (const auto& entry : fs::directory_iterator(dataDir)) {
            if (!entry.path().filename().string().starts_with("PlayData.txt.previous.corrupt-"))
                continue;
            EXPECT_EQ(engine::Files::ReadAll(entry.path()), c.previous);
            ++keptPrevious;
        }
        EXPECT_EQ(keptPrevious, c.previous ? 1u : 0u);
    }
}

// Preferences written by a game that took a negative count from the file do not bring it back.
TEST_F(BadSaveFileTest, NegativeCountsInThePreferencesAreNotTakenEither) {
    prefs.SetInt(GameData::keyCoinNunber, -300);
    prefs.SetInt(GameData::keyPlayerLevel, -2);
    WriteSaveFile(R"({"coinsNumber":-500,"level":-2,"playerName":"x"})");
    Welcome();
    EXPECT_EQ(GameData::GetCoins(), 10) << "a new profile's";
    EXPECT_EQ(GameDataManager::playerData->level, 1);
    ASSERT_EQ(Kept().size(), 1u);
}

// A save file gone beside its previous generation is a lost profile, not a first start: the
// previous save brings back the bought skins and the level, the preferences the rest, and the
// next save keeps that profile as the previous generation, never a new one.
TEST_F(BadSaveFileTest, MissingFileRecoversFromThePreviousSave) {
    for (const bool prefsKept : {true, false}) {
        SCOPED_TRACE(prefsKept ? "preferences kept" : "preferences lost too");
        fs::remove_all(dataDir);
        prefs.Clear();
        WriteSaveFile(kPlayer);
        Welcome();
        GameData::AddCoins(-100);  // the save that keeps kPlayer as the previous generation
        fs::remove(dataDir / "PlayData.txt");
        if (!prefsKept) prefs.Clear();
        engine::Log::Clear();
        Welcome();
        EXPECT_TRUE(engine::Log::Contains("but a previous save"));
        EXPECT_TRUE(engine::Log::Contains("recovered the profile from the previous save"));
        const PlayerData& data = *GameDataManager::playerData;
        EXPECT_FALSE(data.IsLocked("js6"));
        EXPECT_EQ(data.level, 3);
        EXPECT_EQ(GameData::GetCoins(), prefsKept ? 400 : 500);
        EXPECT_EQ(GameData::GetPlayerName(), "老玩家");
        EXPECT_EQ(GameData::GetSkinName(), "js4");
        EXPECT_TRUE(Kept().empty()) << "nothing damaged to keep";

        GameData::AddCoins(1);
        const std::optional<PlayerData> previous = GameDataManager::GetPlayerData(
            engine::Files::ReadAll(dataDir / "PlayData.txt.previous").value_or(""));
        ASSERT_TRUE(previous);
        EXPECT_FALSE(previous->IsLocked("js6")) << "a new profile written over the previous save";
        EXPECT_EQ(previous->playerName, "老玩家");
    }
}

// The renames of a save that fail, as a start killed before its save would leave the folder.
int FailRenameToSaveFile(const char* from, const char* to) {
    if (fs::path(to).filename() == "PlayData.txt") {
        errno = EIO;
        return -1;
    }
    return engine::FileSyscalls::System().rename(from, to);
}

// A damaged save file stays where it is, with its copy kept, until the recovered profile is
// written over it: a start that dies before its save leaves a file the next start recovers
// from, never a missing one.
TEST_F(BadSaveFileTest, DamagedFileStaysInPlaceUntilTheRecoveredSaveReplacesIt) {
    const std::string damaged[] = {R"({"skinLockState":{"js1":fa)",
                                   std::string(ProfileLoader::kMaxProfileBytes + 1, ' ')};
    for (const std::string& text : damaged) {
        SCOPED_TRACE(text.size() > 100 ? "too large" : text);
        fs::remove_all(dataDir);
        prefs.Clear();
        WriteSaveFile(kPlayer);
        Welcome();
        GameData::AddCoins(-100);
        WriteSaveFile(text);

        engine::FileSyscalls failing = engine::FileSyscalls::System();
        failing.rename = FailRenameToSaveFile;
        engine::Files::SetSyscalls(&failing);
        Welcome();
        engine::Files::SetSyscalls(nullptr);
        EXPECT_TRUE(engine::Files::ReadAll(dataDir / "PlayData.txt") == text)
            << "moved away before the recovered profile could replace it";
        ASSERT_EQ(Kept().size(), 1u);
        EXPECT_TRUE(engine::Files::ReadAll(Kept()[0]) == text);

        Welcome();
        const std::optional<PlayerData> saved = GameDataManager::GetPlayerData(SaveFile());
        ASSERT_TRUE(saved);
        EXPECT_EQ(saved->coinsNumber, 400);
        EXPECT_FALSE(saved->IsLocked("js6"));
        EXPECT_EQ(saved->level, 3);
        EXPECT_EQ(saved->playerName, "老玩家");
    }
}

// A folder where the save file should be would block every save; it is moved aside whole.
TEST_F(BadSaveFileTest, FolderInPlaceOfTheFileIsMovedAside) {
    fs::create_directories(dataDir / "PlayData.txt" / "inside");
    Welcome();
    EXPECT_TRUE(engine::Log::Contains("cannot be read: kept as"));
    const std::vector<fs::path> kept = Kept();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_TRUE(fs::is_directory(kept[0] / "inside"));
    GameData::AddCoins(5);
    EXPECT_NE(SaveFile().find(R"("coinsNumber":15)"), std::string::npos);
}

// Counts the renames that put a written file in place.
int gRenames = 0;
int CountedRename(const char* from, const char* to) {
    ++gRenames;
    return ::rename(from, to);
}

// A start over a whole profile keeps the previous generation as before but writes the file it has
// just read over itself no more (the loader sets the name and the skin the file holds).
TEST_F(BadSaveFileTest, StartOverAWholeProfileRewritesNothing) {
    WriteSaveFile(kPlayer);
    Welcome();
    const fs::path previous = dataDir / "PlayData.txt.previous";
    EXPECT_EQ(engine::Files::ReadAll(previous), SaveFile());
    engine::FileSyscalls counting = engine::FileSyscalls::System();
    counting.rename = &CountedRename;
    engine::Files::SetSyscalls(&counting);
    gRenames = 0;
    Welcome();
    const int renamesAtStart = gRenames;
    // A change is saved as ever, the generation before it kept.
    GameData::AddCoins(5);
    const int renamesForAChange = gRenames - renamesAtStart;
    engine::Files::SetSyscalls(nullptr);
    EXPECT_EQ(renamesAtStart, 0);
    EXPECT_EQ(renamesForAChange, 1);
    EXPECT_EQ(GameData::GetCoins(), 505);
    EXPECT_NE(SaveFile().find(R"("coinsNumber":505)"), std::string::npos);
    EXPECT_EQ(engine::Files::ReadAll(previous), kPlayer);
}

}  // namespace
