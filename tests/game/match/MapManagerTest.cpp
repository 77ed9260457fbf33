/*
 * Checks the arena a match is played in: its limits, who and what is placed in it, the player's
 * skin, the camera and the restart key. Each test calls Play with a number of items and rivals,
 * then reads the result from MapManager's static members and lists. Only the restart test runs
 * frames through an engine of its own, because the key press has to come from a script.
 */
#include "../GameFixture.h"

#include "engine/core/Ref.h"
#include "engine/platform/InputScript.h"
#include "engine/render/Camera.h"

namespace {

using gametest::PlayFixture;

class MapManagerTest : public PlayFixture {};

TEST_F(MapManagerTest, ExampleArenaBoundsAndEdges) {
    Play(0, 0);
    EXPECT_EQ(MapManager::minX, -50);
    EXPECT_EQ(MapManager::maxX, 50);
    EXPECT_EQ(MapManager::minY, -30);
    EXPECT_EQ(MapManager::maxY, 30);
    EXPECT_EQ(MapManager::mapWidth, 100);
    EXPECT_EQ(MapManager::mapHeight, 60);
    struct Case {
        glm::vec3 p;
        bool over;
    };
    // The limits themselves count as inside: x = 50 is not over, 50.001 is. The corner with z = 5
    // shows that depth plays no part.
    for (Case c : {Case{{50, 0, 0}, false}, Case{{50.001f, 0, 0}, true}, Case{{-50, -30, 5}, false},
                   Case{{0, 30.001f, 0}, true}, Case{{0, -30.001f, 0}, true}}) {
        EXPECT_EQ(MapManager::isOverBound(c.p), c.over) << c.p.x << "," << c.p.y;
    }
}

TEST_F(MapManagerTest, SetUpCreatesThePlayerFirstThenItemsAndBodies) {
    MapManager& map = Play(200, 20);
    // Twenty rivals and the player, who holds index 0; the loop over rivals below therefore starts
    // at 1.
    ASSERT_EQ(map.gameBodyList.size(), 21u);
    EXPECT_EQ(map.gameBodyList[0], MapManager::myBody());
    EXPECT_TRUE(map.gameBodyList[0]->isMyBody);
    EXPECT_EQ(map.itemList.size(), 200u);
    for (const Item* item : map.itemList) {
        EXPECT_EQ(item->transform().localScale(), glm::vec3(0.4f));
        EXPECT_FALSE(MapManager::isOverBound(item->transform().position()));
    }
    for (std::size_t i = 1; i < map.gameBodyList.size(); ++i)
        EXPECT_TRUE(map.gameBodyList[i]->isAI);
    EXPECT_EQ(MapManager::myBody()->skinName, "js1");  // the stored skin, default js1
    ExpectInvariants();
}

TEST_F(MapManagerTest, EmptyCrowdAndRandomSkin) {
    GameData::isRandomSkin = true;
    MapManager& map = Play(0, 0, 5);
    EXPECT_EQ(map.gameBodyList.size(), 1u);
    const std::string skin = MapManager::myBody()->skinName;
    // Drops the two letters "js" and reads the number, so "js10" gives 10; std::stoi throws if no
    // digit follows them.
    const int n = std::stoi(skin.substr(2));
    EXPECT_TRUE(skin.starts_with("js") && n >= 1 && n <= 10) << skin;
}

TEST_F(MapManagerTest, CameraKeepsItsOffsetFromThePlayer) {
    MapManager& map = Play(0, 0);
    (void)map;
    engine::Camera* camera = engine::Camera::main();
    ASSERT_NE(camera, nullptr);
    const glm::vec3 start = MapManager::myBody()->transform().position();
    EXPECT_EQ(camera->transform().position(), glm::vec3(start.x, start.y, -10.0f));
    // Thirty frames of 1/60 s are half a second, hence the 2.5 units expected below.
    Frames(30);  // heading up at 5 units per second
    const glm::vec3 now = MapManager::myBody()->transform().position();
    EXPECT_NEAR(now.y - start.y, 2.5f, 0.01f);
    // Compared exactly: a camera one frame behind would be about 0.08 units off.
    EXPECT_EQ(camera->transform().position(), now + glm::vec3(0, 0, -10));
}

TEST_F(MapManagerTest, RestartKeyReloadsTheMatch) {
    // Ten steps of 1/60 s reach about 0.17 s, so the press at 0.1 s leaves a few frames for the
    // reload.
    engine::InputScriptResult script = engine::ParseInputScript("0.1 key down R\n");
    headless::HeadlessPlatform keys(*script.script);
    engine::Engine keyEngine(keys);
    Play(10, 2);
    // A Ref turns false once its object is destroyed, where a plain pointer would dangle.
    engine::Ref<MapManager> first(MapManager::instance);
    for (int i = 0; i < 10; ++i)
        keyEngine.Frame(engine::Time::kDefaultStep);
    EXPECT_FALSE(first) << "the old arena went with its scene";
    ASSERT_NE(MapManager::instance, nullptr);
    EXPECT_EQ(MapManager::instance->gameBodyList.size(), 3u);
}

}  // namespace
