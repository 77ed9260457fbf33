#pragma once

#include <cassert>
#include <cstdint>
#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Rot.h"

namespace engine {

class Transform;

// A transform's place in its scene's dense arrays; stale once released, even after reuse.
struct TransformId {
    std::uint32_t slot = UINT32_MAX;
    std::uint32_t generation = 0;

    friend bool operator==(const TransformId&, const TransformId&) = default;
};

// The local values of every transform of one scene, side by side in arrays indexed by a dense
// slot: what the match reads and writes in its tightest loops streams through a few arrays
// instead of visiting one object per creature. Transform is the view onto its slot.
class TransformStore {
public:
    TransformStore() = default;
    TransformStore(const TransformStore&) = delete;
    TransformStore& operator=(const TransformStore&) = delete;

    TransformId Acquire(Transform& owner);
    void Release(TransformId id);
    bool Alive(TransformId id) const {
        return id.slot < generation_.size() && generation_[id.slot] == id.generation &&
               owner_[id.slot] != nullptr;
    }

    std::size_t capacity() const { return owner_.size(); }
    Transform* owner(std::uint32_t slot) const { return owner_[slot]; }

    // Local values; a root's are its world values. The facing is a turn about z; a transform
    // turned out of the plane keeps its full rotation itself.
    glm::vec3& position(std::uint32_t slot) { return position_[slot]; }
    const glm::vec3& position(std::uint32_t slot) const { return position_[slot]; }
    Rot& rot(std::uint32_t slot) { return rot_[slot]; }
    const Rot& rot(std::uint32_t slot) const { return rot_[slot]; }
    glm::vec3& scale(std::uint32_t slot) { return scale_[slot]; }
    const glm::vec3& scale(std::uint32_t slot) const { return scale_[slot]; }
    bool isRoot(std::uint32_t slot) const { return root_[slot] != 0; }
    // The arrays themselves, for sweeps that read many slots; valid until the next Acquire.
    const glm::vec3* positions() const { return position_.data(); }
    const std::uint8_t* roots() const { return root_.data(); }
    // World position of a live slot: straight from the array for a root.
    glm::vec3 WorldPosition(std::uint32_t slot) const {
        return root_[slot] ? position_[slot] : ChildWorldPosition(slot);
    }
    void SetRoot(std::uint32_t slot, bool root) { root_[slot] = root ? 1 : 0; }
    // The parent's slot of a transform that follows its parent on read (Follow::OnRead), else
    // kNoSlot: its world values are the parent's and its local ones, with no cache to keep, so
    // the broadphase may work out its circle from these arrays alone.
    static constexpr std::uint32_t kNoSlot = UINT32_MAX;
    std::uint32_t onReadParent(std::uint32_t slot) const { return onReadParent_[slot]; }
    void SetOnReadParent(std::uint32_t slot, std::uint32_t parent) { onReadParent_[slot] = parent; }

    // Slots whose world values changed since the last ClearMoved, each once, in the order of their
    // first change: the broadphase catches up with them in one pass. Only tracked slots are
    // listed (the broadphase tracks those that hold a collider): most transforms, a label or a
    // bar, have no reader of their moves, and a crowd's move would list them all.
    void MarkMoved(std::uint32_t slot) {
        if (moved_[slot]) return;  // listed already, or untracked
        moved_[slot] = kMarked;
        movedList_.push_back(slot);
    }
    std::span<const std::uint32_t> moved() const { return movedList_; }
    void ClearMoved() {
        for (std::uint32_t slot : movedList_)
            moved_[slot] &= static_cast<std::uint8_t>(~kMarked);
        movedList_.clear();
    }
    // A newly acquired slot is untracked. Tracking starts with the next move: whoever tracks a
    // slot takes its values as they stand when it starts.
    void SetTracked(std::uint32_t slot, bool tracked) {
        moved_[slot] = static_cast<std::uint8_t>(tracked ? (moved_[slot] & ~kUntracked)
                                                         : (moved_[slot] | kUntracked));
    }
    bool tracked(std::uint32_t slot) const { return (moved_[slot] & kUntracked) == 0; }

    // What a transform keeps of its own state here, beside its values: a root that nobody
    // watches, turned in the plane, then moves by the arrays alone, without a visit to its object.
    enum State : std::uint8_t {
        kMatrixStale = 1,  // its cached world matrix is out of date
        kSpatial = 2,      // turned out of the plane
        kWatched = 4,      // someone listens, or it has children: a move tells them
    };
    bool Has(std::uint32_t slot, State bit) const { return (state_[slot] & bit) != 0; }
    void Set(std::uint32_t slot, State bit, bool on) {
        state_[slot] = static_cast<std::uint8_t>(on ? (state_[slot] | bit) : (state_[slot] & ~bit));
    }
    bool plainRoot(std::uint32_t slot) const {
        return root_[slot] != 0 && (state_[slot] & (kSpatial | kWatched)) == 0;
    }
    // A plain root's move, as its Transform's own setters make it.
    void MovePlainRoot(std::uint32_t slot, const glm::vec3& position) {
        assert(plainRoot(slot));
        position_[slot] = position;
        state_[slot] |= kMatrixStale;
        MarkMoved(slot);
    }
    void MovePlainRoot(std::uint32_t slot, const glm::vec3& position, const Rot& rot) {
        assert(plainRoot(slot));
        position_[slot] = position;
        rot_[slot] = rot;
        state_[slot] |= kMatrixStale;
        MarkMoved(slot);
    }

private:
    glm::vec3 ChildWorldPosition(std::uint32_t slot) const;

    std::vector<glm::vec3> position_;
    std::vector<Rot> rot_;
    std::vector<glm::vec3> scale_;
    std::vector<std::uint8_t> root_;
    std::vector<std::uint8_t> state_;
    // Per slot: kMarked while in the moved list, kUntracked while nobody reads its moves.
    static constexpr std::uint8_t kMarked = 1, kUntracked = 2;
    std::vector<std::uint8_t> moved_;
    std::vector<Transform*> owner_;
    std::vector<std::uint32_t> generation_;
    std::vector<std::uint32_t> free_;
    std::vector<std::uint32_t> movedList_;
    std::vector<std::uint32_t> onReadParent_;
};

}  // namespace engine
