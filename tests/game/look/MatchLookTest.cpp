#include <gtest/gtest.h>

#include "../GameFixture.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/core/Screen.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Drawing.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "src/look/BodyLook.h"
#include "src/look/ItemLook.h"
#include "src/look/MatchEffects.h"

namespace gametest {

namespace {

// The creature fills 84 of its art's 128 pixels across (its round body, without ears and whiskers).
constexpr float kCreatureShare = 84.0f / 128.0f;

class MatchLook : public PlayFixture {
protected:
    static glm::vec4 Ring(const Item& item) { return item.spriteRenderer->backdropColor; }
    static std::size_t Alive(const engine::ParticleSystem* p) { return p ? p->aliveCount() : 0; }
    static MatchEffects& Effects() { return *MatchEffects::instance; }
};

}  // namespace

TEST_F(MatchLook, CreaturesReadAt1280x720WhileCollidersKeepTheRulesSizes) {
    MapManager& map = Play(1, 0);
    const int height = engine::Screen::height;
    engine::Screen::height = 720;
    const float ppu = engine::Camera::main()->pixelsPerUnit();
    engine::Screen::height = height;

    Body& me = *MapManager::myBody();
    const float bodyPx = me.bodySprite->size.x * me.transform().lossyScale().x * ppu;
    EXPECT_GE(bodyPx * kCreatureShare, 40.0f);
    Item& item = *map.itemList[0];
    const float itemPx = item.spriteRenderer->size.x * item.transform().lossyScale().x * ppu;
    EXPECT_GE(itemPx * kCreatureShare, 16.0f);
    // The rules' catching areas: a unit defend circle, an Item of radius 0.5 at scale 0.4.
    EXPECT_FLOAT_EQ(me.defendCircleCollider->radius(), 1.0f);
    EXPECT_FLOAT_EQ(me.denfendCircle->transform().localScale().x, 1.0f);
    EXPECT_FLOAT_EQ(item.GetComponent<engine::CircleCollider2D>()->radius(), 0.5f);
    EXPECT_FLOAT_EQ(item.transform().localScale().x, 0.4f);
}

TEST_F(MatchLook, FreeCreaturesAreGreyAndFollowersWearTheirBodysRing) {
    MapManager& map = Play(2, 1);
    Body& me = StillPlayer();
    Body& rival = *map.gameBodyList[1];
    Place(me, {0, 0});
    Place(rival, {20, 0});
    Item& mine = *map.itemList[0];
    Item& theirs = *map.itemList[1];
    Place(mine, {15, 15});
    Place(theirs, {-15, -15});
    Frames(1);
    EXPECT_TRUE(mine.spriteRenderer->greyscale);
    EXPECT_EQ(Ring(mine).w, 0.0f);

    Place(mine, {0.3f, 0});
    Place(theirs, {20.3f, 0});
    Frames(1);
    ASSERT_EQ(mine.followedBody(), &me);
    ASSERT_EQ(theirs.followedBody(), &rival);
    EXPECT_FALSE(mine.spriteRenderer->greyscale);
    EXPECT_GE(Alive(Effects().pops), 2u);  // a pop for each capture
    const glm::vec3 myRing = Ring(mine);
    const glm::vec3 theirRing = Ring(theirs);
    EXPECT_EQ(myRing, glm::vec3(me.GetComponent<BodyLook>()->tint));
    EXPECT_EQ(theirRing, glm::vec3(rival.GetComponent<BodyLook>()->tint));
    EXPECT_GT(glm::length(myRing - theirRing), 0.3f);
    EXPECT_GT(Ring(mine).w, 0.5f);
}

TEST_F(MatchLook, HurtBodyFlashesRedAndDeadBodyBursts) {
    MapManager& map = Play(0, 1);
    Body& me = StillPlayer();
    Body& rival = *map.gameBodyList[1];
    Frames(1);
    EXPECT_EQ(me.bodySprite->color, glm::vec4(1.0f));
    me.ChangeHealth(-5.0f);
    Frames(1);
    EXPECT_LT(me.bodySprite->color.y, 0.8f);
    EXPECT_GT(Alive(Effects().sparks), 0u);
    Frames(30);
    EXPECT_EQ(me.bodySprite->color, glm::vec4(1.0f));  // the flash is over

    EXPECT_EQ(Alive(Effects().bursts), 0u);
    rival.ChangeHealth(-1000.0f);
    Frames(1);
    EXPECT_GE(Alive(Effects().bursts), 30u);
}

TEST_F(MatchLook, GrowSkillEasesInOnScreenWhileTheRuleScalesAtOnce) {
    Play(0, 0);
    Body& me = StillPlayer();
    Frames(1);
    me.ScaleCircle();
    EXPECT_FLOAT_EQ(me.denfendCircle->transform().localScale().x, 1.3f);
    Frames(1);
    const float drawn = me.denfendCircle->drawScale.x;
    EXPECT_LT(drawn, 0.95f);  // still near the old size on screen
    EXPECT_FLOAT_EQ(me.denfendCircle->transform().localScale().x, 1.3f);
    Frames(60);
    EXPECT_NEAR(me.denfendCircle->drawScale.x, 1.0f, 1e-3f);
    Frames(4 * 60);  // the effect ends: back down, eased again
    EXPECT_FLOAT_EQ(me.denfendCircle->transform().localScale().x, 1.0f);
}

TEST_F(MatchLook, SpeedSkillLeavesATrailOnlyWhileItRuns) {
    Play(0, 0);
    Body& me = *MapManager::myBody();
    JoystickMove::joystickData = JoystickData(0, 0, 0, 1);  // full speed to the right
    Frames(30);
    EXPECT_EQ(Alive(Effects().trails), 0u);
    me.SpeedBody();
    Frames(30);
    EXPECT_GT(Alive(Effects().trails), 5u);
    Frames(6 * 60);  // the effect is over and the last puffs have faded
    EXPECT_EQ(Alive(Effects().trails), 0u);
}

// Headless, nothing is drawn: the match is built without its looks, effects and particles, so
// none of them polls a Body or an Item or flies a burst, while captures, hurts, skills and
// deaths play as they do in a window.
TEST_F(MatchLook, NothingCosmeticIsBuiltWhenNothingIsDrawn) {
    for (const bool drawn : {true, false}) {
        SCOPED_TRACE(drawn ? "drawn" : "headless");
        engine::Drawing::SetOn(drawn);
        MapManager& map = Play(3, 2);
        Body& me = StillPlayer();
        // By a Ref: the rival is destroyed by the end of the frames.
        const engine::Ref<Body> rival = map.gameBodyList[1];
        Place(me, {0, 0});
        Place(*rival, {20, 0});
        Place(*map.itemList[0], {0.3f, 0});
        me.SpeedBody();
        me.ChangeHealth(-5.0f);
        rival->ChangeHealth(-1000.0f);
        Frames(30);
        ASSERT_EQ(map.itemList[0]->followedBody(), &me);  // the rules ran all the same
        ASSERT_TRUE(!rival || rival->isDead());

        EXPECT_EQ(MatchEffects::instance != nullptr, drawn);
        EXPECT_EQ(engine::SceneManager::GetActiveScene()->Find("MatchEffects") != nullptr, drawn);
        for (const Body* body : map.gameBodyList) {
            EXPECT_EQ(body->GetComponent<BodyLook>() != nullptr, drawn);
            EXPECT_EQ(body->particleSystem != nullptr, drawn);
        }
        for (const Item* item : map.itemList)
            EXPECT_EQ(item->GetComponent<ItemLook>() != nullptr, drawn);
    }
}

// Cosmetic noise comes from the emitters' own generators: a burst leaves the match's draws alone.
TEST_F(MatchLook, EffectsNeverDrawFromTheMatchGenerator) {
    Play(0, 0);
    engine::Random::InitState(42);
    const std::uint32_t expected = engine::Random::NextUInt();
    engine::Random::InitState(42);
    Effects().Burst({0, 0, 0}, glm::vec4(1.0f));
    Effects().Pop({0, 0, 0}, glm::vec4(1.0f));
    Effects().Hit({0, 0, 0});
    Effects().Trail({0, 0, 0}, glm::vec4(1.0f));
    EXPECT_EQ(engine::Random::NextUInt(), expected);
}

}  // namespace gametest
