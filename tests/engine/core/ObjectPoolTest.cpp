#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <set>
#include <vector>

#include "engine/core/ObjectPool.h"

using engine::ObjectPool;

namespace {

// Blocks of a size class never overlap, keep what is written into them, come back after a free,
// and sizes beyond the largest class still work (from the general heap).
TEST(ObjectPoolTest, BlocksAreDistinctKeptAndReused) {
    for (std::size_t bytes : {std::size_t{1}, std::size_t{24}, std::size_t{200},
                              ObjectPool::kLargest, ObjectPool::kLargest + 1}) {
        std::vector<unsigned char*> blocks;
        for (int i = 0; i < 700; ++i) {  // more than one chunk's worth of the larger classes
            auto* b = static_cast<unsigned char*>(ObjectPool::Allocate(bytes));
            std::memset(b, i & 0xff, bytes);
            blocks.push_back(b);
        }
        std::vector<unsigned char*> sorted = blocks;
        std::sort(sorted.begin(), sorted.end());
        for (std::size_t i = 1; i < sorted.size(); ++i)
            ASSERT_GE(static_cast<std::size_t>(sorted[i] - sorted[i - 1]), bytes) << bytes;
        for (std::size_t i = 0; i < blocks.size(); ++i)
            ASSERT_EQ(blocks[i][bytes - 1], static_cast<unsigned char>(i & 0xff)) << bytes;
        const std::set<unsigned char*> freed(blocks.begin(), blocks.end());
        for (unsigned char* b : blocks)
            ObjectPool::Free(b, bytes);
        if (ObjectPool::pooled() && bytes <= ObjectPool::kLargest) {
            void* again = ObjectPool::Allocate(bytes);
            EXPECT_TRUE(freed.count(static_cast<unsigned char*>(again)) == 1) << bytes;
            ObjectPool::Free(again, bytes);
        }
    }
}

}  // namespace
