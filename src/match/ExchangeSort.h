#pragma once

#include <cstddef>
#include <utility>

// The ranking board's exchange sort, largest key first: for each place i, every later entry
// whose key is larger trades places with the one at i. The entry at i is held in hand while the
// rest is scanned, and the keys sit apart from the values, so a scan reads one small array; the
// exchanges, and so the order of ties, are those of the plain double loop.
template <class Key, class Value>
void ExchangeSortDescending(Key* keys, Value* values, std::size_t n) {
    for (std::size_t i = 0; i + 1 < n; ++i) {
        Key key = keys[i];
        Value value = values[i];
        for (std::size_t j = i + 1; j < n; ++j) {
            if (keys[j] > key) {
                std::swap(key, keys[j]);
                std::swap(value, values[j]);
            }
        }
        keys[i] = key;
        values[i] = value;
    }
}
