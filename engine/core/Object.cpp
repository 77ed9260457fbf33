#include "engine/core/Object.h"

namespace engine {

Handle Registry::Acquire(Object* object) {
    auto& slots = slots_;
    auto& freeList = freeList_;
    std::uint32_t index;
    if (!freeList.empty()) {
        index = freeList.back();
        freeList.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots.size());
        slots.emplace_back();
        // Room for every slot on the free list: a release in the middle of play never allocates.
        if (freeList.capacity() < slots.capacity()) freeList.reserve(slots.capacity());
    }
    slots[index].object = object;
    return Handle{index, slots[index].generation};
}

void Registry::Release(Handle handle) {
    auto& slots = slots_;
    if (handle.index >= slots.size() || slots[handle.index].generation != handle.generation) return;
    slots[handle.index].object = nullptr;
    ++slots[handle.index].generation;
    freeList_.push_back(handle.index);
}

std::size_t Registry::LiveCount() {
    return slots_.size() - freeList_.size();
}

}  // namespace engine
