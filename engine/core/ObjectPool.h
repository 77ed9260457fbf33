#pragma once

#include <cstddef>

namespace engine {

// Where game objects and components live: blocks of one size class side by side in large chunks,
// so that the thousands of creatures of a crowd, made one after another, sit one after another
// in memory and a frame's walk over them streams instead of hopping across the heap. Freed
// blocks are reused for the next object of their size; chunks stay until the process ends.
// Main thread only, as every engine object.
class ObjectPool {
public:
    static void* Allocate(std::size_t bytes);
    static void Free(void* block, std::size_t bytes);
    // The same for a class that asks for more than new's usual alignment; Free is told it too.
    static void* Allocate(std::size_t bytes, std::size_t alignment);
    static void Free(void* block, std::size_t bytes, std::size_t alignment);
    // False under AddressSanitizer, which must see each object's own allocation.
    static bool pooled();

    // Size classes step by 16 bytes up to this; larger objects go to the general heap.
    static constexpr std::size_t kLargest = 2048;
    // Chunks start on this boundary, so a class whose blocks are a multiple of an alignment up to
    // it keeps that alignment; a larger one goes to the general heap.
    static constexpr std::size_t kChunkAlignment = 64;
};

}  // namespace engine
