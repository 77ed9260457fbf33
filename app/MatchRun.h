#pragma once

#include <string>

#include "app/CommandLine.h"

namespace engine {
class Engine;
}

namespace app {

// Everything a headless match run reports, as one compact JSON object.
struct MatchReport {
    std::string json;
    int exitCode = 0;  // 3 when --check-invariants found a broken rule
    // For the batch summary.
    bool ended = false;
    std::string endReason;
    int playerPlace = 0;
    int playerFollowers = 0;
    // What the results panel paid into the profile (a batch applies it to its data folder).
    int rewardCredited = 0;
};

// Plays one match of the "Play" scene (or the chosen scene) on the headless platform with a clean
// class-wide state, as the options say.
MatchReport RunMatch(const Options& options, std::uint64_t seed);

// The report of the match in the active scene as it stands now.
std::string ReportJson(const Options& options, std::uint64_t seed, std::uint64_t frames,
                       int coinsBefore);

}  // namespace app
