/*
 * Takes the player's profile through its whole path: the JSON save file is loaded by opening the
 * welcome screen, which fills the preferences store and the screen's widgets, and later changes go
 * back out through GameData and WelcomeUIManager. The tests compare those places with each other,
 * because a balance or name can be right in one and stale in another. A save file has to be
 * written before Welcome(), since that call is what reads it. The cases cover a first start,
 * partial and damaged files, a folder that cannot be written, and the limits of coins and names.
 */
#include "../GameFixture.h"

#include <climits>
#include <fstream>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "src/frontend/WelcomeUIManager.h"

namespace {

using gametest::PlayFixture;

// Compared with the save file byte for byte, so member order and the absence of spaces count as
// much as the values. In the lock map true means locked: js1 to js5 start open, js6 to js10 have
// to be bought.
constexpr const char* kNewProfile =
    R"({"skinLockState":{"js1":false,"js2":false,"js3":false,"js4":false,"js5":false,"js6":true,"js7":true,)"
    R"("js8":true,"js9":true,"js10":true},"playerName":"hello world","selectSkinName":"js1","level":1,)"
    R"("coinsNumber":10,"PresentXpCount":0})";

class ProfileTest : public PlayFixture {};

// Welcome() is not called here, so the getters answer with their own defaults. That is why the
// balance reads 10000 and not the 10 coins of a new profile.
TEST_F(ProfileTest, FreshStoreDefaults) {
    EXPECT_EQ(GameData::GetPlayerName(), "hello world");
    EXPECT_EQ(GameData::GetSkinName(), "js1");
    EXPECT_EQ(GameData::GetCoins(), 10000);
    EXPECT_EQ(GameData::GetLevel(), 1);
    EXPECT_EQ(GameData::GetPresentXp(), 0);
    EXPECT_EQ(GameData::HasRated(), 0);
    EXPECT_TRUE(GameData::IsCoinsEnough(10000));
    EXPECT_FALSE(GameData::IsCoinsEnough(10001));
    GameData::InitSkinData();
    // A repeated call must leave the ten prices as they are, neither failing on existing keys nor
    // adding entries.
    GameData::InitSkinData();
    ASSERT_EQ(GameData::skinCostList.size(), 10u);
    EXPECT_EQ(GameData::skinCostList["js3"], 0);
    EXPECT_EQ(GameData::skinCostList["js6"], 300);
    EXPECT_EQ(GameData::skinCostList["js10"], 1200);
}

TEST_F(ProfileTest, FirstStartWritesTheNewProfileAndFillsTheStore) {
    Welcome();
    EXPECT_EQ(SaveFile(), kNewProfile);
    // The 10 from the profile replaces the 10000 that the getter gives while the store has no
    // balance.
    EXPECT_EQ(GameData::GetCoins(), 10);
    EXPECT_EQ(GameData::GetPlayerName(), "hello world");
    EXPECT_EQ(GameData::GetSkinName(), "js1");
    WelcomeUIManager& w = *WelcomeUIManager::instance;
    EXPECT_EQ(w.nameInput->text(), "hello world");
    EXPECT_EQ(w.coinsText->text, "10");
    EXPECT_EQ(w.xpText->text, "Lv.1");
    EXPECT_EQ(w.headButton->gameObject().GetComponent<engine::Image>()->sprite, "Character/js1");
    EXPECT_FALSE(w.skinPanel->activeSelf());
    EXPECT_TRUE(engine::Log::Contains("init playname  "));
}

TEST_F(ProfileTest, SavedValuesLoadAndUnknownMembersVanish) {
    WriteSaveFile(
        R"({"playerName":"小明","selectSkinName":"js3","coinsNumber":250,"extra":[1,2]})");
    Welcome();
    EXPECT_EQ(GameData::GetPlayerName(), "小明");
    EXPECT_EQ(GameData::GetSkinName(), "js3");
    EXPECT_EQ(GameData::GetCoins(), 250);
    // Loading also writes the record back, so the file now holds just the members the record
    // knows, with defaults for those it lacked.
    const std::string saved = SaveFile();
    EXPECT_EQ(saved.find("extra"), std::string::npos);
    EXPECT_NE(saved.find(R"("playerName":"小明")"), std::string::npos) << "non-ASCII written as is";
    EXPECT_NE(saved.find(R"("js6":true)"), std::string::npos)
        << "a missing lock map gets a new profile's";
}

TEST_F(ProfileTest, DamagedFilesNeverCrashAndKeepTheirContent) {
    struct Case {
        const char* text;
        int coins;
        const char* skin;
        // Whether a file with the corrupt prefix must appear beside the new save.
        bool keptAside;
    };
    // Damage is handled member by member where the JSON is a readable object: the js42 row falls
    // back to skin js1 yet keeps its 77 coins. 99999999999 does not fit an int, whose maximum is
    // 2147483647, so that balance becomes the default 10.
    const Case cases[] = {
        {"", 10, "js1", true},                    // empty
        {"null", 10, "js1", false},               // taken as missing
        {R"({"coinsNumber":)", 10, "js1", true},  // torn
        {"[1,2,3]", 10, "js1", true},             // not an object
        {R"({"coinsNumber":"many","level":2.5,"playerName":7})", 10, "js1", true},  // wrong types
        {R"({"coinsNumber":99999999999})", 10, "js1", true},                        // out of range
        {R"({"selectSkinName":"js42","coinsNumber":77})", 77, "js1", true},         // unknown skin
        {R"({"skinLockState":{"js7":false},"coinsNumber":5})", 5, "js1", false},    // missing skins
    };
    for (const Case& c : cases) {
        // Clears what the previous row left; otherwise its set-aside file would be found again and
        // make a false keptAside row fail.
        std::filesystem::remove_all(dataDir);
        WriteSaveFile(c.text);
        Welcome();
        EXPECT_EQ(GameData::GetCoins(), c.coins) << c.text;
        EXPECT_EQ(GameData::GetSkinName(), c.skin) << c.text;
        bool aside = false;
        for (const auto& entry : std::filesystem::directory_iterator(dataDir)) {
            aside |= entry.path().filename().string().starts_with("PlayData.txt.corrupt-");
        }
        EXPECT_EQ(aside, c.keptAside) << c.text;
        ASSERT_TRUE(GameDataManager::playerData);
        EXPECT_EQ(GameDataManager::playerData->skinLockState.size(), 10u);
    }
    // A missing skin got its new-profile state, the one given kept its own.
    EXPECT_FALSE(GameDataManager::playerData->IsLocked("js7"));
    // These checks read the record left by the last row of the table, so the row with the partial
    // lock map has to stay last.
    EXPECT_TRUE(GameDataManager::playerData->IsLocked("js8"));
    EXPECT_FALSE(GameDataManager::playerData->IsLocked("js2"));
}

TEST_F(ProfileTest, UnwritableFolderKeepsTheProfileInMemory) {
    const std::filesystem::path blocker = dataDir / "file";
    std::filesystem::create_directories(dataDir);
    { std::ofstream(blocker) << "x"; }
    // The parent of this path is a regular file, so the folder cannot be created whatever the
    // permissions are, and saving fails even for a privileged user.
    engine::Files::SetDataPath(blocker / "sub");
    // The counter is static and may already hold failures from earlier tests, so the difference is
    // what is checked.
    const int failedBefore = GameDataManager::failedSaves;
    Welcome();
    GameData::AddCoins(5);
    EXPECT_EQ(GameData::GetCoins(), 15);
    EXPECT_EQ(GameDataManager::playerData->coinsNumber, 15);
    EXPECT_TRUE(engine::Log::Contains("it stays in memory"));
    EXPECT_GE(GameDataManager::failedSaves, failedBefore + 2)
        << "the new profile's save, the coins'";
}

TEST_F(ProfileTest, CoinChangesAreWrittenThrough) {
    Welcome();
    GameData::AddCoins(90);
    EXPECT_NE(SaveFile().find(R"("coinsNumber":100)"), std::string::npos);
    EXPECT_EQ(WelcomeUIManager::instance->coinsText->text, "100");
    GameData::SetCoins(500);  // the store only
    EXPECT_NE(SaveFile().find(R"("coinsNumber":100)"), std::string::npos);
    // The sum starts from the store's 500, not from the 100 still in the file, and the result,
    // 501, then reaches the file.
    GameData::AddCoins(1);
    EXPECT_NE(SaveFile().find(R"("coinsNumber":501)"), std::string::npos);
}

// The balance sums wide and saturates at both ends of int, in the store, the record and the file;
// a wrapped sum would turn a rich player poor or a debt into riches.
TEST_F(ProfileTest, CoinSumSaturatesAtBothEndsOfTheIntRange) {
    struct Case {
        int balance;
        int amount;
        int expected;
    };
    // Covers sums past a limit, sums landing exactly on it, and the two extremes together:
    // 2147483647 + -2147483648 is -1, which must come out exact and not clamped.
    const Case cases[] = {
        {INT_MAX - 5, 10, INT_MAX},  {INT_MAX, INT_MAX, INT_MAX}, {INT_MAX - 5, 5, INT_MAX},
        {INT_MIN + 5, -10, INT_MIN}, {INT_MIN, INT_MIN, INT_MIN}, {INT_MIN + 5, -5, INT_MIN},
        {INT_MAX, INT_MIN, -1},      {INT_MIN, INT_MAX, -1},      {0, INT_MIN, INT_MIN},
    };
    Welcome();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.balance) + " + " + std::to_string(c.amount));
        GameData::SetCoins(c.balance);
        GameData::AddCoins(c.amount);
        EXPECT_EQ(GameData::GetCoins(), c.expected);
        EXPECT_EQ(GameDataManager::playerData->coinsNumber, c.expected);
        // The trailing comma ends the number; without it an expected -1 would also match a saved
        // -10.
        EXPECT_NE(SaveFile().find("\"coinsNumber\":" + std::to_string(c.expected) + ","),
                  std::string::npos);
    }
}

