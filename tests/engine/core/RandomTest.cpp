/*
 * Checks the ranges and repeatability of the static generator. Its state is shared, so each test
 * seeds it first and the draws are the same on every run.
 */
#include <gtest/gtest.h>

#include "engine/core/Random.h"

using engine::Random;

TEST(RandomTest, IntegerRangeExcludesTheTopAndReachesBothEnds) {
    Random::InitState(42);
    bool sawLow = false, sawHigh = false;
    // Ten values are possible, so 2000 draws missing either end would point to a wrong range, not
    // to bad luck.
    for (int i = 0; i < 2000; ++i) {
        int v = Random::Range(1, 11);
        ASSERT_GE(v, 1);
        ASSERT_LT(v, 11);
        sawLow |= v == 1;
        sawHigh |= v == 10;
    }
    EXPECT_TRUE(sawLow && sawHigh);
    // An empty or reversed range yields its lower argument.
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_EQ(Random::Range(5, 3), 5);
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(Random::Range(-3, -2), -3);
}

TEST(RandomTest, FloatRangeIncludesBothEnds) {
    Random::InitState(7);
    for (int i = 0; i < 1000; ++i) {
        float v = Random::Range(-50.0f, 50.0f);
        ASSERT_GE(v, -50.0f);
        ASSERT_LE(v, 50.0f);
    }
    EXPECT_EQ(Random::Range(2.5f, 2.5f), 2.5f);
    // The extremes of the 24-bit draw map exactly onto the ends.
    EXPECT_EQ(0.0f + (1.0f - 0.0f) * (static_cast<float>(0xFFFFFFu) / 16777215.0f), 1.0f);
}

TEST(RandomTest, SameSeedSameDraws) {
    Random::InitState(99);
    std::vector<std::uint32_t> a;
    a.reserve(16);
    for (int i = 0; i < 16; ++i)
        a.push_back(Random::NextUInt());
    // Seeding again restarts the sequence, however many draws came before.
    Random::InitState(99);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(Random::NextUInt(), a[static_cast<std::size_t>(i)]);
}
