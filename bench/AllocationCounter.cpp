#include "AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<std::size_t> gAllocations{0};
std::atomic<int> gCounting{0};  // nested counters are fine

void* Allocate(std::size_t size) {
    if (gCounting.load(std::memory_order_relaxed) > 0)
        gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

namespace bench {

CountAllocations::CountAllocations() : start_(gAllocations.load()) {
    gCounting.fetch_add(1);
}
CountAllocations::~CountAllocations() {
    gCounting.fetch_sub(1);
}
std::size_t CountAllocations::count() const {
    return gAllocations.load() - start_;
}

}  // namespace bench
