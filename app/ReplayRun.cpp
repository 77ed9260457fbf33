/*
 * Moves replays between disk, memory and the match loop. Headless playback, the welcome list and
 * opening an entry all read through LoadReplay, which gives either a decoded replay or an error
 * text. For recording, RecordFirstMatchTo installs a handler for closed matches and so has to run
 * before the match: the handler either holds the first match's bytes until WriteRecordedMatch, or
 * sends each match to StoreReplay, which leaves the disk work to the file writer.
 */
#include "app/ReplayRun.h"

#include <algorithm>
#include <cstdio>
#include <system_error>

#include "app/MatchRun.h"
#include "engine/core/Log.h"
#include "engine/loop/Engine.h"
#include "engine/platform/FileWriter.h"
#include "engine/platform/Files.h"
#include "src/match/MatchInput.h"
#include "src/scenes/ReplayList.h"

namespace app {

namespace {

// Empty unless a recording was asked for; WriteRecordedMatch then has nothing to do and reports
// success.
std::optional<std::filesystem::path> gRecordFile;
std::string gFirstRecorded;  // the encoded bytes of the first match the run closed

void KeepFirst(const replay::Replay& r) {
    // Non-empty bytes mark the first match as taken, so later matches in the same run leave them
    // alone.
    if (gFirstRecorded.empty()) replay::Encode(r, gFirstRecorded);
}

void StoreClosed(const replay::Replay& r) {
    (void)StoreReplay(r);
}

constexpr std::string_view kExtension = ".swrp";

std::vector<scenes::ReplayEntry> ListForWelcome() {
    std::vector<scenes::ReplayEntry> out;
    for (const StoredReplay& r : ListReplays())
        out.push_back({r.file.string(), r.startedAt, r.mode, r.place, r.followers});
    return out;
}

bool OpenForWatching(const std::string& file, std::string& error) {
    LoadedReplay loaded = LoadReplay(file);
    if (!loaded.replay) {
        error = loaded.error;
        // Logged as well as returned, so the reason is kept whatever the caller does with the
        // error.
        engine::Log::Line("replay: " + file + ": " + error);
        return false;
    }
    replay::Watch(std::move(*loaded.replay));
    return true;
}

}  // namespace

LoadedReplay LoadReplay(const std::filesystem::path& file) {
    LoadedReplay result;
    // The size limit applies while reading, so an oversized file is refused before any decoding.
    const engine::Files::BoundedRead read = engine::Files::ReadAtMost(file, replay::kMaxBytes);
    switch (read.status) {
        case engine::Files::ReadStatus::ok:
            break;
        case engine::Files::ReadStatus::missing:
            result.error = "no such file";
            return result;
        case engine::Files::ReadStatus::tooLarge:
            result.error = "too large (more than " + std::to_string(replay::kMaxBytes) + " bytes)";
            return result;
        case engine::Files::ReadStatus::notRegular:
            result.error = "not a regular file";
            return result;
        case engine::Files::ReadStatus::failed:
            result.error = "cannot be read";
            return result;
    }
    replay::DecodeResult decoded = replay::Decode(read.text, replay::GameVersion());
    if (!decoded.replay) {
        result.error = std::move(decoded.error);
        return result;
    }
    result.replay = std::move(decoded.replay);
    return result;
}

int RunReplayHeadless(const Options& options) {
    LoadedReplay loaded = LoadReplay(*options.replay);
    if (!loaded.replay) {
        std::fprintf(stderr, "swarm-arena: replay %s: %s\n", options.replay->c_str(),
                     loaded.error.c_str());
        return 2;
    }
    Options o = options;
    // The replay's own mode and language replace the command line's, and the autopilot is off so
    // that the recorded input alone steers the player.
    o.scene = "Play";
    o.mode = loaded.replay->mode == 1 ? "battle" : "relaxing";
    o.lang = loaded.replay->language == 1 ? "en" : "zh";
    o.autopilot = false;
    // Copied out before the replay is moved away on the next line.
    const std::uint64_t seed = loaded.replay->seed;
    replay::Watch(std::move(*loaded.replay));
    // A static hook shared by the whole process: set just for this run and cleared straight after
    // it, even when RunMatch fails early, since it returns a report instead of leaving this
    // function.
    engine::Engine::afterInput = &replay::ApplyPressesBeforePhysics;
    const MatchReport report = RunMatch(o, seed);
    engine::Engine::afterInput = nullptr;
    // Has to follow RunMatch, which takes the frame count and each frame's step from the watched
    // replay.
    replay::StopWatching();
    // The report is empty when RunMatch stopped before playing, for instance on an unreadable
    // input script.
    if (!report.json.empty()) std::printf("%s\n", report.json.c_str());
    return report.exitCode;
}

void RecordFirstMatchTo(std::optional<std::filesystem::path> file, bool keepInDataFolder) {
    gRecordFile = std::move(file);
    gFirstRecorded.clear();
    // A named file wins over the data folder; with neither, the handler is cleared and closed
    // matches are not kept.
    replay::SetClosedHandler(gRecordFile ? &KeepFirst : keepInDataFolder ? &StoreClosed : nullptr);
}

bool WriteRecordedMatch() {
    if (!gRecordFile) return true;
    if (gFirstRecorded.empty()) {
        std::fprintf(stderr, "swarm-arena: no match was played to record\n");
        return false;
    }
    if (!engine::Files::WriteAtomic(*gRecordFile, gFirstRecorded)) {
        std::fprintf(stderr, "swarm-arena: cannot write the replay %s\n", gRecordFile->c_str());
        return false;
    }
    return true;
}

std::filesystem::path ReplayFolder() {
    return engine::Files::DataPath() / "replays";
}

namespace {

// On the file writer: the file named by the match's start time, so that the names sort by age (a
// counter keeps two apart), then the oldest beyond the kept number go.
void WriteKept(const std::filesystem::path& folder, std::int64_t startedAt,
               const std::string& bytes) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        engine::Log::Line("replay: no folder " + folder.string() + ": " + ec.message());
        return;
    }
    char name[64];
    std::filesystem::path file;
    for (int n = 0; n < 100; ++n) {
        // Zero padding makes text order match time order: a start of 1700000000 gives
        // 001700000000-00.swrp, and a second match with that start gets -01.
        std::snprintf(name, sizeof name, "%012lld-%02d%s", static_cast<long long>(startedAt), n,
                      kExtension.data());
        file = folder / name;
        if (!std::filesystem::exists(file, ec)) break;
    }
    if (!engine::Files::WriteAtomic(file, bytes)) return;
    std::vector<std::filesystem::path> kept;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
         it.increment(ec)) {
        if (it->path().extension() == kExtension) kept.push_back(it->path());
    }
    std::sort(kept.begin(), kept.end());
    // Sorted oldest first, so with 23 files indexes 0 to 2 are removed. Adding on the left avoids
    // the unsigned wrap that size minus 20 would give for a shorter list.
    for (std::size_t i = 0; i + kKeptReplays < kept.size(); ++i)
        std::filesystem::remove(kept[i], ec);
}

}  // namespace

