/*
 * Steps the controller of a computer Body through the Play scene frame by frame and checks what
 * each behaviour does to its state and position. A test usually loads the arena, adds a started
 * controller, forces a behaviour with a one-sided chance table or ChangeBehavior, then runs frames
 * and reads the controller's fields through the probe. Wander, CollectItem and Attack share a
 * rhythm: a start frame that draws or aims without moving, frames that move, and a last frame that
 * hands over without moving. The random generator is class-wide, so a test that predicts draws
 * must seed it right before the frame that makes them.
 */
#include <algorithm>
#include <array>
#include <optional>
#include <vector>

#include "AIFixture.h"
#include "engine/core/Ref.h"

namespace {

using aitest::AIFixture;
using M = BodyAIManager;

// Adds nothing to the fixture; it only gives these tests a suite name of their own.
class BodyAIBehaviorTest : public AIFixture {};

TEST_F(BodyAIBehaviorTest, ComputerBodiesStartWanderingWithArenaSizedDistances) {
    MapManager& map = Arena();
    // Rival has already run one frozen frame, so the start has filled in the distances, but Wander
    // has not had its draw frame yet; that is why isStartWander is still false.
    BodyAIManager& ai = Rival(map, {0, 0});
    BodyAIManagerProbe s(ai);
    EXPECT_TRUE(s.Runs(&M::Wander));
    EXPECT_FALSE(s.isStartWander);
    EXPECT_FLOAT_EQ(s.maxFindDistance, 50.0f * 50.0f);  // half the width, squared
    EXPECT_FLOAT_EQ(s.sqrMinWanderDistance, 12.0f * 12.0f);
    EXPECT_FLOAT_EQ(s.sqrMaxWanderDistance, 36.0f * 36.0f);
    EXPECT_EQ(s.stateIndex, 0);

    // The player's controller is switched off: it never starts and ignores calls.
    BodyAIManager& mine = *MapManager::myBody()->AIManager;
    // Calling it by hand shows that the call itself is ignored: the behaviour stays empty, and a
    // reach still at 0 shows that the start did not run either.
    mine.AIControl();
    EXPECT_FALSE(BodyAIManagerProbe(mine).behavior);
    EXPECT_EQ(BodyAIManagerProbe(mine).maxFindDistance, 0.0f);
}

TEST_F(BodyAIBehaviorTest, AnUnsetBehaviourBecomesWanderWithoutRunning) {
    MapManager& map = Arena();
    BodyAIManager& ai = Rival(map, {0, 0});
    BodyAIManagerProbe s(ai);
    // An empty Behavior stands for a controller with nothing to run; the next frame only installs
    // Wander, and its draw waits for the frame after that.
    s.behavior = Behavior();
    Frames(1);
    EXPECT_TRUE(s.Runs(&M::Wander));
    EXPECT_FALSE(s.isStartWander) << "not run in that frame";
    EXPECT_EQ(Pos(ai), glm::vec2(0, 0));
}

TEST_F(BodyAIBehaviorTest, WanderLegRunsItsLengthThenStopsAndDrawsAgain) {
    MapManager& map = Arena();
    BodyAIManager& ai = Rival(map, {0, 0});
    BodyAIManagerProbe s(ai);
    s.possibleArrayForBehaviour = &aitest::kOnlyWander;
    // Equal bounds fix the length at 10 whatever is drawn, yet the controller still uses up one
    // draw for it. From the origin, 10 units stay inside the 30 to the nearest edge.
    s.sqrMinWanderDistance = s.sqrMaxWanderDistance = 100.0f;  // 10 units: stays in the arena

    // The draw frame: choice, length, heading, in that order; no move.
    engine::Random::InitState(77);
    (void)engine::Random::Range(0, 100);
    (void)engine::Random::Range(100.0f, 100.0f);
    // The two discarded draws stand for the choice and the length, so this is the third number of
    // the seed. If the controller drew in another order or a different number of times, its
    // heading would no longer match.
    const int heading = engine::Random::Range(0, 360);
    // Seeding again puts the generator back at the first number, so the controller meets the
    // sequence just replayed.
    engine::Random::InitState(77);
    Frames(1);
    ASSERT_TRUE(s.isStartWander);
    EXPECT_EQ(s.moveDirection, static_cast<float>(heading));
    ExpectFacing(ai, static_cast<float>(heading));
    EXPECT_EQ(s.sqrTargetWanderDistance, 100.0f);
    EXPECT_EQ(Pos(ai), glm::vec2(0, 0));

    std::vector<glm::vec2> path{Pos(ai)};
    // The cap of 200 frames turns a leg that does not end into a failed assertion instead of a
    // hang.
    for (int i = 0; i < 200 && s.isStartWander; ++i) {
        Frames(1);
        path.push_back(Pos(ai));
    }
    ASSERT_FALSE(s.isStartWander);
    ASSERT_GE(path.size(), 3u);
    // The path holds the starting point, one entry for each move and a repeated last entry for the
    // frame that ended the leg. So n - 2 is both the number of moves and the index of the end
    // point, and n - 3 is the position one move earlier, which must not have covered the 10 units
    // yet.
    const std::size_t n = path.size();
    EXPECT_EQ(path[n - 1], path[n - 2]) << "the frame that ends the leg does not move";
    EXPECT_GE(glm::length(path[n - 2]), 10.0f - 1e-4f);
    EXPECT_LT(glm::length(path[n - 3]), 10.0f + 1e-4f) << "ends as soon as it is covered";
    EXPECT_NEAR(static_cast<float>(n - 2), 10.0f / kStep, 1.0f);
    // Heading 0 is +y and 90 is -x, hence minus sine for x and cosine for y. The tolerance leaves
    // room for the last move running slightly past 10 units.
    const float r = glm::radians(static_cast<float>(heading));
    EXPECT_NEAR(path[n - 2].x, -10.0f * std::sin(r), 0.1f) << "a straight run";
    EXPECT_NEAR(path[n - 2].y, 10.0f * std::cos(r), 0.1f);

    // The next frame draws again, still without moving.
    s.possibleArrayForBehaviour = &aitest::kOnlyCollect;
    Frames(1);
    EXPECT_TRUE(s.Runs(&M::CollectItem));
    EXPECT_FALSE(s.isStartCollectItem) << "starts in the frame after the draw";
    EXPECT_EQ(Pos(ai), path.back());
}

TEST_F(BodyAIBehaviorTest, EscapeTurnsBackIntoTheArena) {
    struct Case {
        glm::vec2 start;
        float heading;
        // The turn adds 180 to the current heading as it is: 0 becomes 180, and 270 becomes 450,
        // which faces the same way as 90.
        float escapeHeading;  // not brought back into [0, 360)
    };
    // Both starts lie 0.05 units inside an edge, the top at y = 30 and the right at x = 50, and
    // face it, so a single step crosses it.
    for (Case c : {Case{{0, 29.95f}, 0, 180}, Case{{49.95f, 0}, 270, 450}}) {
        // Each pass loads the scene again, so the map, the controller and the probe have to be
        // fetched anew.
        MapManager& map = Arena();
        BodyAIManager& ai = Rival(map, c.start);
        BodyAIManagerProbe s(ai);
        // Marking the leg as started skips the draw frame, so the test must supply what that frame
        // would have set: the origin, the length and the heading. A squared length of 1e6 is 1000
        // units, so only the edge can end this leg.
        s.isStartWander = true;
        s.originalPos = glm::vec3(c.start, 0.0f);
        s.sqrTargetWanderDistance = 1e6f;
        s.Face(c.heading);

        Frames(1);  // still inside: on it goes
        ASSERT_TRUE(s.Runs(&M::Wander));
        const glm::vec2 out = Pos(ai);
        ASSERT_TRUE(MapManager::isOverBound(glm::vec3(out, 0.0f)));
        Frames(1);  // outside: hands over and moves once more
        EXPECT_TRUE(s.Runs(&M::Escape));
        EXPECT_FALSE(s.isStartWander);
        EXPECT_NEAR(glm::distance(Pos(ai), out), kStep, 1e-4f);

        // The way back is measured from here, two steps after the start, and not from the point
        // where the edge was crossed.
        const glm::vec2 turn = Pos(ai);
        Frames(1);  // turns round without moving
        EXPECT_EQ(s.moveDirection, c.escapeHeading);
        ExpectFacing(ai, c.escapeHeading);
        EXPECT_EQ(Pos(ai), turn);

        int frames = 0;
        // The loop stops at the frame that hands back to Wander. The distance then lies between 5
        // units and 5 plus one step, because the check can only notice the limit after a whole
        // step.
        while (s.Runs(&M::Escape) && frames < 100) {
            Frames(1);
            ++frames;
        }
        EXPECT_TRUE(s.Runs(&M::Wander));
        EXPECT_FALSE(s.isStartEscape);
        EXPECT_FALSE(s.isStartWander);
        EXPECT_GE(glm::distance(Pos(ai), turn), 5.0f);
        EXPECT_LT(glm::distance(Pos(ai), turn), 5.0f + kStep) << "stops once 5 units back";
        EXPECT_FALSE(MapManager::isOverBound(ai.transform().position()));
    }
}

TEST_F(BodyAIBehaviorTest, FindItemTakesTheNearestFreeItemWithinHalfTheWidth) {
    // A taken Item has its followed flag set, while a ring Item has a followed object without that
    // flag; either one alone must rule the Item out.
    enum class State { free, taken, ring };
    struct Spot {
        glm::vec2 at;
        State state;
    };
    struct Case {
        std::array<Spot, 4> items;
        // Index into the four Items, which are also the map's whole list because the arena starts
        // without any; -1 means that none qualifies.
        int expected;
    };
    // Reach is compared in squares against 2500: 50 units give 2500 and are out, 49 give 2401 and
    // are in. In the last case the Items at 1 and 2 units are not free and those at 60 and 51 are
    // too far, so nothing is left.
    const Case cases[] = {
        // Taken and ring Items are skipped; on a tie the earlier Item wins.
        {{{{{3, 0}, State::taken},
           {{0, 4}, State::ring},
           {{10, 0}, State::free},
           {{-10, 0}, State::free}}},
         2},
        // 50 units away is already out of reach.
        {{{{{50, 0}, State::free},
           {{0, -49}, State::free},
           {{0, 80}, State::free},
           {{-70, 0}, State::free}}},
         1},
        {{{{{1, 0}, State::taken},
           {{2, 0}, State::ring},
           {{0, 60}, State::free},
           {{-51, 0}, State::free}}},
         -1},
    };
    MapManager& map = Arena();
    Body& me = *MapManager::myBody();
    BodyAIManager& ai = Rival(map, {0, 0});
    std::array<Item*, 4> items{};
    for (Item*& item : items)
        item = &ItemAt(map, {0, 0});
    for (const Case& c : cases) {
        // Both marks are written for every Item in each case, so none carries over from the case
        // before.
        for (std::size_t i = 0; i < items.size(); ++i) {
            Place(*items[i], c.items[i].at);
            items[i]->SetHasFollowed(c.items[i].state == State::taken);
            items[i]->SetFollowedObject(c.items[i].state == State::ring ? &me : nullptr);
        }
        // Asked directly, with no frame in between, so no Body can move or catch one of the close
        // Items before the search.
        const glm::vec3 found = ai.FindItem();
        EXPECT_EQ(BodyAIManagerProbe(ai).findIndex, c.expected);
        // A failed search returns the zero vector, which is also a valid place for an Item; only
        // findIndex tells the two apart.
        const glm::vec3 where =
            c.expected < 0 ? glm::vec3(0.0f)
                           : glm::vec3(c.items[static_cast<std::size_t>(c.expected)].at, 0.0f);
        EXPECT_EQ(found, where);
    }
}

TEST_F(BodyAIBehaviorTest, CollectionRunsStraightAtTheItemUntilItIsTaken) {
    struct Case {
        bool takenByAnother;
    };
    for (Case c : {Case{false}, Case{true}}) {
        MapManager& map = Arena();
        BodyAIManager& ai = Rival(map, {0, 0});
        BodyAIManagerProbe s(ai);
        ItemAt(map, {-30, 0});  // farther away: not chosen
        // Second in the list and 10 units away, against 30 for the first, so the search must give
        // index 1 and not simply the head of the list.
        Item& item = ItemAt(map, {8, 6});
        ai.ChangeBehavior(Behavior(&ai, &M::CollectItem));

        Frames(1);  // the start: aims, no move
        EXPECT_TRUE(s.isStartCollectItem);
        EXPECT_EQ(s.findIndex, 1);
        EXPECT_EQ(s.movePos, glm::vec3(8, 6, 0));
        ExpectFacing(ai, BodyAIManager::GetAngleDegree({0, 0, 0}, {8, 6, 0}));
        EXPECT_EQ(Pos(ai), glm::vec2(0, 0));

        if (c.takenByAnother) {
            Frames(10);
            // The player's Body takes the Item while the controller is still on its way, so the
            // run must end because the Item is gone and not because it was reached.
            MapManager::myBody()->AddItem(&item);
        } else {
            for (int i = 0; i < 200 && !item.hasFollowed(); ++i)
                Frames(1);
            EXPECT_EQ(item.followedBody(), &BodyOf(ai)) << "its own circle caught it";
        }
        const glm::vec2 at = Pos(ai);
        // The cross product with (8, 6) is zero for a point on the line from the origin to the
        // Item, for example 4 * 6 - 3 * 8 = 0 at (4, 3).
        EXPECT_NEAR(at.x * 6.0f - at.y * 8.0f, 0.0f, 1e-3f) << "on the line to the Item";
        Frames(1);
        EXPECT_TRUE(s.Runs(&M::Wander));
        EXPECT_FALSE(s.isStartCollectItem);
        EXPECT_EQ(Pos(ai), at) << "stops without a move";
    }
}

TEST_F(BodyAIBehaviorTest, WithNoItemInReachCollectionFacesTheOriginAndGivesUp) {
    MapManager& map = Arena();
    BodyAIManager& ai = Rival(map, {10, 10});
    BodyAIManagerProbe s(ai);
    ItemAt(map, {-45, 10});  // 55 units away
    ai.ChangeBehavior(Behavior(&ai, &M::CollectItem));
    Frames(1);
    EXPECT_EQ(s.findIndex, -1);
    EXPECT_TRUE(s.Runs(&M::Wander));
    EXPECT_FALSE(s.isStartCollectItem);
    // The empty search result, the zero vector, is still used as the aim. From (10, 10) it lies
    // towards -x and -y equally, halfway between headings 90 and 180.
    ExpectFacing(ai, 135.0f);
    EXPECT_EQ(Pos(ai), glm::vec2(10, 10));
}

TEST_F(BodyAIBehaviorTest, AttackHomesInAndEndsWithinTwoUnits) {
    MapManager& map = Arena();
    Body& me = *MapManager::myBody();
    Place(me, {12, 5});
    BodyAIManager& ai = Rival(map, {0, 0});
    BodyAIManagerProbe s(ai);
    // All 100 chances are on the last index, so any draw selects the player's Body, here 13 units
    // away.
    s.possibleArrayForAttack = &aitest::kOnlyMyBody;
    ai.ChangeBehavior(Behavior(&ai, &M::Attack));

    Frames(1);
    ASSERT_TRUE(s.isStartAttack);
    EXPECT_EQ(s.followBody.get(), &me);
    EXPECT_EQ(s.attackType, AttackType::myBody);
    ExpectFacing(ai, BodyAIManager::GetAngleDegree({0, 0, 0}, {12, 5, 0}));
    EXPECT_EQ(Pos(ai), glm::vec2(0, 0));

    std::vector<glm::vec2> path{Pos(ai)};
    for (int i = 0; i < 300 && s.isStartAttack; ++i) {
        Frames(1);
        path.push_back(Pos(ai));
    }
    ASSERT_FALSE(s.isStartAttack);
    EXPECT_TRUE(s.Runs(&M::Wander));
    const std::size_t n = path.size();
    const glm::vec2 target = Pos(me);
    EXPECT_EQ(path[n - 1], path[n - 2]) << "no move in the frame that ends it";
    EXPECT_LT(glm::distance(path[n - 1], target), 2.0f);
    // The last two entries are the same place, so n - 3 is the position before the final move and
    // must still be outside the limit. The target stands still, so its position now serves for
    // both checks.
    EXPECT_GE(glm::distance(path[n - 3], target), 2.0f) << "ends as soon as it is within 2";
}

TEST_F(BodyAIBehaviorTest, AttackTimeLimitIsDrawnAtTheStartAndEndsTheChase) {
    // Replays the start's draws: target kind, limit or none, then the limit.
    struct Draw {
        bool limited;
        float limit;
    };
    // The third draw happens only when the second is not 0, so four of its five values give a
    // limit. The replay must skip it in the other case too, or it would not follow the
    // controller's own sequence.
    auto replay = [](std::uint64_t seed) {
        engine::Random::InitState(seed);
        (void)engine::Random::Range(0, 100);
        const bool limited = engine::Random::Range(0, 5) != 0;
        return Draw{limited, limited ? engine::Random::Range(5.0f, 10.0f) : 0.0f};
    };
    std::optional<std::uint64_t> limitedSeed, openSeed;
    // The conditional picks which of the two optionals receives the seed. Searching for the seeds
    // covers both outcomes without relying on known values of the generator; a repeated outcome
    // just overwrites the earlier seed.
    for (std::uint64_t seed = 1; seed < 100 && !(limitedSeed && openSeed); ++seed)
        (replay(seed).limited ? limitedSeed : openSeed) = seed;
    ASSERT_TRUE(limitedSeed && openSeed);

    for (std::uint64_t seed : {*limitedSeed, *openSeed}) {
        const Draw draw = replay(seed);
        MapManager& map = Arena();
        Body& me = *MapManager::myBody();
        Place(me, {45, 0});  // 85 units: far more than 10 s away
        BodyAIManager& ai = Rival(map, {-40, 0});
        BodyAIManagerProbe s(ai);
        s.possibleArrayForAttack = &aitest::kOnlyMyBody;
        ai.ChangeBehavior(Behavior(&ai, &M::Attack));
        // The replay and the scene load have both touched the generator since, so it is seeded
        // again right before the frame that makes the draws.
        engine::Random::InitState(seed);
        Frames(1);
        ASSERT_EQ(s.attackTimeLimit, draw.limited) << "seed " << seed;

        if (draw.limited) {
            EXPECT_EQ(s.attackPersistentTime, draw.limit);
            int frames = 0;
            glm::vec2 before = Pos(ai);
            while (s.isStartAttack && frames < 1000) {
                before = Pos(ai);
                Frames(1);
                ++frames;
            }
            EXPECT_FALSE(s.isStartAttack);
            EXPECT_GT(s.presentSttackPersistentTime, draw.limit);
            // Taking one step off the elapsed time must bring it back to the limit or below, which
            // shows that the chase ended in the first frame past it.
            EXPECT_LE(s.presentSttackPersistentTime - engine::Time::kDefaultStep,
                      draw.limit + 1e-4f);
            EXPECT_EQ(Pos(ai), before) << "no move in the frame that ends it";
            // The last counted frame does not move, so the Body has made frames - 1 full steps
            // straight along +x.
            EXPECT_NEAR(Pos(ai).x, -40.0f + kStep * static_cast<float>(frames - 1), 0.05f);
        } else {
            // Counting 60 frames to a second, this is 11 s, or about 55 of the 85 units at full
            // speed, so the target is not reached in the meantime.
            Frames(11 * 60);  // longer than any limit
            EXPECT_TRUE(s.isStartAttack) << "only reaching or losing the target ends it";
            EXPECT_EQ(s.followBody.get(), &me);
        }
    }
}

TEST_F(BodyAIBehaviorTest, AttackEndsTheFrameAfterItsTargetIsDestroyed) {
    MapManager& map = Arena();
    // At 20 units the victim is nearer than the player's Body in its corner, about 51 units away,
    // so the nearest-Body choice must fall on it.
    Body& victim = StillRival(map, {20, 0});
    BodyAIManager& ai = Rival(map, {0, 0});
    BodyAIManagerProbe s(ai);
    s.possibleArrayForAttack = &aitest::kOnlyNear;
    ai.ChangeBehavior(Behavior(&ai, &M::Attack));
    Frames(1);
    ASSERT_EQ(s.followBody.get(), &victim);

    victim.ChangeHealth(-1000.0f);
    Frames(1);  // removed at the end of this frame
    // The reference empties itself when its Body is destroyed, and the controller, which ran
    // earlier in that frame, can notice this only in the next one.
    ASSERT_FALSE(s.followBody);
    EXPECT_TRUE(s.isStartAttack);
    const glm::vec2 at = Pos(ai);
    Frames(1);
    EXPECT_FALSE(s.isStartAttack);
    EXPECT_TRUE(s.Runs(&M::Wander));
    EXPECT_EQ(Pos(ai), at);
}

TEST_F(BodyAIBehaviorTest, NearestBodyFallsBackToTheHeadOfTheList) {
    // The attacker stands at the origin; `first` puts it at the head of the list, as the live
    // ranking does to its leader.
    struct Case {
        glm::vec2 player, b, c;
        bool attackerFirst;
        int expected;  // 0 player, 1 attacker, 2 b, 3 c
    };
    const Case cases[] = {
        {{80, 0}, {30, 0}, {50, 0}, false, 2},
        {{80, 0}, {0, 40}, {40, 0}, false, 2},      // tie: the earlier one
        {{500, 0}, {100, 0}, {0, 300}, false, 0},   // exactly 100 away is not near
        {{500, 0}, {100, 0}, {0, 300}, true, 1},    // ... and the head may be the attacker
        {{-60, 0}, {200, 0}, {0, -150}, false, 0},  // the only one near is the head anyway
    };
    MapManager& map = Arena();
    Body& player = *MapManager::myBody();
    Body& b = StillRival(map, {0, 0});
    Body& c = StillRival(map, {0, 0});
    BodyAIManager& ai = Rival(map, {0, 0});
    Body& attacker = BodyOf(ai);
    for (const Case& k : cases) {
        Place(player, k.player);
        Place(b, k.b);
        Place(c, k.c);
        // The whole list is replaced to set its order; no frame runs before the query, so nothing
        // ranks the Bodies again in between.
        map.gameBodyList = k.attackerFirst ? std::vector<Body*>{&attacker, &player, &b, &c}
                                           : std::vector<Body*>{&player, &attacker, &b, &c};
        Body* const bodies[] = {&player, &attacker, &b, &c};
        EXPECT_EQ(ai.GetNearestBody(), bodies[k.expected]) << "case " << (&k - cases);
    }
}

TEST_F(BodyAIBehaviorTest, FollowerCountQueriesIncludeTheAttackerAndPreferTheEarliest) {
    struct Case {
        std::array<int, 3> counts;  // player, attacker, other
        int min, max;
    };
    // Ties go to the first in the list: with 2, 5, 5 the attacker beats the other Body for the
    // most. With 3, 1, 4 the attacker itself has the fewest, so the query can return its own Body.
    const Case cases[] = {
        {{0, 0, 0}, 0, 0},  // the match start: both give the player's Body
        {{2, 5, 5}, 0, 1},
        {{3, 1, 4}, 1, 2},
    };
    MapManager& map = Arena();
    BodyAIManager& ai = Rival(map, {0, 0});
    Body& other = StillRival(map, {30, 0});  // listed in creation order: player, attacker, other
    Body* const bodies[] = {MapManager::myBody(), &BodyOf(ai), &other};
    std::vector<Item*> pool;
    // Twelve is the largest total that a case needs, 2 + 5 + 5.
    pool.reserve(12);
    for (int i = 0; i < 12; ++i)
        pool.push_back(&ItemAt(map, {-45, 25}));
    for (const Case& c : cases) {
        std::size_t next = 0;
        for (int i = 0; i < 3; ++i) {
            while (!bodies[i]->ItemList.empty())
                bodies[i]->RemoveItem(bodies[i]->ItemList.back());
            for (int k = 0; k < c.counts[static_cast<std::size_t>(i)]; ++k)
                bodies[i]->AddItem(pool[next++]);
        }
        EXPECT_EQ(ai.GetMinItemCountBody(), bodies[c.min]) << "case " << (&c - cases);
        EXPECT_EQ(ai.GetMaxItemCountBody(), bodies[c.max]) << "case " << (&c - cases);
    }
}

TEST_F(BodyAIBehaviorTest, AnAttackOnItsOwnBodyEndsInTheNextFrame) {
    MapManager& map = Arena();
    BodyAIManager& ai = Rival(map, {200, 0});  // nobody within 100 units
    BodyAIManagerProbe s(ai);
    // With only two Bodies in the list the swap puts the attacker first. Nobody else is within 100
    // units, so the fallback to the head returns the attacker itself.
    std::swap(map.gameBodyList.front(), map.gameBodyList.back());  // the attacker leads
    s.possibleArrayForAttack = &aitest::kOnlyNear;
    ai.ChangeBehavior(Behavior(&ai, &M::Attack));
    Frames(1);
    EXPECT_EQ(s.followBody.get(), &BodyOf(ai));
    // The distance to itself is 0, which is under the 2 units that end an attack, so the chase is
    // over before any move.
    Frames(1);
    EXPECT_FALSE(s.isStartAttack);
    EXPECT_TRUE(s.Runs(&M::Wander));
    EXPECT_EQ(Pos(ai), glm::vec2(200, 0));
}

}  // namespace