TEST_F(ProfileTest, NameEditIsSaved) {
    Welcome();
    WelcomeUIManager& w = *WelcomeUIManager::instance;
    w.nameInput->SetText("玩家一");
    w.SetName();
    EXPECT_EQ(GameData::GetPlayerName(), "玩家一");
    EXPECT_NE(SaveFile().find("玩家一"), std::string::npos);
    // An empty name is accepted as typed and does not fall back to the default name.
    w.nameInput->SetText("");
    w.SetName();
    EXPECT_EQ(GameData::GetPlayerName(), "");
}

// Any name a person types or pastes is kept whole; only a name beyond thousands of characters is
// cut, at a character boundary, so the save file stays far below the loader's size guard.
TEST_F(ProfileTest, LongNamesAreKeptWholeUpToTheirBound) {
    // Repeats a whole UTF-8 character, so n counts characters and not bytes: one 名 takes three
    // bytes, one 😀 four.
    auto repeat = [](const std::string& unit, std::size_t n) {
        std::string text;
        for (std::size_t i = 0; i < n; ++i)
            text += unit;
        return text;
    };
    const std::size_t bound = PlayerData::kMaxNameCharacters;
    const struct {
        const char* what;
        std::string typed;
        std::string kept;
    } cases[] = {
        {"200 characters", repeat("a", 200), repeat("a", 200)},
        {"the bound in Chinese", repeat("名", bound), repeat("名", bound)},
        {"past the bound", repeat("名", bound + 50), repeat("名", bound)},
        {"four-byte characters past the bound", repeat("😀", bound + 1), repeat("😀", bound)},
    };
    // Compared whole but reported by size: a failure must not print kilobytes of name.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(dataDir);
        Welcome();
        WelcomeUIManager::instance->nameInput->SetText(c.typed);
        WelcomeUIManager::instance->SetName();
        EXPECT_TRUE(GameData::GetPlayerName() == c.kept) << GameData::GetPlayerName().size();
        // With the 4096 characters named in the log line below, the widest name takes 4096 * 4 =
        // 16384 bytes, well under the 65536 allowed here.
        EXPECT_LT(SaveFile().size(), std::size_t{64} << 10);
        Welcome();  // read back through the loader
        EXPECT_TRUE(GameData::GetPlayerName() == c.kept) << GameData::GetPlayerName().size();
        EXPECT_TRUE(WelcomeUIManager::instance->nameInput->text() == c.kept);
    }
    // Stored by any other way, bytes that are no text are bounded too, and a character at the
    // byte bound is left out whole rather than cut in two.
    GameData::SetPlaterName(std::string(PlayerData::kMaxNameBytes * 2, '\x80'));
    // The byte 0x80 can only continue a UTF-8 character, never start one, so this string has no
    // complete character to count and the byte bound has to limit it.
    EXPECT_EQ(GameData::GetPlayerName().size(), PlayerData::kMaxNameBytes);
    // The filler leaves room for one byte and 名 needs three, so the result ends before it, one
    // byte short of the bound.
    GameData::SetPlaterName(std::string(PlayerData::kMaxNameBytes - 1, '\x80') + "名名");
    EXPECT_EQ(GameData::GetPlayerName().size(), PlayerData::kMaxNameBytes - 1);
    EXPECT_TRUE(engine::Log::Contains("the player name is cut to its first 4096 characters"));
}

TEST_F(ProfileTest, ModeButtonsStartTheMatch) {
    Welcome();
    WelcomeUIManager::instance->battleButton->onClick.Invoke();
    // The scene change waits for the end of the frame, so "Play" becomes active only after this
    // step.
    Frames(1);
    EXPECT_EQ(GameData::gameMode, GameMode::battle);
    EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), "Play");
}

}  // namespace
