#include "../GameFixture.h"

#include "src/match/MatchState.h"

namespace {

using gametest::PlayFixture;

// The report's texts, and the first end keeping its reason against a later one.
TEST(MatchStateTest, FirstEndWinsAndNamesTheReport) {
    struct Case {
        MatchEnd first;
        MatchEnd later;
        const char* text;
    };
    for (const Case& c : {Case{MatchEnd::clock, MatchEnd::death, "clock"},
                          Case{MatchEnd::death, MatchEnd::clock, "death"}}) {
        MatchState course;
        EXPECT_FALSE(course.over());
        EXPECT_EQ(MatchEndText(course.why()), "");
        course.Begin(3.5);
        EXPECT_TRUE(course.End(c.first));
        EXPECT_FALSE(course.End(c.later));
        EXPECT_TRUE(course.over());
        EXPECT_EQ(MatchEndText(course.why()), c.text);
        EXPECT_EQ(course.startTime(), 3.5);
    }
}

class MatchCourseTest : public PlayFixture {};

// The course belongs to the scene: a restarted match is not over before it has begun, so a run
// that waits for the end does not stop on the new match's first frame.
TEST_F(MatchCourseTest, ARestartedMatchStartsAFreshCourse) {
    MapManager& first = Play(0, 0);
    EXPECT_TRUE(first.course.started());
    EXPECT_NEAR(first.course.startTime(), 217.0 / 60.0, 1e-6);  // the countdown's end
    MapManager::myBody()->ChangeHealth(-1e6f);
    ASSERT_TRUE(first.course.over());
    EXPECT_EQ(first.course.why(), MatchEnd::death);

    engine::SceneManager::LoadSceneNow(scenes::kPlaySceneName);
    Frames(1);
    const MatchState& fresh = MapManager::instance->course;
    EXPECT_FALSE(fresh.over());
    EXPECT_FALSE(fresh.started());
    for (int i = 0; i < 600 && MapManager::Frozen(); ++i)
        Frames(1);
    EXPECT_TRUE(fresh.started());
    EXPECT_FALSE(fresh.over());
}

}  // namespace
