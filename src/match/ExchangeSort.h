#pragma once

#include <algorithm>
#include <cstddef>
#include <type_traits>
#include <utility>
#include <vector>

// The ranking board's exchange sort, largest key first: for each place i, every later entry
// whose key is larger than the one held trades places with it. The order of ties is that sort's,
// and the rankings (and so whole matches) depend on it.
//
// The same exchanges, found faster: a pass at place i trades only with the entries that beat
// everything held so far, so a tree of the keys' maxima finds each of them directly instead of
// scanning the rest of the list. A list sorted half a second ago has few such entries, and each
// pass costs a few steps of the tree instead of a scan.
template <class Key>
class ExchangeSorter {
    static_assert(std::is_unsigned_v<Key>, "a key of 0 pads the tree: keys are unsigned");

public:
    void Reserve(std::size_t n) { tree_.reserve(2 * Leaves(n)); }

    template <class Value>
    void SortDescending(Key* keys, Value* values, std::size_t n) {
        if (n < 2) return;
        Build(keys, n);
        for (std::size_t i = 0; i + 1 < n; ++i) {
            Key key = keys[i];
            Value value = values[i];
            for (std::size_t j = FirstAbove(i + 1, key); j < n; j = FirstAbove(j + 1, key)) {
                std::swap(key, keys[j]);
                std::swap(value, values[j]);
                Set(j, keys[j]);
            }
            keys[i] = key;
            values[i] = value;
            // Place i is done: later passes start after it, and its leaf is never asked again.
        }
    }

private:
    static std::size_t Leaves(std::size_t n) {
        std::size_t leaves = 1;
        while (leaves < n)
            leaves *= 2;
        return leaves;
    }

    void Build(const Key* keys, std::size_t n) {
        leaves_ = Leaves(n);
        tree_.assign(2 * leaves_, Key{0});
        for (std::size_t j = 0; j < n; ++j)
            tree_[leaves_ + j] = keys[j];
        for (std::size_t x = leaves_ - 1; x > 0; --x)
            tree_[x] = std::max(tree_[2 * x], tree_[2 * x + 1]);
    }

    void Set(std::size_t j, Key key) {
        std::size_t x = leaves_ + j;
        tree_[x] = key;
        for (x /= 2; x > 0; x /= 2)
            tree_[x] = std::max(tree_[2 * x], tree_[2 * x + 1]);
    }

    // The first index at or after `from` whose key is above `key`; past the list when none is.
    std::size_t FirstAbove(std::size_t from, Key key) const {
        if (from >= leaves_) return leaves_;
        std::size_t x = leaves_ + from;
        // Up and to the right until a subtree holds a larger key ...
        while (tree_[x] <= key) {
            while (x % 2 == 1)
                x /= 2;
            if (x == 0) return leaves_;  // climbed past the root from its right edge
            ++x;
        }
        // ... then down to its leftmost such leaf.
        while (x < leaves_) {
            x *= 2;
            if (tree_[x] <= key) ++x;
        }
        return x - leaves_;
    }

    std::vector<Key> tree_;  // tree_[1] the root, tree_[leaves_ + j] key j; the padding holds 0
    std::size_t leaves_ = 0;
};
