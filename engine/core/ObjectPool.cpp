#include "engine/core/ObjectPool.h"

#include <array>
#include <new>
#include <vector>

namespace engine {

namespace {

constexpr std::size_t kStep = 16;
constexpr std::size_t kClasses = ObjectPool::kLargest / kStep;
constexpr std::size_t kChunkBytes = std::size_t{64} * 1024;

// AddressSanitizer must see every object's own allocation to catch a use after free.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif
#else
constexpr bool kPooled = true;
#endif

struct FreeBlock {
    FreeBlock* next;
};

struct SizeClass {
    FreeBlock* free = nullptr;
    char* bump = nullptr;  // the unused rest of the newest chunk
    char* end = nullptr;
};

struct Pools {
    std::array<SizeClass, kClasses> classes{};
    std::vector<void*> chunks;
};

// Never destroyed: objects of static lifetime may be freed after every other static is gone.
Pools& ThePools() {
    static Pools* pools = new Pools();
    return *pools;
}

std::size_t ClassOf(std::size_t bytes) {
    return (bytes + kStep - 1) / kStep - 1;
}

constexpr std::size_t kPlain = __STDCPP_DEFAULT_NEW_ALIGNMENT__;

void* FromHeap(std::size_t bytes, std::size_t alignment) {
    if (alignment > kPlain) return ::operator new (bytes, std::align_val_t{alignment});
    return ::operator new(bytes);
}

void ToHeap(void* block, std::size_t alignment) {
    if (alignment > kPlain) {
        ::operator delete (block, std::align_val_t{alignment});
    } else {
        ::operator delete(block);
    }
}

// The size a block of that alignment takes: a multiple of it, so that every block of its class,
// cut one after another from a chunk's start, keeps it.
std::size_t Aligned(std::size_t bytes, std::size_t alignment) {
    return (bytes + alignment - 1) / alignment * alignment;
}

bool FromPool(std::size_t bytes, std::size_t alignment) {
    return kPooled && bytes != 0 && alignment <= ObjectPool::kChunkAlignment &&
           Aligned(bytes, alignment) <= ObjectPool::kLargest;
}

}  // namespace

void* ObjectPool::Allocate(std::size_t bytes) {
    return Allocate(bytes, kPlain);
}

void ObjectPool::Free(void* block, std::size_t bytes) {
    Free(block, bytes, kPlain);
}

void* ObjectPool::Allocate(std::size_t bytes, std::size_t alignment) {
    if (!FromPool(bytes, alignment)) return FromHeap(bytes, alignment);
    const std::size_t index = ClassOf(Aligned(bytes, alignment));
    SizeClass& c = ThePools().classes[index];
    if (FreeBlock* block = c.free) {
        c.free = block->next;
        return block;
    }
    const std::size_t blockBytes = (index + 1) * kStep;
    if (c.bump == nullptr || static_cast<std::size_t>(c.end - c.bump) < blockBytes) {
        auto* chunk = static_cast<char*>(
            ::operator new (kChunkBytes, std::align_val_t{ObjectPool::kChunkAlignment}));
        ThePools().chunks.push_back(chunk);
        c.bump = chunk;
        c.end = chunk + kChunkBytes;
    }
    void* block = c.bump;
    c.bump += blockBytes;
    return block;
}

bool ObjectPool::pooled() {
    return kPooled;
}

void ObjectPool::Free(void* block, std::size_t bytes, std::size_t alignment) {
    if (block == nullptr) return;
    if (!FromPool(bytes, alignment)) {
        ToHeap(block, alignment);
        return;
    }
    SizeClass& c = ThePools().classes[ClassOf(Aligned(bytes, alignment))];
    auto* freed = static_cast<FreeBlock*>(block);
    freed->next = c.free;
    c.free = freed;
}

}  // namespace engine
