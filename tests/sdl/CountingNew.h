#pragma once

#include <cstddef>

// Counts the heap allocations made through operator new while a Counting is alive.
namespace sdltest {

class Counting {
public:
    Counting();
    ~Counting();
    std::size_t count() const;

private:
    std::size_t start_;
};

}  // namespace sdltest
