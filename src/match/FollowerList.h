#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class Body;
class Item;

// A Body's followers, in order of capture. Anyone may read it; only the Body changes it, because
// the Body keeps each follower's index and position beside the list and must see every change.
// Each follower's transform slot stands beside it, index for index, on the same line: the
// Items' step reads the two together.
class FollowerList {
public:
    using const_iterator = std::vector<Item*>::const_iterator;

    std::size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    Item* operator[](std::size_t i) const { return items_[i]; }
    Item* front() const { return items_.front(); }
    Item* back() const { return items_.back(); }
    const_iterator begin() const { return items_.begin(); }
    const_iterator end() const { return items_.end(); }
    operator const std::vector<Item*>&() const { return items_; }
    const std::vector<std::uint32_t>& slots() const { return slots_; }

private:
    friend class Body;
    std::vector<Item*> items_;
    std::vector<std::uint32_t> slots_;
};
