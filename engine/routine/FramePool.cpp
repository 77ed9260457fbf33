#include "engine/routine/FramePool.h"

#include <new>
#include <vector>

#include "engine/routine/Routine.h"

namespace engine {

namespace {
constexpr std::size_t kGranule = 64;
constexpr std::size_t kClasses = 32;  // frames up to 2 KiB are pooled; larger ones are rare
constexpr std::size_t kMaxCachedPerClass = 256;
// The small classes, where every routine of the game falls, start with blocks in hand, and an
// empty class gets a batch: a routine that first runs (or restarts itself) in the middle of play
// then takes a block without a trip to the heap.
constexpr std::size_t kWarmClasses = 4;
// 32 rather than 8: a crowd of 50 runs dry once more in a long match, where 8 was a refill.
constexpr std::size_t kBatch = 32;

void Refill(std::vector<void*>& list, std::size_t c) {
    list.reserve(kMaxCachedPerClass);
    for (std::size_t i = 0; i < kBatch; ++i)
        list.push_back(::operator new((c + 1) * kGranule));
}

struct Pool {
    std::vector<void*> free[kClasses];
    Pool() {
        for (std::size_t c = 0; c < kWarmClasses; ++c)
            Refill(free[c], c);
    }
    ~Pool() {
        for (auto& list : free) {
            for (void* block : list)
                ::operator delete(block);
        }
    }
};

Pool& ThePool() {
    static Pool pool;
    return pool;
}

std::size_t ClassOf(std::size_t size) {
    return (size + kGranule - 1) / kGranule - 1;
}
}  // namespace

void* FramePool::Allocate(std::size_t size) {
    const std::size_t c = ClassOf(size);
    if (c >= kClasses) return ::operator new(size);
    auto& list = ThePool().free[c];
    if (list.empty()) Refill(list, c);
    void* block = list.back();
    list.pop_back();
    return block;
}

void FramePool::Release(void* block, std::size_t size) noexcept {
    const std::size_t c = ClassOf(size);
    if (c >= kClasses) {
        ::operator delete(block);
        return;
    }
    auto& list = ThePool().free[c];
    if (list.size() >= kMaxCachedPerClass) {
        ::operator delete(block);
        return;
    }
    if (list.capacity() == 0) {
        // Reserved once, so the push below never allocates inside this noexcept delete.
        try {
            list.reserve(kMaxCachedPerClass);
        } catch (...) {
            ::operator delete(block);
            return;
        }
    }
    list.push_back(block);
}

std::size_t FramePool::cachedBlocks() {
    std::size_t n = 0;
    for (const auto& list : ThePool().free)
        n += list.size();
    return n;
}

void* Routine::promise_type::operator new(std::size_t size) {
    return FramePool::Allocate(size);
}

void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
    FramePool::Release(frame, size);
}

}  // namespace engine
