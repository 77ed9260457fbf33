// The computer players' names resource: its text split into names as the welcome screen and the
// arena do (PlayerNameManager::GetLevelStrings). The names, joined again with line feeds, must
// give back the text, so no byte is lost, added or moved. Then the same bytes as the resource of
// a headless match: its JSON report must be valid JSON, and so valid UTF-8, whatever they hold.
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "app/CommandLine.h"
#include "app/MatchRun.h"
#include "engine/core/Log.h"
#include "engine/platform/Files.h"
#include "engine/platform/MemoryPrefsStore.h"
#include "engine/platform/PrefsStore.h"
#include "engine/platform/Resources.h"
#include "fuzz/Check.h"
#include "src/data/PlayerNameManager.h"

using fuzz::Require;

namespace {

std::filesystem::path& Folder() {
    static std::filesystem::path folder;
    return folder;
}

void ReportOfAMatchWithTheseNames(std::string_view text) {
    const std::filesystem::path resource = Folder() / "Resources" / "PlayerName.txt";
    std::ofstream(resource, std::ios::binary | std::ios::trunc)
        .write(text.data(), static_cast<std::streamsize>(text.size()));
    app::Options options;
    options.headless = true;
    options.json = true;
    options.frames = 1;
    options.quiet = true;
    const app::MatchReport report = app::RunMatch(options, 1);
    Require(report.exitCode == 0, "the match runs");
    const auto parsed = nlohmann::json::parse(report.json, nullptr, false);
    Require(!parsed.is_discarded(), "the report is valid JSON");
    Require(parsed["gameBodyList"].size() == 21, "the report lists every Body");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetEcho(false);
    Folder() =
        std::filesystem::temp_directory_path() / ("swarm-fuzz-names-" + std::to_string(::getpid()));
    std::filesystem::create_directories(Folder() / "Resources");
    std::filesystem::create_directories(Folder() / "data");
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(Folder(), ignored);
    });
    engine::Resources::SetRoot(Folder() / "Resources");
    engine::Files::SetDataPath(Folder() / "data");
    static engine::MemoryPrefsStore prefs;
    engine::PrefsStore::SetCurrent(&prefs);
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
    ReportOfAMatchWithTheseNames(text);
    return 0;
}
