/*
 * Runs the built program through the shell and checks which messages reach its log file and which
 * reach stderr. Both runs of the test share one directory, so the second finds the log left by the
 * first.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// A file that cannot be opened reads as an empty string.
std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The real binary drawing a few frames offscreen, with no audio device.
class WindowLogTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("swarm-window-log-" + std::to_string(::getpid()));
        // Clears leftovers from an earlier process with the same id; an old log would otherwise be
        // appended to.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    // Returns the run's stderr.
    std::string Run(const std::string& flags) {
        // The variables before the command apply to the child only. Paths are in single quotes so
        // spaces survive the shell.
        const std::string command =
            std::string("SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy '") + SWARM_ARENA_BIN +
            "' --software --frames 5 --screenshot '" + (dir / "shot.png").string() +
            "' --data-dir '" + dir.string() + "' " + flags + " 2> '" +
            (dir / "stderr.txt").string() + "'";
        // A failed run is reported, yet its stderr is still returned.
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        return ReadAll(dir / "stderr.txt");
    }
    std::filesystem::path dir;
};

TEST_F(WindowLogTest, TheLogGoesToItsFileAndToTheTerminalOnlyWhenVerbose) {
    const std::string quiet = Run("");
    EXPECT_EQ(quiet, "") << "the terminal stays for the player's own messages";
    const std::string log = ReadAll(dir / "swarm-arena.log");
    EXPECT_NE(log.find("init skin data"), std::string::npos);
    EXPECT_NE(log.find("screenshot: "), std::string::npos);
    EXPECT_NE(log.find("sound: off"), std::string::npos) << "no device: said once, in the log";

    const std::string verbose = Run("--verbose");
    EXPECT_NE(verbose.find("init skin data"), std::string::npos);
    const std::string twice = ReadAll(dir / "swarm-arena.log");
    EXPECT_GT(twice.size(), log.size()) << "a second run appends";
    // Growth alone could hide a rewrite, so the first log must also be an unchanged prefix of the
    // second.
    EXPECT_EQ(twice.substr(0, log.size()), log);
}

}  // namespace
