#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Text files in the persistent data folder, and text resources.
class FileManager {
public:
    // Far above any save file; a longer file is refused before it is read whole.
    static constexpr std::size_t kMaxTextBytes = std::size_t{1} << 20;
    // The whole file, or the text "null" when it does not exist, cannot be read or is longer
    // than kMaxTextBytes (logged).
    static std::string LoadText(const std::string& path);
    // Replaces the file's content. The write is atomic: a crash leaves the old or the new content.
    // Returns false (and logs) when it cannot be written; the game goes on with what it has.
    static bool WriteAndSaveToTxt(const std::string& content, const std::string& path);
    static std::string ReadTextFromResource(const std::string& levelName);
    // Rows of captured tokens: prefix followed by n copies of (\S+)\s+.
    static std::vector<std::vector<std::string>> GetLevelStrings(const std::string& input,
                                                                 const std::string& prefix, int n);
};
