#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Reads the computer players' names.
class PlayerNameManager {
public:
    // Thousands of names; one line this long is no name a board could show.
    static constexpr std::size_t kMaxResourceBytes = 64 * 1024;

    // The text of a text resource; empty (with a log line) when it is missing or larger than
    // kMaxResourceBytes.
    static std::string ReadTextFromResource(std::string_view name);
    // Splits at every line feed only: a carriage return stays, an empty line is an empty name and
    // the text after the last line feed is one more name. The pattern is not used.
    static std::vector<std::string> GetLevelStrings(std::string_view input,
                                                    std::string_view pattern);
};
