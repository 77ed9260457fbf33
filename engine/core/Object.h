#pragma once

#include <cstddef>
#include <cstdint>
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

// Process-wide slot table behind every Ref<T>. Main thread only.
class Registry {
public:
    static Handle Acquire(Object* object);
    static void Release(Handle handle);
    // Inline and guard-free: every Ref read in the match goes through here.
    static bool Alive(Handle handle) {
        return handle.index < slots_.size() &&
               slots_[handle.index].generation == handle.generation &&
               slots_[handle.index].object != nullptr;
    }
    static std::size_t LiveCount();

private:
    struct Slot {
        Object* object = nullptr;
        std::uint32_t generation = 1;
    };
    static inline std::vector<Slot> slots_;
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

private:
    Handle handle_;
};

}  // namespace engine
