/*
 * Loads a text resource and cuts text into lines, each a string of its own that does not depend on
 * the input.
 */
#include "src/data/PlayerNameManager.h"

#include "engine/platform/Resources.h"

std::string PlayerNameManager::ReadTextFromResource(std::string_view name) {
    return engine::Resources::LoadText(name, kMaxResourceBytes).value_or(std::string());
}

std::vector<std::string> PlayerNameManager::GetLevelStrings(std::string_view input,
                                                            std::string_view) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (true) {
        std::size_t end = input.find('\n', start);
        // The rest is the last name, so "a\nb\n" gives "a", "b" and "", and empty input gives one
        // empty string.
        if (end == std::string_view::npos) {
            lines.emplace_back(input.substr(start));
            return lines;
        }
        lines.emplace_back(input.substr(start, end - start));
        start = end + 1;
    }
}
