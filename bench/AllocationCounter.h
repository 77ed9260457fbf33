#pragma once

#include <atomic>
#include <cstddef>

// Counts heap allocations made through operator new while counting is switched on.
namespace bench {

std::atomic<bool>& CountingAllocations();
std::size_t AllocationCount();

class CountAllocations {
public:
    CountAllocations();
    ~CountAllocations();
    std::size_t count() const;

private:
    std::size_t start_;
};

}  // namespace bench
