#pragma once

#include <cstddef>

namespace engine {

// Recycles coroutine frames by size class. Main thread only, like every routine.
class FramePool {
public:
    static void* Allocate(std::size_t size);
    static void Release(void* block, std::size_t size) noexcept;
    static std::size_t cachedBlocks();
};

}  // namespace engine
