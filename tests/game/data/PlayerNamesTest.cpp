/*
 * Checks how the names text is split into entries, that the shipped list has no blank ones, and
 * that a match started without the welcome screen still names its bots, from the list or by
 * number.
 */
#include "../GameFixture.h"

#include <fstream>
#include <sstream>

#include "engine/platform/Resources.h"
#include "src/data/PlayerNameManager.h"

namespace {

using gametest::PlayFixture;

// A separator at the end yields a last empty entry, and an empty text yields one empty entry
// rather than none. A carriage return stays in its name.
TEST(PlayerNameManagerTest, SplitsAtLineFeedsOnly) {
    struct Case {
        std::string text;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {"a\nb", {"a", "b"}}, {"a\r\nb", {"a\r", "b"}},
        {"a\n", {"a", ""}},   {"a\n\nb", {"a", "", "b"}},
        {"", {""}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PlayerNameManager::GetLevelStrings(c.text, "\n"), c.names);
}

TEST(PlayerNameManagerTest, ShippedNamesHaveNoEmptyEntry) {
    std::string text = PlayerNameManager::ReadTextFromResource("PlayerName");
    std::vector<std::string> names = PlayerNameManager::GetLevelStrings(text, "");
    EXPECT_GE(names.size(), 40u);
    for (const std::string& n : names) {
        EXPECT_FALSE(n.empty());
        EXPECT_EQ(n.find('\r'), std::string::npos);
    }
}

class PlayerNamesInMatchTest : public PlayFixture {};

TEST_F(PlayerNamesInMatchTest, MatchWithoutWelcomeLoadsTheNames) {
    MapManager& map = Play(0, 3);
    ASSERT_TRUE(GameData::playNames);
    Frames(1);
    // Starts at 1 because entry 0 is no computer player: the first numbered bot below is also at
    // index 1.
    for (std::size_t i = 1; i < map.gameBodyList.size(); ++i) {
        const std::string& name = map.gameBodyList[i]->playerName;
        EXPECT_NE(std::find(GameData::playNames->begin(), GameData::playNames->end(), name),
                  GameData::playNames->end());
    }
    EXPECT_EQ(MapManager::myBody()->playerName, "hello world");
}

TEST_F(PlayerNamesInMatchTest, MissingNamesGiveNumberedBots) {
    const auto root = engine::Resources::Root();
    engine::Resources::SetRoot("/nonexistent-swarm-resources");
    MapManager& map = Play(0, 2);
    Frames(1);
    // The root is shared by later tests and this fixture has no TearDown to restore it.
    engine::Resources::SetRoot(root);
    EXPECT_FALSE(GameData::playNames);
    EXPECT_EQ(map.gameBodyList[1]->playerName, "Bot1");
    EXPECT_EQ(map.gameBodyList[2]->playerName, "Bot2");
    EXPECT_TRUE(engine::Log::Contains("named Bot1"));
}

}  // namespace
