#include "AllocationCounter.h"

#include <cstdlib>
#include <new>

namespace {
std::atomic<std::size_t> gAllocations{0};
std::atomic<bool> gCounting{false};

void* Allocate(std::size_t size) {
    if (gCounting.load(std::memory_order_relaxed))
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

std::atomic<bool>& CountingAllocations() {
    return gCounting;
}
std::size_t AllocationCount() {
    return gAllocations.load();
}

CountAllocations::CountAllocations() : start_(gAllocations.load()) {
    gCounting = true;
}
CountAllocations::~CountAllocations() {
    gCounting = false;
}
std::size_t CountAllocations::count() const {
    return gAllocations.load() - start_;
}

}  // namespace bench
