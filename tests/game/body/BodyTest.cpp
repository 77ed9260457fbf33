/*
 * Runs a loaded play scene frame by frame and checks how a Body moves, captures and loses
 * followers, trades contact damage, heals, dies and arranges its followers. A test usually places
 * its creatures by hand, advances a counted number of frames and then reads the live fields.
 * Followers that only serve as a count are parked in far corners, so that no other circle reaches
 * them. Many waits stop just short of a time limit and then step just past it, which makes the
 * frame counts part of what is tested.
 */
#include "../GameFixture.h"

#include "engine/core/Ref.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Text.h"
#include "src/hud/UIManager.h"
#include "src/match/BodyAIManager.h"

namespace {

using gametest::PlayFixture;

// Seconds per frame. The frame counts below take 60 frames as one second, so another default step
// would shift every timed check.
constexpr float kFrame = engine::Time::kDefaultStep;

class BodyTest : public PlayFixture {
protected:
    // Followers that never move and stand far from everything, so counts stay fixed.
    void GiveFollowers(MapManager& map, Body& body, int n, glm::vec2 corner) {
        // Items stack upwards 0.6 apart: ten from (-45, -25) reach y = -19.6.
        for (int i = 0; i < n; ++i) {
            map.CreateRandomItem();
            // The new item is taken from the back of the list, so nothing may be added between
            // these two lines.
            Item& item = *map.itemList.back();
            item.SetHeadObject(true);
            Place(item, corner + glm::vec2(0.0f, 0.6f * static_cast<float>(i)));
            // Added directly, with no circle having to touch the item, so the count is right
            // before any frame runs.
            body.AddItem(&item);
        }
    }
    Item& FreeItemAt(MapManager& map, glm::vec2 at) {
        map.CreateRandomItem();
        Item& item = *map.itemList.back();
        Place(item, at);
        return item;
    }
};

TEST_F(BodyTest, JoystickTurnsAndMovesThePlayer) {
    Play(0, 0);
    Body& me = *MapManager::myBody();
    struct Case {
        float angle360, power;
        float rotation;
        glm::vec2 perSecond;
    };
    // The expected rotation is the stick angle less 90, wrapped into 0 to 360: 90 gives 0, 180
    // gives 90, and 0 gives -90, hence 270. The last case has no power, so it turns without
    // moving.
    for (Case c : {Case{90, 1, 0, {0, 5}}, Case{180, 1, 90, {-5, 0}}, Case{0, 0, 270, {0, 0}}}) {
        Place(me, {0, 0});
        JoystickMove::joystickData = JoystickData(0, 0, c.angle360, c.power);
        Frames(60);
        EXPECT_NEAR(me.transform().eulerZ(), c.rotation, 1e-3f);
        EXPECT_NEAR(me.transform().position().x, c.perSecond.x, 1e-3f);
        EXPECT_NEAR(me.transform().position().y, c.perSecond.y, 1e-3f);
    }
    Place(me, {49.99f, 0});
    // A step at 5 units per second is about 0.083, which would carry x to about 50.07; the exact
    // 50 shows the clamp at the edge. The z of 3 is there to show that moving puts the Body back
    // on the plane.
    me.transform().SetPosition({49.99f, 0, 3});
    JoystickMove::joystickData = JoystickData(0, 0, 0, 1);
    Frames(1);
    EXPECT_EQ(me.transform().position().x, 50.0f);
    EXPECT_NEAR(me.transform().position().y, 0.0f, 1e-6f);
    EXPECT_EQ(me.transform().position().z, 0.0f);
}

// Through the frozen countdown too, each name and health bar hang under their creature, not on it.
TEST_F(BodyTest, NamesAndBarsHangUnderTheirCreaturesFromTheFirstFrame) {
    // The scene is loaded directly, so that the two frames fall inside the countdown. Three
    // computer creatures and the player make the four expected below.
    GameData::itemCount = 0;
    GameData::aiCount = 3;
    engine::SceneManager::LoadSceneNow(scenes::kPlaySceneName);
    Frames(2);
    ASSERT_TRUE(MapManager::Frozen()) << "still counting down";
    ASSERT_EQ(MapManager::instance->gameBodyList.size(), 4u);
    for (const Body* b : MapManager::instance->gameBodyList) {
        const glm::vec3 p = b->transform().position();
        EXPECT_EQ(b->nameText->transform().position(), p + glm::vec3(0.0f, -1.5f, 0.0f))
            << b->playerName;
        EXPECT_EQ(b->healthBar->transform().position(), p + glm::vec3(-0.5f, -2.05f, 0.0f))
            << b->playerName;
    }
}

TEST_F(BodyTest, StartsHeadingUpAndTouchUpStops) {
    Play(0, 0);
    Body& me = *MapManager::myBody();
    EXPECT_EQ(JoystickMove::joystickData.angle360, 90.0f);
    EXPECT_EQ(JoystickMove::joystickData.power, 1.0f);
    // No frame runs before the checks, so both zeroes must come from the call itself.
    me.TouchUp();
    EXPECT_EQ(me.currentSpeed, 0.0f);
    EXPECT_EQ(me.joystickData.power, 0.0f);
}

TEST_F(BodyTest, FreeItemUnderTheCircleIsCapturedAndProtectedForOneSecond) {
    MapManager& map = Play(0, 0);
    Body& me = StillPlayer();
    // Set before the capture, because the item is expected to take on its captor's skin.
    me.SetSkin("js4");
    Place(me, {0, 0});
    Item& item = FreeItemAt(map, {0.5f, 0});
    Body& thief = StillRival(map, {1.2f, 0});
    Frames(1);
    ASSERT_EQ(me.ItemList.size(), 1u);
    EXPECT_EQ(me.ItemList.back(), &item);
    EXPECT_TRUE(item.hasFollowed());
    EXPECT_EQ(item.followedBody(), &me);
    EXPECT_TRUE(item.isProtectState());
    EXPECT_EQ(item.spriteRenderer->sprite, "Character/js4");
    EXPECT_FLOAT_EQ(me.damage, 1.0f);

    // The item flocks around the player, inside the rival's reach, but stays protected.
    Item* held = &item;
    // Pinned 0.7 from the rival, the item is always in reach, so only the protection can delay the
    // take-over.
    held->SetHeadObject(true);
    Place(*held, {0.5f, 0});
    // With the capture frame this makes 56 frames, short of the one second; the next ten bring it
    // to 66, past it.
    Frames(55);
    EXPECT_EQ(held->followedBody(), &me);
    Frames(10);
    EXPECT_EQ(held->followedBody(), &thief) << "taken once unprotected";
    EXPECT_TRUE(me.ItemList.empty());
    EXPECT_EQ(thief.ItemList.size(), 1u);
    // Damage follows the number of followers, so one item changing hands moves exactly one point
    // from the loser to the taker.
    EXPECT_FLOAT_EQ(me.damage, 0.0f);
    EXPECT_FLOAT_EQ(thief.damage, 1.0f);
    EXPECT_EQ(held->spriteRenderer->sprite, "Character/" + thief.skinName);
    ExpectInvariants();
}

// A take-over arms the protection again: a third Body waiting over the Item gets it only one
// second after the second Body took it, not at once.
TEST_F(BodyTest, TakeOverProtectsTheFollowerForAnotherSecond) {
    MapManager& map = Play(0, 0);
    Body& me = StillPlayer();
    Place(me, {0, 0});
    Item& item = FreeItemAt(map, {0.5f, 0});
    item.SetHeadObject(true);  // it stays where it is put
    Body& thief = StillRival(map, {1.2f, 0});
    Frames(1);
    ASSERT_EQ(item.followedBody(), &me);
    int frames = 1;
    // The limit of 90 frames makes a take-over that never comes end in the assertion below instead
    // of an endless loop.
    while (item.followedBody() != &thief && frames < 90) {
        Frames(1);
        ++frames;
    }
    ASSERT_EQ(item.followedBody(), &thief);
    EXPECT_TRUE(item.isProtectState());
    // Out of reach, the first owner cannot win the item back, which leaves the third Body as the
    // only other taker.
    Place(me, {-30, 0});
    Body& third = StillRival(map, {0.5f, -1.0f});
    // Counted from the take-over, 58 frames are still inside the second protection and 61 are past
    // it.
    Frames(58);
    EXPECT_EQ(item.followedBody(), &thief) << "still protected";
    Frames(3);
    EXPECT_EQ(item.followedBody(), &third) << "taken once the second protection ran out";
}

TEST_F(BodyTest, ContactDamageFollowsTheFollowerCounts) {
    MapManager& map = Play(0, 0);
    Body& a = StillPlayer();
    Place(a, {0, 0});
    Body& b = StillRival(map, {1.5f, 0});
    GiveFollowers(map, a, 10, {-45, -25});
    GiveFollowers(map, b, 5, {45, -25});
    // Each side loses the other's follower count per second: from 80, b drops by 10 to 70 and a by
    // 5 to 75.
    Frames(60);
    EXPECT_NEAR(b.bodyCurrentHealth, 70.0f, 1e-3f);
    EXPECT_NEAR(a.bodyCurrentHealth, 75.0f, 1e-3f);
    EXPECT_FALSE(a.isIdleState);
    EXPECT_EQ(a.persistIldeTime, 0.0f);
    EXPECT_NEAR(a.healthPart, 75.0f / 80.0f, 1e-5f);
    EXPECT_NEAR(a.denfendCircle->transform().localScale().x, 1.0f + 0.02f * 10, 1e-5f);
    // The healing rate falls by 0.01 per follower, so ten followers turn 8 into 7.9.
    EXPECT_NEAR(a.refreshRate, 8.0f - 0.1f, 1e-5f);
}

TEST_F(BodyTest, HealingWaitsFiveQuietSecondsThenRuns) {
    MapManager& map = Play(0, 0);
    Body& me = StillPlayer();
    GiveFollowers(map, me, 4, {-45, -25});
    me.ChangeHealth(-30.0f);
    // One frame short of the five seconds, so nothing may have healed yet.
    Frames(299);
    EXPECT_FLOAT_EQ(me.bodyCurrentHealth, 50.0f);
    // Healing starts on frame 300, so frames 300 to 360 give 61 healing steps: 7.96 a second for
    // 61/60 s adds about 8.09.
    Frames(61);
    const float rate = 8.0f - 0.01f * 4;
    EXPECT_NEAR(me.bodyCurrentHealth, 50.0f + rate * 61 * kFrame, 1e-3f);
    EXPECT_EQ(me.denfendCircle->color, glm::vec4(0, 1, 0, 1));

    // A touch stops it and restarts the wait.
    Body& rival = StillRival(map, glm::vec2(me.transform().position()) + glm::vec2(1.5f, 0));
    Frames(1);
    // Read after the contact frame, so the comparison covers only the quiet time. The 120 frames
    // that follow are two seconds, well short of a new five-second wait.
    const float touched = me.bodyCurrentHealth;
    Place(rival, {40, 20});
    Frames(120);
    EXPECT_FLOAT_EQ(me.bodyCurrentHealth, touched);
}

// Health changes add up: 80 - 56 leaves 24, a part of 0.3, and a further 14 leaves 10, a part of
// 0.125. The circle's alpha drops from 0.8 to 0.5 between them.
TEST_F(BodyTest, LowHealthShowsAYellowFadingCircle) {
    Play(0, 0);
    Body& me = StillPlayer();
    me.ChangeHealth(-56.0f);  // 24 of 80
    Frames(1);
    EXPECT_NEAR(me.denfendCircle->color.x, 1.0f, 1e-6f);
    EXPECT_NEAR(me.denfendCircle->color.y, 0.92f, 1e-6f);
    EXPECT_NEAR(me.denfendCircle->color.w, 0.8f, 1e-5f);
    me.ChangeHealth(-14.0f);  // 10
    Frames(1);
    EXPECT_NEAR(me.denfendCircle->color.w, 0.5f, 1e-6f);
}

TEST_F(BodyTest, ComputerBodyDiesOnceEvenWhenTwoBodiesHitIt) {
    MapManager& map = Play(0, 0);
    Body& me = StillPlayer();
    Place(me, {0, 0});
    Body& victim = StillRival(map, {1.5f, 0});
    Body& other = StillRival(map, {3.0f, 0});
    GiveFollowers(map, me, 2, {-45, -25});
    GiveFollowers(map, other, 2, {45, -25});
    GiveFollowers(map, victim, 3, {45, 20});
    Frames(1);  // named when it starts
    victim.SetName("Rex");
    // A copy, because the victim's own list cannot be read once the victim is destroyed.
    std::vector<Item*> freed = victim.ItemList;
    victim.ChangeHealth(-79.99f);
    // The Ref turns empty when its object is destroyed, so it can be tested afterwards where the
    // plain reference `victim` must not be touched.
    engine::Ref<Body> gone(&victim);
    const std::size_t items = map.itemList.size();
    Frames(1);
    EXPECT_FALSE(gone) << "destroyed at the end of the frame";
    ASSERT_EQ(map.deathBodyInfo.size(), 1u);
    const BodyInfo& record = map.deathBodyInfo[0];
    EXPECT_EQ(record.playerName, "Rex");
    EXPECT_EQ(record.score, "0");
    EXPECT_TRUE(record.isDeath);
    EXPECT_EQ(record.rankIndex, 0);
    EXPECT_EQ(map.gameBodyList.size(), 2u);
    // The followers are set free rather than destroyed with their owner, so the item count stays
    // the same.
    EXPECT_EQ(map.itemList.size(), items);
    EXPECT_EQ(UIManager::instance->hintText->text, "Rex被击杀了");
    EXPECT_TRUE(engine::Log::Contains("Rexis died!"));
    for (Item* item : freed) {
        EXPECT_FALSE(item->hasFollowed());
        EXPECT_FALSE(item->followedBody()) << "its link reads as none";
    }
    ExpectInvariants();
}

// A Body whose death was handled earlier in the frame still touches the searcher until it is
// removed: the searcher stays in contact (red, no healing delay counted) without a second death.
TEST_F(BodyTest, ADyingBodyStillCountsAsContactButDiesOnce) {
    MapManager& map = Play(0, 0);
    Body& me = StillPlayer();
    Place(me, {0, 0});
    Body& victim = StillRival(map, {1.5f, 0});
    GiveFollowers(map, me, 2, {-45, -25});
    Frames(1);
    me.ChangeHealth(-10.0f);
    // Given a value other than zero so that the reset by contact can be seen.
    me.persistIldeTime = 3.0f;
    victim.ChangeHealth(-80.0f);  // dies now; its object goes at the end of the next frame
    ASSERT_TRUE(victim.isDead());
    engine::Ref<Body> gone(&victim);
    Frames(1);
    EXPECT_FALSE(me.isIdleState);
    EXPECT_EQ(me.persistIldeTime, 0.0f);
    EXPECT_EQ(me.denfendCircle->color, glm::vec4(1, 0, 0, me.healthPart));
    // The dying Body has no followers and so deals no damage, and contact holds back healing: 80 -
    // 10 stays exactly 70.
    EXPECT_EQ(me.bodyCurrentHealth, 70.0f);
    EXPECT_FALSE(gone);
    EXPECT_EQ(map.deathBodyInfo.size(), 1u);
    const std::vector<std::string> lines = engine::Log::Lines();
    // Matching only the end of the line counts the death of any Body, whatever its name.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.ends_with("is died!"); }),
              1);
    ExpectInvariants();
}

