#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Plain diagnostic lines, without levels: to stderr and to a bounded in-memory sink that tests
// read.
class Log {
public:
    static void Line(std::string_view text);

    // The most recent lines, oldest first (at most kSinkCapacity).
    static std::vector<std::string> Lines();
    static bool Contains(std::string_view fragment);
    static void Clear();

    // stderr echo can be silenced for bulk headless runs; the sink always records.
    static void SetEcho(bool echo);

    static constexpr std::size_t kSinkCapacity = 4096;
};

}  // namespace engine
