#include <gtest/gtest.h>

#include <array>
#include <bitset>
#include <utility>
#include <vector>

#include "BodyAIProbe.h"
#include "engine/core/Random.h"
#include "src/match/BodyAIManager.h"

namespace {

// The first integer draw of a seed, as the controller would see it.
int FirstDraw(std::uint64_t seed) {
    engine::Random::InitState(seed);
    return engine::Random::Range(0, 100);
}

TEST(BodyAIDrawTest, EachDrawFallsInTheBandOfItsIndex) {
    // Bands as (first draw above the band, index): a draw below the first bound gives its index.
    struct Case {
        std::vector<int> table;
        std::vector<std::pair<int, int>> bands;
    };
    const Case cases[] = {
        {{30, 50, 20}, {{30, 0}, {80, 1}, {100, 2}}},
        {{30, 30, 40, 0}, {{30, 0}, {60, 1}, {100, 2}}},  // a zero chance is never drawn
        {{0, 0, 100}, {{100, 2}}},
        {{10, 20}, {{10, 0}, {30, 1}, {100, 0}}},  // short of 100: the rest falls to 0
    };
    for (const Case& c : cases) {
        std::bitset<100> seen;
        for (std::uint64_t seed = 0; seed < 2000; ++seed) {
            const int r = FirstDraw(seed);
            const int second = engine::Random::Range(0, 100);
            seen.set(static_cast<std::size_t>(r));
            int expected = -1;
            for (auto [bound, index] : c.bands) {
                if (r < bound) {
                    expected = index;
                    break;
                }
            }
            engine::Random::InitState(seed);
            ASSERT_EQ(BodyAIManager::GetTargetPossibleItem(c.table), expected) << "draw " << r;
            ASSERT_EQ(engine::Random::Range(0, 100), second) << "one draw per choice";
        }
        EXPECT_TRUE(seen.all()) << "every draw from 0 to 99 was tried";
    }
}

TEST(BodyAIDrawTest, AFixedSeedGivesAKnownFirstChoice) {
    // The generator is the same on every machine, so a seed replays a match.
    engine::Random::InitState(2024);
    EXPECT_EQ(BodyAIManager::GetTargetPossibleItem(std::array{30, 50, 20}), 0);
    EXPECT_EQ(BodyAIManager::GetTargetPossibleItem(std::array{30, 50, 20}), 1);
}

TEST(BodyAIPhaseTest, EachSwitchInstallsTheNextRowAndTheLastOneStays) {
    struct Phase {
        BodyAIManager::BehaviourChances behaviour;
        BodyAIManager::AttackChances attack;
        int stateIndex;
    };
    const Phase phases[] = {
        {{30, 50, 20}, {30, 30, 40, 0}, 0},   // the match starts here
        {{30, 40, 30}, {30, 30, 35, 5}, 1},   // 80 s left
        {{30, 30, 40}, {30, 20, 40, 10}, 2},  // 40 s left
        {{30, 20, 50}, {30, 30, 30, 10}, 3},  // a third switch, never made by the HUD
        {{30, 20, 50}, {30, 30, 30, 10}, 3},  // no row left: nothing changes
    };
    BodyAIManager ai;
    BodyAIManagerProbe state(ai);
    for (std::size_t i = 0; i < std::size(phases); ++i) {
        if (i > 0) ai.ChangeAttackPossibleArray();
        EXPECT_EQ(*state.possibleArrayForBehaviour, phases[i].behaviour) << "switches " << i;
        EXPECT_EQ(*state.possibleArrayForAttack, phases[i].attack) << "switches " << i;
        EXPECT_EQ(state.stateIndex, phases[i].stateIndex) << "switches " << i;
    }
}

TEST(BodyAIDrawTest, HeadingsAndDistances) {
    const glm::vec3 o(0.0f);
    struct Case {
        glm::vec3 to;
        float heading;
    };
    for (Case c : {Case{{0, 1, 0}, 0}, Case{{-1, 0, 0}, 90}, Case{{0, -1, 0}, 180},
                   Case{{1, 0, 0}, 270}, Case{{0, 0, 0}, 270}, Case{{1, 1, 0}, 315}}) {
        EXPECT_NEAR(BodyAIManager::GetAngleDegree(o, c.to), c.heading, 1e-4f);
    }
    EXPECT_FLOAT_EQ(BodyAIManager::GetDistance(o, {3, 4, 0}), 25.0f) << "squared";
    EXPECT_TRUE(BodyAIManager::IsOverDistance({1, 1, 0}, {4, 5, 0}, 5.0f)) << "5 apart reaches 5";
    EXPECT_FALSE(BodyAIManager::IsOverDistance({1, 1, 0}, {4, 5, 0}, 5.001f));
}

}  // namespace