TEST_F(BodyTest, PlayerDeathFreezesTheMatch) {
    MapManager& map = Play(0, 0);
    Body& me = StillPlayer();
    Place(me, {0, 0});
    Body& killer = StillRival(map, {1.5f, 0});
    GiveFollowers(map, killer, 3, {45, 20});
    // Leaves 0.01 health. The killer's three followers deal 3/60 = 0.05 in one frame, so the next
    // contact is fatal.
    me.ChangeHealth(-79.99f);
    Frames(1);
    EXPECT_TRUE(map.course.playerDied());
    EXPECT_TRUE(MapManager::Frozen());
    // The results panel ranks everyone: the killer first, the player second.
    ASSERT_EQ(map.deathBodyInfo.size(), 2u);
    // Records stand in the order they were made, not by rank: the dead player is first in the list
    // yet ranked second.
    EXPECT_TRUE(map.deathBodyInfo[0].isMyBody);
    EXPECT_EQ(map.deathBodyInfo[0].rankIndex, 2);
    EXPECT_EQ(MapManager::myBody(), &me) << "still there, no longer listed";
    EXPECT_EQ(map.gameBodyList.size(), 1u);
    EXPECT_TRUE(engine::Log::Contains("my body is over"));
    const float health = killer.bodyCurrentHealth;
    // Full stick power is given on purpose, so that the unchanged position shows the freeze and
    // not a lack of input.
    JoystickMove::joystickData = JoystickData(0, 0, 90, 1);
    const glm::vec3 where = me.transform().position();
    Frames(30);
    EXPECT_EQ(me.transform().position(), where);
    EXPECT_EQ(killer.bodyCurrentHealth, health);
}

