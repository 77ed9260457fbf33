/*
 * Starts each skill on the player and counts frames through its effect and the longer time during
 * which it blocks other skills. The two end separately, so the tests check the effect's value and
 * skillState apart. The last test checks that a frozen match stops the skill clock.
 */
#include "../GameFixture.h"

#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "src/hud/UIManager.h"
#include "src/match/SplitCircle.h"

namespace {

using gametest::PlayFixture;

class SkillTest : public PlayFixture {};

TEST_F(SkillTest, SpeedUpDoublesForFiveSecondsAndBlocksForTwelve) {
    Play(0, 0);
    Body& me = *MapManager::myBody();
    me.SpeedBody();
    EXPECT_EQ(me.currentSpeedScale, 2.0f);
    EXPECT_TRUE(engine::Log::Contains("to speed up"));
    const engine::Image& image = *UIManager::instance->speedImage;
    Frames(1);
    EXPECT_TRUE(image.gameObject().activeSelf());
    EXPECT_EQ(image.fillAmount(), 1.0f);
    // 300 frames since the start, exactly five seconds, with the speed still doubled; two more end
    // it.
    Frames(299);
    EXPECT_EQ(me.currentSpeedScale, 2.0f) << "five seconds plus about one frame";
    Frames(2);
    EXPECT_EQ(me.currentSpeedScale, 1.0f);
    me.ScaleCircle();  // blocked while recharging
    EXPECT_EQ(me.skillState, SkillState::speedUp);
    // Brings the total to 722 frames, just past the 720 of twelve seconds.
    Frames(12 * 60 - 300);
    EXPECT_EQ(me.skillState, SkillState::none);
    EXPECT_FALSE(image.gameObject().activeSelf());
}

TEST_F(SkillTest, GrowReturnsToTheSavedScale) {
    Play(0, 0);
    Body& me = StillPlayer();
    // A start other than 1 tells a return to the saved scale from a reset to 1. Growing multiplies
    // by 1.3: 1.2 becomes 1.56.
    me.denfendCircle->transform().SetLocalScale({1.2f, 1.2f, 0});
    me.ScaleCircle();
    EXPECT_NEAR(me.denfendCircle->transform().localScale().x, 1.56f, 1e-5f);
    Frames(3 * 60 + 2);
    EXPECT_NEAR(me.denfendCircle->transform().localScale().x, 1.2f, 1e-5f);
    EXPECT_EQ(me.skillState, SkillState::toBigger) << "still blocking until 8 s";
}

TEST_F(SkillTest, ThrownCircleFliesOutComesBackAndFreesTheSkills) {
    Play(0, 0);
    Body& me = StillPlayer();
    Frames(1);
    const glm::vec3 start = me.transform().position();
    me.ThrowCircle();
    SplitCircle& circle = *me.splitCircle;
    // Detached from the Body, so the circle's flight does not depend on its owner's transform.
    EXPECT_EQ(circle.transform().parent(), nullptr);
    Frames(60);
    // Three units in one second; the tolerance allows for one frame of flight, 3/60 = 0.05.
    EXPECT_NEAR(circle.transform().position().y - start.y, 3.0f, 0.06f);
    Frames(60 * 8);
    EXPECT_EQ(me.skillState, SkillState::none);
    EXPECT_EQ(circle.transform().parent(), &me.transform());
    EXPECT_FALSE(circle.gameObject().activeSelf());
}

TEST_F(SkillTest, TimersStandStillWhileFrozen) {
    Play(0, 0);
    Body& me = *MapManager::myBody();
    me.SpeedBody();
    Frames(10);
    const float counted = me.countTime;
    MapManager::instance->course.SetFrozen(true);
    Frames(60);
    EXPECT_EQ(me.countTime, counted);
}

}  // namespace
