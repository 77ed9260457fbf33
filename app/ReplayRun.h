#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "src/replay/ReplayFile.h"

namespace app {

// A replay file read and checked; error names the problem when there is none.
struct LoadedReplay {
    std::optional<replay::Replay> replay;
    std::string error;
};
LoadedReplay LoadReplay(const std::filesystem::path& file);

// --replay FILE --headless: plays it and prints the match's report. 2 for a file it refuses.
int RunReplayHeadless(const Options& options);

// --record FILE: the first match the run closes is written there (a headless run). Else, in a
// window, each match's replay goes to the data folder; a headless run keeps none.
void RecordFirstMatchTo(std::optional<std::filesystem::path> file, bool keepInDataFolder);
bool WriteRecordedMatch();

// The kept replays in the data folder: written at a match's end, the newest 20 kept.
inline constexpr std::size_t kKeptReplays = 20;
std::filesystem::path ReplayFolder();
// Hands the replay's bytes to the file writer (engine::FileWriter), which writes the file and
// removes the oldest; a failure is logged there. False when the data folder is read-only.
bool StoreReplay(const replay::Replay& replay);
struct StoredReplay {
    std::filesystem::path file;
    std::int64_t startedAt = 0;
    std::uint8_t mode = 0;
    std::uint32_t place = 0;
    std::uint32_t followers = 0;
};
// Newest first; files that do not read are left out. The writes posted before are finished
// first.
std::vector<StoredReplay> ListReplays();

// The welcome screen's list and its opening of one (watched from the next match scene built).
void OfferStoredReplays();

}  // namespace app
