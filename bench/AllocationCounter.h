#pragma once

#include <cstddef>

// Counts heap allocations made through operator new while a CountAllocations is alive. Linked
// into the benchmarks and into the draw tests, which replace the global operator new with it.
namespace bench {

class CountAllocations {
public:
    CountAllocations();
    ~CountAllocations();
    std::size_t count() const;

private:
    std::size_t start_;
};

}  // namespace bench
