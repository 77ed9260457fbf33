/*
 * Reads and writes text under the data folder, loads level texts from the resources and splits
 * text into rows of tokens. Failures come back as plain values: "null" for a file, false for a
 * save, an empty text for a resource and no rows for a bad pattern.
 */
#include "src/data/FileManager.h"

#include <regex>

#include "engine/core/Log.h"
#include "engine/platform/Files.h"
#include "engine/platform/Resources.h"

namespace {
// With operator/ an absolute path would replace the data folder, so path has to be relative.
std::filesystem::path FullPath(const std::string& path) {
    return engine::Files::DataPath() / path;
}
}  // namespace

std::string FileManager::LoadText(const std::string& path) {
    const std::filesystem::path full = FullPath(path);
    engine::Files::BoundedRead read = engine::Files::ReadAtMost(full, kMaxTextBytes);
    if (read.status == engine::Files::ReadStatus::tooLarge)
        engine::Log::Line(full.string() + " is larger than " + std::to_string(kMaxTextBytes) +
                          " bytes: not read");
    // "null" is valid JSON but not an object, so GameDataManager::GetPlayerData returns no profile
    // for it.
    return read.status == engine::Files::ReadStatus::ok ? std::move(read.text) : "null";
}

bool FileManager::WriteAndSaveToTxt(const std::string& content, const std::string& path) {
    const std::filesystem::path full = FullPath(path);
    engine::Log::Line("path " + full.string());
    engine::Log::Line(engine::Files::Exists(full) ? "true" : "exit false");
    // The run said at its start that it saves nothing; one line per save would only repeat it.
    if (engine::Files::ReadOnly()) return false;
    // Comes after the read-only check, so a read-only run stops before the folder is prepared or
    // written to.
    engine::Files::EnsureDataPath();
    if (!engine::Files::WriteAtomic(full, content)) {
        engine::Log::Line("the profile could not be saved; it stays in memory");
        return false;
    }
    return true;
}

std::string FileManager::ReadTextFromResource(const std::string& levelName) {
    std::string text = engine::Resources::LoadText("LevelDatas/" + levelName).value_or("");
    engine::Log::Line(text);
    return text;
}

std::vector<std::vector<std::string>> FileManager::GetLevelStrings(const std::string& input,
                                                                   const std::string& prefix,
                                                                   int n) {
    std::string pattern = prefix;
    // prefix is regex text, not a literal. With prefix "a" and n = 2 the pattern is
    // a(\S+)\s+(\S+)\s+, so the last token needs whitespace after it too.
    for (int i = 0; i < n; ++i)
        pattern += "(\\S+)\\s+";
    engine::Log::Line("p" + pattern);
    std::vector<std::vector<std::string>> rows;
    std::regex expression;
    try {
        expression = std::regex(pattern);
    } catch (const std::regex_error&) {
        engine::Log::Line("bad level pattern: " + pattern);
        return rows;
    }
    for (auto it = std::sregex_iterator(input.begin(), input.end(), expression);
         it != std::sregex_iterator(); ++it) {
        std::vector<std::string> row;
        std::string line;
        // Group 0 is the whole match; the captured tokens start at 1.
        for (std::size_t g = 1; g < it->size(); ++g) {
            row.push_back((*it)[g].str());
            line += row.back() + " ";
        }
        engine::Log::Line(line);
        rows.push_back(std::move(row));
    }
    return rows;
}