TEST_F(BodyTest, RingAndLineFormations) {
    MapManager& map = Play(0, 0);
    Body& me = StillPlayer();
    Place(me, {0, 0});
    Frames(1);  // facing up
    GiveFollowers(map, me, 4, {-45, -25});
    me.ChangeGroupStyle(GroupStyle::circle);
    EXPECT_EQ(me.skillState, SkillState::changeGroupStyle);
    // Radius 3 with 360/4 = 90 degrees between followers, starting on the right and running
    // anticlockwise.
    const glm::vec2 ring[] = {{3, 0}, {0, 3}, {-3, 0}, {0, -3}};
    for (int i = 0; i < 4; ++i) {
        const glm::vec3 p = me.ItemList[static_cast<std::size_t>(i)]->transform().position();
        EXPECT_NEAR(p.x, ring[i].x, 1e-5f);
        EXPECT_NEAR(p.y, ring[i].y, 1e-5f);
        // Followers in the ring stay in ItemList although hasFollowed() reads false, so that flag
        // alone does not tell whether an item is owned.
        EXPECT_FALSE(me.ItemList[static_cast<std::size_t>(i)]->hasFollowed());
    }
    me.ChangeGroupStyle(GroupStyle::snakeLine);  // a skill is running: refused
    EXPECT_EQ(me.groupStyle, GroupStyle::circle);

    // Cleared by hand instead of waiting for the skill to run out; otherwise the line would be
    // refused just as above.
    me.skillState = SkillState::none;
    me.ResetGroupStyle();
    me.RemoveItem(me.ItemList.back());  // three followers for the line
    me.ChangeGroupStyle(GroupStyle::snakeLine);
    for (int i = 0; i < 3; ++i) {
        const glm::vec3 p = me.ItemList[static_cast<std::size_t>(i)]->transform().position();
        EXPECT_NEAR(p.x, 0.0f, 1e-5f);
        // The line trails behind the upward heading, 0.5 apart: y = -0.5, -1 and -1.5. Only its
        // first item still reads as followed.
        EXPECT_NEAR(p.y, -0.5f * static_cast<float>(i + 1), 1e-5f);
    }
    EXPECT_TRUE(me.ItemList[0]->hasFollowed());
    EXPECT_FALSE(me.ItemList[1]->hasFollowed());
}

}  // namespace
