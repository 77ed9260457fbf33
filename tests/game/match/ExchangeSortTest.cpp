#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "src/match/ExchangeSort.h"

namespace {

// The plain double loop whose exchanges the ranking must keep: ties come out in its order.
void PlainExchangeSort(std::vector<std::uint32_t>& keys, std::vector<int>& values) {
    for (std::size_t i = 0; i + 1 < keys.size(); ++i) {
        for (std::size_t j = i + 1; j < keys.size(); ++j) {
            if (keys[j] > keys[i]) {
                std::swap(keys[i], keys[j]);
                std::swap(values[i], values[j]);
            }
        }
    }
}

std::vector<int> Identity(std::size_t n) {
    std::vector<int> v(n);
    for (std::size_t i = 0; i < n; ++i)
        v[i] = static_cast<int>(i);
    return v;
}

// Sorts with one sorter, as a match does every half second, and compares each list with the
// plain loop's: the values say where every entry went, so a tie out of order shows.
void ExpectSameAsPlain(ExchangeSorter<std::uint32_t>& sorter, std::vector<std::uint32_t> keys,
                       const std::string& what) {
    std::vector<std::uint32_t> expectedKeys = keys;
    std::vector<int> expected = Identity(keys.size());
    PlainExchangeSort(expectedKeys, expected);
    std::vector<int> values = Identity(keys.size());
    sorter.SortDescending(keys.data(), values.data(), keys.size());
    EXPECT_EQ(keys, expectedKeys) << what;
    EXPECT_EQ(values, expected) << what;
}

TEST(ExchangeSortTest, ExchangesAsThePlainLoop) {
    ExchangeSorter<std::uint32_t> sorter;
    const std::vector<std::pair<std::string, std::vector<std::uint32_t>>> cases = {
        {"empty", {}},
        {"one", {7}},
        {"two in order", {3, 1}},
        {"two reversed", {1, 3}},
        {"ties only", {2, 2, 2, 2, 2}},
        {"ascending", {0, 1, 2, 3, 4, 5, 6, 7, 8}},
        {"descending", {9, 8, 7, 6, 5, 4, 3, 2, 1, 0}},
        // Records past ties: a later larger key displaces the held one into its place.
        {"ties then records", {1, 3, 1, 3, 2, 5, 5, 0, 4, 5}},
        {"zeros and the maximum", {0, 0, 0xFFFFFFFFu, 0, 1, 0xFFFFFFFFu, 0}},
        {"a power of two long", {4, 1, 4, 2, 8, 1, 0, 4}},
        {"one past a power of two", {4, 1, 4, 2, 8, 1, 0, 4, 6}},
    };
    for (const auto& [what, keys] : cases)
        ExpectSameAsPlain(sorter, keys, what);
}

TEST(ExchangeSortTest, RandomListsAndAMatchsResorts) {
    ExchangeSorter<std::uint32_t> sorter;
    std::mt19937 random(12345);
    // Lists of every length up to a crowd's, with few distinct counts (many ties) or many.
    for (std::size_t n : {3u, 17u, 64u, 65u, 200u, 2001u}) {
        for (std::uint32_t range : {2u, 10u, 1000u}) {
            std::uniform_int_distribution<std::uint32_t> key(0, range - 1);
            std::vector<std::uint32_t> keys(n);
            for (auto& k : keys)
                k = key(random);
            ExpectSameAsPlain(sorter, keys, "random n=" + std::to_string(n));
            // The next ranking sorts the last one's order with a few counts changed.
            std::vector<std::uint32_t> sorted = keys;
            std::vector<int> ignored = Identity(n);
            PlainExchangeSort(sorted, ignored);
            std::uniform_int_distribution<std::size_t> at(0, n - 1);
            for (int change = 0; change < 5; ++change)
                sorted[at(random)] += key(random);
            ExpectSameAsPlain(sorter, sorted, "resorted n=" + std::to_string(n));
        }
    }
}

}  // namespace
