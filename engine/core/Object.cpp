#include "engine/core/Object.h"

namespace engine {

std::vector<Registry::Slot>& Registry::Slots() {
    static std::vector<Slot> slots;
    return slots;
}

std::vector<std::uint32_t>& Registry::FreeList() {
    static std::vector<std::uint32_t> freeList;
    return freeList;
}

Handle Registry::Acquire(Object* object) {
    auto& slots = Slots();
    auto& freeList = FreeList();
    std::uint32_t index;
    if (!freeList.empty()) {
        index = freeList.back();
        freeList.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots.size());
        slots.emplace_back();
    }
    slots[index].object = object;
    return Handle{index, slots[index].generation};
}

void Registry::Release(Handle handle) {
    auto& slots = Slots();
    if (handle.index >= slots.size() || slots[handle.index].generation != handle.generation) return;
    slots[handle.index].object = nullptr;
    ++slots[handle.index].generation;
    FreeList().push_back(handle.index);
}

std::size_t Registry::LiveCount() {
    return Slots().size() - FreeList().size();
}

}  // namespace engine
