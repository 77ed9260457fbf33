#include "engine/core/TransformStore.h"

#include <algorithm>

#include "engine/core/Transform.h"

namespace engine {

TransformId TransformStore::Acquire(Transform& owner) {
    std::uint32_t slot;
    if (!free_.empty()) {
        // The lowest free slot: objects made together stay together in the arrays.
        const auto lowest = std::min_element(free_.begin(), free_.end());
        slot = *lowest;
        *lowest = free_.back();
        free_.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(owner_.size());
        position_.emplace_back();
        rot_.emplace_back();
        scale_.emplace_back();
        root_.push_back(1);
        state_.push_back(kMatrixStale);
        moved_.push_back(kUntracked);
        owner_.push_back(nullptr);
        generation_.push_back(1);
        onReadParent_.push_back(kNoSlot);
        // Room to free every slot, and to list every slot as moved: neither a death nor a move
        // allocates.
        if (free_.capacity() < owner_.capacity()) free_.reserve(owner_.capacity());
        if (movedList_.capacity() < owner_.capacity()) movedList_.reserve(owner_.capacity());
    }
    position_[slot] = glm::vec3(0.0f);
    rot_[slot] = Rot{};
    scale_[slot] = glm::vec3(1.0f);
    root_[slot] = 1;
    state_[slot] = kMatrixStale;
    onReadParent_[slot] = kNoSlot;
    owner_[slot] = &owner;
    // A reused slot may still stand in the moved list (its readers skip it): only its tracking
    // starts over.
    moved_[slot] |= kUntracked;
    return TransformId{slot, generation_[slot]};
}

void TransformStore::Release(TransformId id) {
    assert(Alive(id) && "releasing a transform slot twice");
    if (!Alive(id)) return;
    owner_[id.slot] = nullptr;
    ++generation_[id.slot];
    // A released slot in the moved list is skipped by its readers until its next owner moves.
    free_.push_back(id.slot);
}

glm::vec3 TransformStore::ChildWorldPosition(std::uint32_t slot) const {
    return owner_[slot]->position();
}

}  // namespace engine
