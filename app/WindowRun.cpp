#include "app/WindowRun.h"

#include <cstdio>

#include "app/MatchRun.h"
#include "app/Services.h"
#include "engine/core/Log.h"

namespace app {

// Until the SDL backend lands the window run plays the match headless and says so.
int RunWindow(const Options& options) {
    engine::Log::Line("the window is not built yet: running the headless match instead");
    RunServices services(options);
    const MatchReport report = RunMatch(options, options.seed);
    if (!report.json.empty()) std::printf("%s\n", report.json.c_str());
    return report.exitCode;
}

}  // namespace app
