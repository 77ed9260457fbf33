#pragma once

#include <string>
#include <string_view>
#include <vector>

// Reads the computer players' names.
class PlayerNameManager {
public:
    // The text of a text resource; empty (with a log line) when it is missing.
    static std::string ReadTextFromResource(std::string_view name);
    // Splits at every line feed only: a carriage return stays, an empty line is an empty name and
    // the text after the last line feed is one more name. The pattern is not used.
    static std::vector<std::string> GetLevelStrings(std::string_view input,
                                                    std::string_view pattern);
};
