#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Plain diagnostic lines, without levels: to stderr, to a log file when one is set, and to a
// bounded in-memory sink that tests read.
class Log {
public:
    static void Line(std::string_view text);

    // The most recent lines, oldest first (at most kSinkCapacity).
    static std::vector<std::string> Lines();
    static bool Contains(std::string_view fragment);
    static void Clear();

    // stderr echo can be silenced for bulk headless runs; the sink always records.
    static void SetEcho(bool echo);
    static bool echo();

    // Appends every line to this file from now on. Once the file passes maxBytes (found at open or
    // while writing) it is moved to "<file>.1", replacing an older one, and a fresh file begins:
    // the log never takes more than about twice maxBytes. False, with the reason on stderr, when
    // the file cannot be opened; lines then go on to the other sinks. The file is never written
    // through a symbolic link nor to a FIFO or device; `open`, when given, opens it for appending
    // instead (a descriptor, or -1), e.g. to keep such an entry aside first.
    using FileOpener = int (*)(const std::filesystem::path& file);
    static bool SetFile(const std::filesystem::path& file, std::uintmax_t maxBytes = kMaxFileBytes,
                        FileOpener open = nullptr);
    static void CloseFile();
    static std::filesystem::path RotatedName(const std::filesystem::path& file);

    static constexpr std::size_t kSinkCapacity = 4096;
    static constexpr std::uintmax_t kMaxFileBytes = 1u << 20;
};

}  // namespace engine
