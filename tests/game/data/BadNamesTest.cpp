/*
 * Starts matches with a names resource that is absent, empty or too large, and checks that the
 * bots are numbered and the log gives the cause. A case builds a Resources folder inside the data
 * folder, points the shared resource root at it, then goes through the welcome screen into a
 * match. The fixture saves the root it found and puts it back, as the setting outlives the test.
 */
#include "../GameFixture.h"

#include <fstream>
#include <optional>
#include <string>

#include "engine/platform/Resources.h"
#include "src/data/PlayerNameManager.h"

namespace {

namespace fs = std::filesystem;
using gametest::PlayFixture;

class BadNamesTest : public PlayFixture {
protected:
    void SetUp() override {
        PlayFixture::SetUp();
        root = engine::Resources::Root();
    }
    void TearDown() override {
        engine::Resources::SetRoot(root);
        PlayFixture::TearDown();
    }
    fs::path root;
};

// Through the welcome screen, as a player gets there: without names the computer Bodies are
// numbered, never nameless. (MissingNamesGiveNumberedBots is the match started on its own.)
TEST_F(BadNamesTest, MissingEmptyOrOversizedResourceGivesNumberedBotsAndSaysSo) {
    struct Case {
        const char* what;
        std::optional<std::string> content;  // none: no resource at all
        const char* logLine;
    };
    // Exactly the bound; the newline added in the last case makes it 65537 bytes against 65536.
    const std::string huge(PlayerNameManager::kMaxResourceBytes, 'x');
    const Case cases[] = {
        {"missing", std::nullopt, "resource not found: PlayerName"},
        {"empty", "", "no computer player names in the resource PlayerName"},
        {"one byte over the bound", huge + "\n",
         "PlayerName.txt is larger than 65536 bytes: not read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path resources = dataDir / "Resources";
        fs::remove_all(dataDir);
        fs::create_directories(resources);
        if (c.content) std::ofstream(resources / "PlayerName.txt") << *c.content;
        engine::Resources::SetRoot(resources);
        // The list is static, so names loaded earlier could otherwise hide the failed read.
        GameData::playNames.reset();
        engine::Log::Clear();

        Welcome();
        MapManager& map = Play(0, 2);
        Frames(1);
        EXPECT_TRUE(engine::Log::Contains(c.logLine));
        EXPECT_TRUE(engine::Log::Contains("named Bot1"));
        ASSERT_EQ(map.gameBodyList.size(), 3u);
        for (const Body* body : map.gameBodyList)
            EXPECT_FALSE(body->playerName.empty());
    }
}

}  // namespace
