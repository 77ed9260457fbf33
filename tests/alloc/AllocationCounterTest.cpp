#include <gtest/gtest.h>

#include <malloc.h>

#include <cstdlib>
#include <cstring>
#include <new>

#include "AllocationCounter.h"

namespace {

// Kept where the compiler cannot see them die, so no allocation below is optimised away.
void* volatile gKept = nullptr;

struct Way {
    const char* name;
    void (*allocate)();
    void (*release)();
};

void Free() {
    std::free(gKept);
}

// Each way into the heap counts once: not zero (a call the counter misses), not two (operator new
// counted on top of the malloc under it).
const Way kWays[] = {
    {"malloc", [] { gKept = std::malloc(24); }, Free},
    {"calloc", [] { gKept = std::calloc(3, 8); }, Free},
    {"realloc of nothing", [] { gKept = std::realloc(nullptr, 24); }, Free},
    {"aligned_alloc", [] { gKept = std::aligned_alloc(64, 128); }, Free},
    {"posix_memalign",
     [] {
         void* p = nullptr;
         if (posix_memalign(&p, 64, 128) == 0) gKept = p;
     },
     Free},
    {"memalign", [] { gKept = memalign(64, 128); }, Free},
    {"strdup (inside the C library)", [] { gKept = strdup("a string that is long enough"); }, Free},
    {"operator new", [] { gKept = new int(7); }, [] { delete static_cast<int*>(gKept); }},
    {"operator new[]", [] { gKept = new char[40]; }, [] { delete[] static_cast<char*>(gKept); }},
    {"aligned operator new", [] { gKept = ::operator new (256, std::align_val_t{128}); },
     [] { ::operator delete (gKept, std::align_val_t{128}); }},
};

TEST(AllocationCounterTest, EveryWayIntoTheHeapCountsOnce) {
    for (const Way& way : kWays) {
        std::size_t counted = 0;
        {
            bench::CountAllocations counting(false);
            way.allocate();
            counted = counting.count();
        }
        way.release();
        EXPECT_EQ(counted, 1u) << way.name;
    }
}

TEST(AllocationCounterTest, CountsOnlyWhileACounterLives) {
    std::size_t counted = 0;
    {
        bench::CountAllocations outer(false);
        gKept = std::malloc(24);
        Free();
        {
            bench::CountAllocations inner(false);
            EXPECT_EQ(inner.count(), 0u);
        }
        counted = outer.count();
    }
    gKept = std::malloc(24);  // after: not counted by anyone
    Free();
    EXPECT_EQ(counted, 1u);
}

}  // namespace
