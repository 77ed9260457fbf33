#include <gtest/gtest.h>

#include <string>

#include "WholeMatch.h"

namespace {

// Whole matches, counted at malloc: after the first frame and before the one that ends the match,
// a frame allocates nothing, also when Bodies die in it.
TEST(WholeMatchAllocationTest, SteadyFramesAllocateNothing) {
    for (const char* mode : {"relaxing", "battle"}) {
        SCOPED_TRACE(mode);
        const bench::WholeMatchAllocations match = bench::PlayWholeMatch(mode, 2);
        ASSERT_TRUE(match.ended);
        // A match that ends at once would prove nothing.
        ASSERT_GT(match.steadyFrames(), 600u);
        ASSERT_GT(match.steadyDeathFrames(), 0u) << "no death to count";
        EXPECT_EQ(match.steadyAllocations(), 0u)
            << match.steadyOffenders()
            << " (SWARM_ALLOC_TRACE=1 and tools/alloc-callers say where)";
    }
}

}  // namespace
