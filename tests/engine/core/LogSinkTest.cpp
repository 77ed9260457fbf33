#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"

using engine::Log;

namespace {

// The line numbered i, `size` bytes long (at least its number, but for an empty one), unlike
// every other non-empty one.
std::string LineOf(std::size_t i, std::size_t size) {
    if (size == 0) return {};
    std::string line = std::to_string(i) + ':';
    while (line.size() < size)
        line += static_cast<char>('a' + (i + line.size()) % 26);
    return line;
}

// The in-memory sink keeps the most recent lines, whole and in order, through many wraps of its
// storage, whatever their sizes.
TEST(LogSinkTest, KeepsTheMostRecentLinesWholeAndInOrder) {
    struct Case {
        const char* what;
        std::size_t (*size)(std::size_t i);
    };
    const Case cases[] = {
        {"short lines", [](std::size_t) -> std::size_t { return 10; }},
        {"empty and long ones mixed",
         [](std::size_t i) -> std::size_t { return (i * 7919) % 3001; }},
        {"many empty", [](std::size_t i) -> std::size_t { return i % 3 ? 0 : 700; }},
        // Each lap of the storage lands on the last one's places, empty lines among them.
        {"empty lines in step with the storage",
         [](std::size_t i) -> std::size_t { return i % 2 ? 0 : 1024; }},
    };
    const bool echo = Log::echo();
    Log::SetEcho(false);
    for (const Case& c : cases) {
        Log::Clear();
        std::vector<std::string> written;
        for (std::size_t i = 0; i < 9000; ++i) {
            written.push_back(LineOf(i, c.size(i)));
            Log::Line(written.back());
        }
        const std::vector<std::string> kept = Log::Lines();
        ASSERT_LE(kept.size(), Log::kSinkCapacity) << c.what;
        const std::vector<std::string> tail(written.end() - static_cast<long>(kept.size()),
                                            written.end());
        EXPECT_EQ(kept, tail) << c.what;
        // Not dropped too eagerly: the last 32 KiB of lines at least (or the whole ring of lines).
        std::size_t bytes = 0, recent = 0;
        for (auto it = written.rbegin(); it != written.rend() && recent < Log::kSinkCapacity;
             ++it) {
            bytes += it->size();
            if (bytes > 32 * 1024) break;
            ++recent;
        }
        EXPECT_GE(kept.size(), recent) << c.what;
    }
    Log::Clear();
    Log::SetEcho(echo);
}

}  // namespace
