#include "engine/core/Object.h"

namespace engine {

Handle Registry::Acquire(Object* object) {
    auto& freeList = freeList_;
    std::uint32_t index;
    if (!freeList.empty()) {
        index = freeList.back();
        freeList.pop_back();
    } else {
        index = count_++;
        if ((index >> kChunkBits) >= chunks_.size()) {
            chunks_.push_back(std::make_unique<Slot[]>(kChunkSlots));
            // Room for every slot on the free list: a release in the middle of play never
            // allocates.
            freeList.reserve(chunks_.size() * kChunkSlots);
        }
    }
    Slot& slot = SlotAt(index);
    slot.object = object;
    return Handle{index, slot.generation};
}

void Registry::Release(Handle handle) {
    if (handle.index >= count_) return;
    Slot& slot = SlotAt(handle.index);
    if (slot.generation != handle.generation) return;
    slot.object = nullptr;
    ++slot.generation;
    freeList_.push_back(handle.index);
}

std::size_t Registry::LiveCount() {
    return count_ - freeList_.size();
}

}  // namespace engine
