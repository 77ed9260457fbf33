#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <set>
#include <vector>

#include "../TestEngine.h"
#include "engine/core/GameObject.h"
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

// A block asked for with an alignment keeps it, from the pool as from the general heap, and goes
// back to the class it came from.
TEST(ObjectPoolTest, BlocksKeepTheAlignmentAskedFor) {
    for (std::size_t alignment : {std::size_t{32}, std::size_t{64}, std::size_t{128}}) {
        for (std::size_t bytes : {std::size_t{1}, std::size_t{40}, std::size_t{448},
                                  ObjectPool::kLargest, ObjectPool::kLargest + 1}) {
            std::vector<void*> blocks;
            for (int i = 0; i < 300; ++i) {
                void* b = ObjectPool::Allocate(bytes, alignment);
                std::memset(b, i & 0xff, bytes);
                ASSERT_EQ(reinterpret_cast<std::uintptr_t>(b) % alignment, 0u)
                    << bytes << " bytes on " << alignment;
                blocks.push_back(b);
            }
            const std::set<void*> freed(blocks.begin(), blocks.end());
            for (void* b : blocks)
                ObjectPool::Free(b, bytes, alignment);
            if (ObjectPool::pooled() && alignment <= ObjectPool::kChunkAlignment &&
                bytes <= ObjectPool::kLargest) {
                void* again = ObjectPool::Allocate(bytes, alignment);
                EXPECT_EQ(freed.count(again), 1u) << bytes << " bytes on " << alignment;
                ObjectPool::Free(again, bytes, alignment);
            }
        }
    }
}

// A component whose class asks for a line of its own gets one, as every new of it must.
struct alignas(64) Lined final : engine::Component {
    float values[3] = {};
};

TEST(ObjectPoolTest, AnOverAlignedComponentSitsOnItsAlignment) {
    enginetest::EngineFixture engine;
    engine.Load([](engine::Scene& s) {
        for (int i = 0; i < 64; ++i) {
            const Lined& c = s.CreateObject("lined").AddComponent<Lined>();
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(&c) % alignof(Lined), 0u) << i;
        }
    });
}

}  // namespace
