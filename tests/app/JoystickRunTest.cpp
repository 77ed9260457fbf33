#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/MatchRun.h"

namespace {

namespace fs = std::filesystem;

class JoystickRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device random;
        folder = fs::temp_directory_path() / ("swarm-app-joystick-" + std::to_string(::getpid()) +
                                              "-" + std::to_string(random()));
        fs::create_directories(folder);
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
    // The player's x after five seconds of "Play" with the given control and script.
    float PlayerX(const char* joystick, const std::string& script) {
        const std::string data = (folder / "data").string();
        const std::string file = (folder / "script.txt").string();
        std::ofstream(file) << script;
        std::vector<std::string_view> args = {"--headless", "--frames", "300",        "--joystick",
                                              joystick,     "--quiet",  "--data-dir", data};
        if (!script.empty()) {
            args.push_back("--input-script");
            args.push_back(file);
        }
        const app::CommandLineResult parsed = app::ParseCommandLine(args);
        EXPECT_TRUE(parsed.ok()) << parsed.error;
        const app::MatchReport report = app::RunMatch(parsed.options, 1);
        return nlohmann::json::parse(report.json)["player"]["x"].get<float>();
    }
    fs::path folder;
};

// A drag held through the match steers the player's Body with each control that steers: the move
// joystick's knob (its ring at 160, 160) and the multi-touch joystick's floating base (anywhere on
// the left half). The countdown ends at about 3.6 s.
TEST_F(JoystickRunTest, HeldDragSteersThePlayersBody) {
    struct Case {
        const char* joystick;
        const char* script;
        float sign;  // +1: the Body ends further right than without input
    };
    const Case cases[] = {
        {"move", "3.8 pointer down 160 160\n3.9 pointer move 260 160\n", +1},
        {"multitouch", "3.8 pointer down 300 300\n3.9 pointer move 400 300\n", +1},
        {"multitouch", "3.8 pointer down 300 300\n3.9 pointer move 200 300\n", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.joystick) + ": " + c.script);
        const float still = PlayerX(c.joystick, "");
        const float steered = PlayerX(c.joystick, c.script);
        EXPECT_GT(c.sign * (steered - still), 1.0f) << still << " -> " << steered;
    }
}

}  // namespace
