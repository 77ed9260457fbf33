/*
 * Plays a crowded match for 1200 frames, 20 seconds, under three seeds and stops at the first
 * frame that breaks a rule.
 */
#include "../GameFixture.h"

#include "engine/core/Prefab.h"

namespace {

using gametest::PlayFixture;

class MatchInvariantsTest : public PlayFixture,
                            public ::testing::WithParamInterface<std::uint64_t> {};

// Whole crowded matches with the autopilot player; the rules hold after every frame.
TEST_P(MatchInvariantsTest, HoldEveryFrame) {
    // Replaces the registered scenes before Play loads one, so the match gets the autopilot.
    engine::SceneManager::ClearRegistry();
    scenes::RegisterPlayScene(scenes::PlaySceneOptions{true});
    MapManager& map = Play(200, 20, GetParam());
    (void)map;
    for (int frame = 0; frame < 1200; ++frame) {
        Frames(1);
        const auto broken = MatchInvariants::Check(*MapManager::instance);
        ASSERT_TRUE(broken.empty()) << "frame " << frame << ": " << broken.front();
    }
    // Guards against an idle run: the player must have gathered followers.
    EXPECT_GT(MapManager::myBody()->ItemList.size(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Seeds, MatchInvariantsTest, ::testing::Values(1u, 2u, 3u));

}  // namespace
