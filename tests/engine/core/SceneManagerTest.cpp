/*
 * Checks when a scene switch takes effect and which requests are refused. LoadScene only records a
 * request that is carried out at the end of the frame, so the tests run a frame before looking at
 * the active scene, while LoadSceneNow switches at once.
 */
#include <gtest/gtest.h>

#include "../TestEngine.h"
#include "engine/core/GameObject.h"

using namespace engine;

namespace {

// Lives outside any scene, so a switch must leave it alone; the test sets it back to zero itself.
int gClassWide = 0;

class Loader : public Component {
public:
    void Update() override {
        ++gClassWide;
        SceneManager::LoadScene("B");
    }
};

class Marker : public Component {
public:
    // Static because it is read after the marker and its scene are gone.
    static inline int destroyed = 0;
    void OnDestroy() override { ++destroyed; }
};

class SceneManagerTest : public ::testing::Test, public enginetest::EngineFixture {};

TEST_F(SceneManagerTest, LoadIsDeferredToTheEndOfTheFrameAndKeepsClassWideState) {
    gClassWide = 0;
    Marker::destroyed = 0;
    SceneManager::Register("A", [](Scene& s) {
        s.CreateObject("loader").AddComponent<Loader>();
        s.CreateObject("marker").AddComponent<Marker>();
    });
    SceneManager::Register("B", [](Scene& s) { s.CreateObject("b"); });
    ASSERT_TRUE(SceneManager::LoadSceneNow("A"));
    Frames(1);
    // Both updates of the frame ran in A; the switch came after.
    EXPECT_EQ(gClassWide, 1);
    EXPECT_EQ(Marker::destroyed, 1);
    ASSERT_NE(SceneManager::GetActiveScene(), nullptr);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "B");
    // Indices follow registration order from zero: A is 0, B is 1.
    EXPECT_EQ(SceneManager::GetActiveScene()->buildIndex(), 1);
    EXPECT_NE(SceneManager::GetActiveScene()->Find("b"), nullptr);
}

TEST_F(SceneManagerTest, LoadByIndexAndUnknownScenes) {
    SceneManager::Register("Welcome", [](Scene&) {});
    SceneManager::Register("Play", [](Scene&) {});
    EXPECT_TRUE(SceneManager::LoadScene(1));
    Frames(1);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Play");
    EXPECT_FALSE(SceneManager::LoadScene("Nowhere"));
    // Two scenes are registered, so index 2 is the first one past the end.
    EXPECT_FALSE(SceneManager::LoadScene(2));
    Frames(1);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Play");
    EXPECT_TRUE(Log::Contains("unknown scene: Nowhere"));
}

}  // namespace
