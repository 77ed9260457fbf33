#include <gtest/gtest.h>

#include "platform/web/FrameTimes.h"

TEST(FrameTimesTest, NearestRankMedianAndP99) {
    web::FrameTimes times;
    EXPECT_EQ(times.Summarise().count, 0u);
    // 1..150 ms in a shuffled order: the median is the 75th sample, the p99 the 149th (148.5
    // rounded up).
    for (int i = 0; i < 150; ++i)
        times.Add(static_cast<double>((i * 77) % 150 + 1));
    const web::FrameTimes::Summary s = times.Summarise();
    EXPECT_EQ(s.count, 150u);
    EXPECT_EQ(s.median, 75.0);
    EXPECT_EQ(s.p99, 149.0);
    EXPECT_EQ(s.max, 150.0);
    EXPECT_EQ(s.over4ms, 146u);
    times.Clear();
    times.Add(3.0);
    const web::FrameTimes::Summary one = times.Summarise();
    EXPECT_EQ(one.median, 3.0);
    EXPECT_EQ(one.p99, 3.0);
    EXPECT_EQ(one.over4ms, 0u);
}
