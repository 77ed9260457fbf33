#pragma once

#include <cstddef>

// Counts heap allocations while a CountAllocations is alive, at malloc: malloc, calloc, realloc,
// the aligned allocators and operator new (which calls malloc) alike, on every thread. Linked into
// the benchmarks and the tests that count, whose executables it gives these symbols to. Under
// AddressSanitizer, whose allocator owns malloc, it counts through the sanitizer's hooks instead.
//
// SWARM_ALLOC_TRACE=1 prints the call stack of every counted allocation on stderr, of the counters
// made with `trace` on; tools/alloc-callers groups them by caller.
namespace bench {

class CountAllocations {
public:
    explicit CountAllocations(bool trace = true);
    ~CountAllocations();
    CountAllocations(const CountAllocations&) = delete;
    CountAllocations& operator=(const CountAllocations&) = delete;
    std::size_t count() const;

private:
    std::size_t start_;
    bool traced_;
};

// A line in the allocation trace (when SWARM_ALLOC_TRACE is on), to mark where a run stands.
void TraceNote(const char* line);

}  // namespace bench