bool StoreReplay(const replay::Replay& r) {
    if (engine::Files::ReadOnly()) return false;
    // The frame only encodes and hands the bytes over; the writer owns them from here.
    std::string bytes;
    replay::Encode(r, bytes);
    // The job owns its folder, time and bytes and keeps no reference to r, which may be gone when
    // it runs. True therefore means handed over, not yet written.
    engine::FileWriter::Current().Post(
        [folder = ReplayFolder(), startedAt = r.startedAt, bytes = std::move(bytes)] {
            WriteKept(folder, startedAt, bytes);
        });
    return true;
}

void OfferStoredReplays() {
    scenes::SetReplaySource(&ListForWelcome, &OpenForWatching);
}

std::vector<StoredReplay> ListReplays() {
    // A match that just ended is in the list.
    engine::FileWriter::Current().Flush();
    std::vector<StoredReplay> list;
    std::error_code ec;
    // Stepped with the error code: a folder that goes away under the loop ends the list, not
    // the game.
    for (std::filesystem::directory_iterator it(ReplayFolder(), ec), end; !ec && it != end;
         it.increment(ec)) {
        if (it->path().extension() != kExtension) continue;
        // Mode, place and followers come from the decoded contents, so listing reads each
        // candidate file in full.
        LoadedReplay loaded = LoadReplay(it->path());
        if (!loaded.replay) continue;
        const replay::Replay& r = *loaded.replay;
        list.push_back({it->path(), r.startedAt, r.mode, r.place, r.followers});
    }
    // All paths share one folder and their names start with the padded time, so descending path
    // order is newest first.
    std::sort(list.begin(), list.end(),
              [](const StoredReplay& a, const StoredReplay& b) { return a.file > b.file; });
    // Trimming on disk happens only when a replay is stored, so the folder can hold more than the
    // limit; the cut after sorting drops the oldest.
    if (list.size() > kKeptReplays) list.resize(kKeptReplays);
    return list;
}

}  // namespace app
