#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/MatchRun.h"
#include "engine/platform/MemoryPrefsStore.h"
#include "engine/platform/PrefsStore.h"
#include "src/hud/FirstRunHints.h"

namespace {

namespace fs = std::filesystem;

// The first-run hints are presentation: a whole match with them and one without, from the same
// seed and the same input (steering, skill keys, taps on the hint's panel and beside it), report
// the same, in both modes.
TEST(HintsRunTest, TheHintsNeverChangeTheMatch) {
    std::random_device random;
    const fs::path folder =
        fs::temp_directory_path() /
        ("swarm-app-hints-" + std::to_string(::getpid()) + "-" + std::to_string(random()));
    fs::create_directories(folder);
    const std::string script = (folder / "script.txt").string();
    // The hint's panel lies right of the middle, above the skills (960 x 540 canvas, y up).
    std::ofstream(script) << "4.3 pointer down 760 160\n4.35 pointer up 760 160\n"
                             "5.0 key down Left\n6.0 key up Left\n"
                             "7.0 key down 1\n7.05 key up 1\n"
                             "8.0 key down 2\n8.05 key up 2\n"
                             "9.0 pointer down 700 150\n9.05 pointer up 700 150\n"
                             "30.0 key down 3\n30.05 key up 3\n";
    for (const char* mode : {"relaxing", "battle"}) {
        SCOPED_TRACE(mode);
        std::vector<std::string> reports;
        std::vector<int> seen;
        for (const int before : {0, FirstRunHints::kRelaxingSeen | FirstRunHints::kBattleSeen}) {
            engine::MemoryPrefsStore prefs;
            prefs.SetInt(FirstRunHints::kPrefsKey, before);
            engine::PrefsStore::SetCurrent(&prefs);
            const std::string data = (folder / ("data" + std::to_string(before))).string();
            const std::vector<std::string_view> args = {
                "--headless", "--until-end", "--mode",         mode,  "--quiet",
                "--data-dir", data,          "--input-script", script};
            const app::CommandLineResult parsed = app::ParseCommandLine(args);
            ASSERT_TRUE(parsed.ok()) << parsed.error;
            reports.push_back(app::RunMatch(parsed.options, 7).json);
            seen.push_back(prefs.GetInt(FirstRunHints::kPrefsKey, 0));
            engine::PrefsStore::SetCurrent(nullptr);
        }
        EXPECT_EQ(reports[0], reports[1]);
        EXPECT_NE(seen[0], 0) << "the first run showed its hints";
    }
    std::error_code ignored;
    fs::remove_all(folder, ignored);
}

}  // namespace
