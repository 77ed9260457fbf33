#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

// The file through which the analytics clients hand their events on: one JSON line per event,
// appended to "analytics.jsonl" in the data folder, plus a short in-memory record of what was
// sent. Delivery to the services is not the game's business; the outbox is where it ends.
class AnalyticsOutbox {
public:
    static constexpr const char* kFileName = "analytics.jsonl";
    // Enough for many matches of a headless run; older entries drop off the front.
    static constexpr std::size_t kKeptEvents = 64;
    // The file's bound: a line that would take it past kMaxBytes first drops the oldest lines,
    // keeping the newest kTrimmedBytes at most, so the trimming comes once in many matches. Every
    // process appending takes its turn (an flock on the folder), so none writes into a file that
    // another has just replaced.
    static constexpr std::size_t kMaxBytes = 256 * 1024;
    static constexpr std::size_t kTrimmedBytes = kMaxBytes / 2;

    // Appends {"time","service","event","arguments"}; time is the wall clock in UTC
    // ("2025-01-31T12:34:56.789Z"). A failed write is logged once per kind and dropped.
    static void Write(std::string_view service, std::string_view event,
                      const nlohmann::ordered_json& arguments);

    static std::filesystem::path Path();
    // The folder of the file, when not the data folder's: a batch's worker plays on a copy of the
    // profile but hands its events to the batch's data folder. Empty puts the data folder back.
    static void SetFolder(const std::filesystem::path& folder);
    // The most recent events, oldest first: compact JSON objects without the time, so that a
    // seeded headless run prints the same record every time. Written or not, each is recorded.
    static const std::vector<std::string>& SentEvents();
    // Every event since the last Reset, including those no longer kept.
    static std::size_t SentCount();
    // Forgets the record and which failures were logged; the file stays.
    static void Reset();
};
