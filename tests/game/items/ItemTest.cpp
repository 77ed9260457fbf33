#include "../GameFixture.h"

#include "engine/core/Prefab.h"
#include "src/match/FlockManager.h"

namespace {

using gametest::PlayFixture;

// An agent that seeks a fixed point, stepped by hand.
class Seeker : public Agent {
public:
    glm::vec3 target{0.0f};
    glm::vec3 extra{0.0f};
    void Step() { SteeringStep(); }

protected:
    void CalcSteeringForce() override { steeringForce += Seek(target) + extra; }
};

class AgentTest : public PlayFixture {
protected:
    Seeker& MakeSeeker() {
        Play(0, 0);
        Seeker& s = engine::CreateGameObject("seeker").AddComponent<Seeker>();
        Frames(1);  // started: position and direction taken from the object
        engine::Time::deltaTime = 0.02f;
        return s;
    }
};

TEST_F(AgentTest, SeekFromRest) {
    Seeker& s = MakeSeeker();
    s.target = {10, 0, 0};
    s.Step();
    EXPECT_NEAR(glm::length(s.steeringForce), 5.0f, 1e-5f);
    EXPECT_NEAR(s.velocity.x, 0.1f, 1e-6f);
    EXPECT_NEAR(s.position.x, 0.002f, 1e-7f);
    EXPECT_EQ(s.transform().position(), s.position);
    EXPECT_EQ(s.direction, glm::vec3(1, 0, 0));
}

TEST_F(AgentTest, ForceAndSpeedCaps) {
    Seeker& s = MakeSeeker();
    s.target = s.position;  // seeking itself at rest: no pull
    s.extra = {30, 0, 0};   // cut to maxForce 10
    s.Step();
    EXPECT_NEAR(glm::length(s.steeringForce), 10.0f, 1e-5f);
    s.velocity = {4.99f, 0, 0};
    s.extra = {0, 0, 0};
    s.target = {100, 0, 0};
    s.acceleration = {100, 0, 0};
    s.Movement();
    EXPECT_NEAR(glm::length(s.velocity), 5.0f, 1e-5f) << "cut before the position moves";
    s.velocity = {};
    s.Movement();
    EXPECT_EQ(s.direction, glm::vec3(0.0f));
}

TEST_F(AgentTest, FleeBoundaryAndWanderWrap) {
    Seeker& s = MakeSeeker();
    s.position = {0, 0, 0};
    EXPECT_EQ(s.Flee(s.position), -s.velocity);
    s.velocity = {1, 0, 0};
    EXPECT_EQ(s.Flee({-1, 0, 0}), glm::vec3(5, 0, 0) - s.velocity);
    s.boundaryRadius = 2.0f;
    s.position = {2, 0, 0};
    s.steeringForce = {};
    s.Boundary();
    EXPECT_EQ(s.steeringForce, glm::vec3(0.0f)) << "exactly on the radius: no pull";
    s.position = {3, 0, 0};
    s.Boundary();
    EXPECT_EQ(s.steeringForce, glm::vec3(-5, 0, 0));
    EXPECT_EQ(Agent::Normalise(glm::vec3(1e-6f, 0, 0)), glm::vec3(0.0f));
}

class ItemTest : public PlayFixture {};

TEST_F(ItemTest, SeparationCountsOnlyCloseFollowersOfTheSameBody) {
    MapManager& map = Play(3, 0);
    Body& me = StillPlayer();
    Frames(1);
    for (Item* item : map.itemList) {
        item->SetHeadObject(true);
        me.AddItem(item);
    }
    Item& a = *map.itemList[0];
    Item& b = *map.itemList[1];
    Item& c = *map.itemList[2];
    Place(a, {10, 10});
    Place(b, {12, 10});      // exactly at separationRadius: no push
    Place(c, {11.99f, 10});  // just inside: pushes
    a.SetVelocity({1, 0, 0});
    const glm::vec3 force = a.Separation();
    EXPECT_EQ(force, a.Flee(c.transform().position()));
    Place(b, {10, 10});
    Place(c, {10, 10});
    EXPECT_EQ(a.Separation(), -2.0f * a.velocity()) << "two neighbours on the spot";
}

TEST_F(ItemTest, FreeItemsStandStillAndFollowersFlock) {
    MapManager& map = Play(1, 0);
    Body& me = StillPlayer();
    Item& item = *map.itemList[0];
    Place(me, {0, 0});
    Place(item, {10, 0});
    item.SetVelocity({3, 0, 0});
    Frames(30);
    EXPECT_EQ(item.transform().position(), glm::vec3(10, 0, 0));
    me.AddItem(&item);
    Frames(10);
    EXPECT_GT(item.transform().position().x, 10.0f) << "resumes with the velocity it had";
    Frames(110);
    EXPECT_LT(item.transform().position().x, 7.0f) << "then heads for its Body";
    ExpectInvariants();
}

TEST_F(ItemTest, AnItemOutsideTheArenaStepsAsAnArenaItemDoes) {
    // The arena keeps its Items' steering state; one made outside it keeps its own and must
    // step to the same bits from the same start.
    MapManager& map = Play(1, 0);
    Body& me = StillPlayer();
    Item& lone = engine::CreateGameObject("lone").AddComponent<Item>();
    Frames(1);
    ASSERT_EQ(lone.arena(), nullptr);
    Item& listed = *map.itemList[0];
    Place(me, {0, 0});
    struct Step {
        glm::vec3 position, velocity, direction;
    };
    auto stepFrom = [&](Item& item) {
        Place(item, {6, 8});
        item.SetFollowedObject(&me);
        item.SetHasFollowed(true);
        item.SetProtectState(true);
        item.SetVelocity({1, -2, 0});
        item.Update();
        item.Update();
        return Step{item.transform().position(), item.velocity(), item.direction()};
    };
    const Step alone = stepFrom(lone);
    const Step inArena = stepFrom(listed);
    EXPECT_NE(alone.position, glm::vec3(6, 8, 0)) << "it flocked";
    EXPECT_EQ(alone.position, inArena.position);
    EXPECT_EQ(alone.velocity, inArena.velocity);
    EXPECT_EQ(alone.direction, inArena.direction);
    EXPECT_TRUE(lone.hasFollowed());
    EXPECT_EQ(lone.followedBody(), &me);
    EXPECT_LT(lone.protectTimeLeft(), 1.0f) << "its protection's clock runs";
    EXPECT_EQ(lone.protectTimeLeft(), listed.protectTimeLeft());
}

TEST_F(ItemTest, AFlockingItemsMatrixFollowsItsStep) {
    // Most Items step on the scene's arrays alone; one with a part of its own steps through its
    // Transform. Both end at the same place, and a matrix read before the step is renewed.
    MapManager& map = Play(2, 0);
    Body& me = StillPlayer();
    Item& plain = *map.itemList[0];
    Item& watched = *map.itemList[1];
    engine::CreateGameObject("badge", &watched.transform());
    Frames(1);
    Place(me, {0, 0});
    for (Item* item : {&plain, &watched}) {
        Place(*item, {6, 8});
        (void)item->transform().localToWorldMatrix();
        item->SetFollowedObject(&me);
        item->SetHasFollowed(true);
        item->SetVelocity({1, -2, 0});
        item->Update();
        EXPECT_NE(item->transform().position(), glm::vec3(6, 8, 0)) << "it flocked";
        EXPECT_EQ(glm::vec3(item->transform().localToWorldMatrix()[3]),
                  item->transform().position());
    }
    EXPECT_EQ(plain.transform().position(), watched.transform().position());
    EXPECT_EQ(plain.transform().localToWorldMatrix(), watched.transform().localToWorldMatrix());
}

TEST_F(ItemTest, AFollowerAboveThePlaneIsReckonedInThreeDimensions) {
    // Items flock in the plane, worked in two components; a close follower off it must be
    // measured whole: 1.5 away in x and 1.5 above is beyond the separation radius of 2.
    MapManager& map = Play(2, 0);
    Body& me = StillPlayer();
    Item& item = *map.itemList[0];
    Item& other = *map.itemList[1];
    Frames(1);
    Place(me, {0, 0});
    for (Item* i : {&item, &other}) {
        i->SetFollowedObject(&me);
        i->SetHasFollowed(true);
        me.AddItem(i);
    }
    auto stepWithOtherAt = [&](glm::vec3 at) {
        Place(item, {6, 8});
        item.SetVelocity({1, -2, 0});
        other.transform().SetPosition(at);
        item.Update();
        return item.transform().position();
    };
    const glm::vec3 alone = stepWithOtherAt({-30, -30, 0});
    EXPECT_NE(stepWithOtherAt({7.5f, 8, 0}), alone) << "in the plane, 1.5 away pushes";
    EXPECT_EQ(stepWithOtherAt({7.5f, 8, 1.5f}), alone);
    EXPECT_EQ(item.transform().position().z, 0.0f);
}

TEST_F(ItemTest, TheItemsRunStepsEachFromWhereTheOthersOfItsBodyWent) {
    // The arena's run puts off its flocking Items' writes a few at a time; an Item whose Body
    // lists one still waiting must see it moved, as when each Item steps on its own.
    MapManager& map = Play(6, 0);
    Body& me = StillPlayer();
    Body& rival = StillRival(map, {-20, 0});
    Frames(1);
    Place(me, {0, 0});
    for (std::size_t i = 0; i < 6; ++i)
        (i % 2 == 0 ? me : rival).AddItem(map.itemList[i]);
    auto start = [&] {
        for (std::size_t i = 0; i < 6; ++i) {
            Item& item = *map.itemList[i];
            Place(item, {6 + 0.5f * static_cast<float>(i), 8});  // within each other's push
            item.SetVelocity({1, -2, 0});
        }
    };
    auto positions = [&] {
        std::vector<glm::vec3> at;
        for (Item* item : map.itemList)
            at.push_back(item->transform().position());
        return at;
    };
    start();
    map.itemSteering().StepRun(0, map.itemList.size(), engine::Time::deltaTime);
    const std::vector<glm::vec3> run = positions();
    start();
    for (Item* item : map.itemList)
        item->Update();
    EXPECT_NE(run[0], glm::vec3(6, 8, 0)) << "it flocked";
    EXPECT_EQ(run, positions());
}

}  // namespace
