/*
 * Checks two pieces of plain arithmetic that need no window. A radial fill is compared point by
 * point inside the unit square, where the centre comes first and the rim follows in sweep order. A
 * drawn size is rounded up to a bucket, and the test counts how many buckets a growing size passes
 * through.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/sdl/RadialFill.h"
#include "platform/sdl/SizeBuckets.h"

namespace sdltest {

namespace {
// Copies the points into a vector, so a caller may pass a temporary fill and keep the result after
// it is gone.
std::vector<glm::vec2> Points(const sdl::RadialFill& fill) {
    return {fill.points().begin(), fill.points().end()};
}
}  // namespace

TEST(RadialFill, HalfFromTheTopCounterClockwiseTurnsThroughTheLeftCorners) {
    // Centre, top middle, two left corners, bottom middle: half a turn starting from the top.
    const std::vector<glm::vec2> expected = {
        {0.5f, 0.5f}, {0.5f, 1.0f}, {0.0f, 1.0f}, {0.0f, 0.0f}, {0.5f, 0.0f}};
    const auto points = Points(sdl::RadialFill(0.5f, 2, false));
    ASSERT_EQ(points.size(), expected.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        EXPECT_NEAR(points[i].x, expected[i].x, 1e-5f) << i;
        EXPECT_NEAR(points[i].y, expected[i].y, 1e-5f) << i;
    }
}

TEST(RadialFill, EmptyDrawsNothingAndFullPassesEveryCorner) {
    EXPECT_TRUE(sdl::RadialFill(0.0f, 0, true).points().empty());
    EXPECT_EQ(sdl::RadialFill(1.0f, 1, true).points().size(), sdl::RadialFill::kMaxPoints);
}

// Round: every rim point on the inscribed circle, the ends where the sweep starts and stops, and
// never more points than the storage holds.
TEST(RadialFill, RoundRimFollowsTheCircleFromOriginToSweepEnd) {
    for (float amount : {0.01f, 0.25f, 0.6f, 1.0f}) {
        const auto points = Points(sdl::RadialFill(amount, 2, true, sdl::RadialFill::Rim::Circle));
        ASSERT_GE(points.size(), 3u) << amount;
        ASSERT_LE(points.size(), sdl::RadialFill::kMaxCirclePoints) << amount;
        EXPECT_EQ(points[0], glm::vec2(0.5f));
        for (std::size_t i = 1; i < points.size(); ++i)
            EXPECT_NEAR(glm::length(points[i] - glm::vec2(0.5f)), 0.5f, 1e-5f) << amount;
        EXPECT_NEAR(points[1].x, 0.5f, 1e-5f);  // from the top
        EXPECT_NEAR(points[1].y, 1.0f, 1e-5f);
        // The top is 90 degrees and clockwise subtracts: an amount of 0.25 ends at 0 degrees, the
        // point (1, 0.5).
        const float end = (90.0f - 360.0f * amount) * 3.14159265f / 180.0f;  // clockwise
        EXPECT_NEAR(points.back().x, 0.5f + 0.5f * std::cos(end), 1e-4f) << amount;
        EXPECT_NEAR(points.back().y, 0.5f + 0.5f * std::sin(end), 1e-4f) << amount;
    }
}

TEST(SizeBuckets, ExactWhenSmallNeverSmallerAndFewWhenLarge) {
    EXPECT_EQ(sdl::BucketUp(0.2f), 0);
    EXPECT_EQ(sdl::BucketUp(17.0f), 17);
    int previous = 0;
    int distinct = 0;
    for (float px = 33.0f; px < 66.0f; px += 0.25f) {
        const int bucket = sdl::BucketUp(px);
        EXPECT_GE(bucket, static_cast<int>(px));
        // Counts changes of bucket; the first size counts too, because previous starts at 0.
        distinct += bucket != previous;
        previous = bucket;
    }
    EXPECT_LE(distinct, 17);  // one doubling of size, about sixteen textures
}

}  // namespace sdltest
