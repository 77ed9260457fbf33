/*
 * Picks one kind of run from the options, tested in a fixed order: profile churn, batch, window,
 * headless replay, then a single headless match. Where flags overlap, the kind tested first wins.
 */
#include "app/App.h"

#include <cstdio>
#include <memory>

#include "app/Batch.h"
#include "app/MatchRun.h"
#include "app/ProfileChurn.h"
#include "app/ReplayRun.h"
#include "app/Services.h"
#include "app/WindowRun.h"
#include "engine/core/Log.h"

namespace app {

int Run(const Options& options) {
    // Many matches at once would drown stderr; their results are on stdout.
    if (options.quiet || options.matches > 0) engine::Log::SetEcho(false);
    if (options.profileChurn) return RunProfileChurn(options);
    // The batch forks its workers, so it starts before this process opens the services below;
    // forking later would copy them open into each worker.
    if (options.matches > 0) return RunBatch(options);  // each worker opens its own services
    RecordFirstMatchTo(options.headless ? options.record : std::nullopt, !options.headless);
    if (!options.headless) return RunWindow(options);
    RunServices services(options);
    engine::Log::Line("sound: off, a headless run plays none");
    if (options.replay) return RunReplayHeadless(options);
    const MatchReport report = RunMatch(options, options.seed);
    if (!report.json.empty()) std::printf("%s\n", report.json.c_str());
    if (!WriteRecordedMatch() && report.exitCode == 0) return 2;
    return report.exitCode;
}

}  // namespace app
