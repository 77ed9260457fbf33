// The computer players' names resource: its text split into names as the welcome screen and the
// arena do (PlayerNameManager::GetLevelStrings). The names, joined again with line feeds, must
// give back the text, so no byte is lost, added or moved.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "fuzz/Check.h"
#include "src/data/PlayerNameManager.h"

using fuzz::Require;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetEcho(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(bytes), size);
    // The welcome screen passes "\n" and the arena "" as the unused pattern.
    const std::vector<std::string> names = PlayerNameManager::GetLevelStrings(text, "\n");
    Require(names == PlayerNameManager::GetLevelStrings(text, ""), "the pattern is not used");
    const auto feeds = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
    Require(names.size() == feeds + 1, "one name more than line feeds");
    std::string joined;
    for (std::size_t i = 0; i < names.size(); ++i) {
        Require(names[i].find('\n') == std::string::npos, "no line feed inside a name");
        if (i > 0) joined += '\n';
        joined += names[i];
    }
    Require(joined == text, "the names joined give back the text");
    return 0;
}
