#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <vector>

#include "engine/core/ObjectPool.h"

namespace engine {

// A slot index plus a generation: stale once its object has been destroyed, even when the slot
// has been reused by a newer object.
struct Handle {
    std::uint32_t index = UINT32_MAX;
    std::uint32_t generation = 0;

    friend bool operator==(const Handle&, const Handle&) = default;
};

class Object;

// Process-wide slot table behind every Ref<T>. Main thread only. The slots sit in chunks that
// never move, so a link may keep the address of its slot's generation and tell whether its target
// lives by one comparison, without looking the slot up.
class Registry {
public:
    static Handle Acquire(Object* object);
    static void Release(Handle handle);
    static bool Alive(Handle handle) {
        return handle.index < count_ && SlotAt(handle.index).generation == handle.generation &&
               SlotAt(handle.index).object != nullptr;
    }
    // Where the generation of a slot handed out by Acquire lives, for as long as the process does;
    // it changes when the slot's object goes.
    static const std::uint32_t* GenerationOf(std::uint32_t index) {
        return &SlotAt(index).generation;
    }
    static std::size_t LiveCount();

private:
    struct Slot {
        Object* object = nullptr;
        std::uint32_t generation = 1;
    };
    static constexpr std::uint32_t kChunkBits = 12;
    static constexpr std::uint32_t kChunkSlots = 1u << kChunkBits;
    static Slot& SlotAt(std::uint32_t index) {
        return chunks_[index >> kChunkBits][index & (kChunkSlots - 1)];
    }
    static inline std::vector<std::unique_ptr<Slot[]>> chunks_;
    static inline std::uint32_t count_ = 0;
    static inline std::vector<std::uint32_t> freeList_;
};

// Base of everything a Ref<T> can point at: game objects and components.
class Object {
public:
    Object() : handle_(Registry::Acquire(this)) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() { Registry::Release(handle_); }

    Handle handle() const { return handle_; }

    // Every game object and component from the pool (see ObjectPool). The sized delete gets the
    // size of the most derived class, as the destructor is virtual.
    static void* operator new(std::size_t bytes) { return ObjectPool::Allocate(bytes); }
    static void operator delete(void* block, std::size_t bytes) { ObjectPool::Free(block, bytes); }
    // A class that asks for a wider alignment (a record on a cache line of its own) gets it.
    static void* operator new(std::size_t bytes, std::align_val_t alignment) {
        return ObjectPool::Allocate(bytes, static_cast<std::size_t>(alignment));
    }
    static void operator delete(void* block, std::size_t bytes, std::align_val_t alignment) {
        ObjectPool::Free(block, bytes, static_cast<std::size_t>(alignment));
    }

private:
    Handle handle_;
};

}  // namespace engine
