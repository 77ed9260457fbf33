#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "GameProcess.h"
#include "app/App.h"
#include "app/CommandLine.h"
#include "engine/platform/Files.h"
#include "src/data/GameDataManager.h"

namespace {

namespace fs = std::filesystem;

std::optional<PlayerData> SaveFile(const fs::path& folder) {
    const std::optional<std::string> text = engine::Files::ReadAll(folder / "PlayData.txt");
    return text ? GameDataManager::GetPlayerData(*text) : std::nullopt;
}

nlohmann::json LastJsonLine(const std::string& out) {
    const std::size_t start = out.rfind('{');
    return nlohmann::json::parse(out.substr(out.rfind('\n', start) + 1), nullptr, false);
}

class DataLockTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device random;
        folder = fs::temp_directory_path() /
                 ("swarm-data-lock-" + std::to_string(::getpid()) + "-" + std::to_string(random()));
        fs::create_directories(folder);
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
    std::vector<std::string> Match() const {
        return {"--headless", "--until-end", "--autopilot",
                "--mode",     "battle",      "--seed",
                "5",          "--json",      "--data-dir=" + folder.string()};
    }
    fs::path folder;
};

// Two games on one data folder used to save over each other's coins. The second one now plays
// with the profile in memory, says so on stderr and in its JSON, and leaves the files to the
// first: its reward is not lost into a file the first one overwrites, and it overwrites nothing.
TEST_F(DataLockTest, SecondProcessPlaysInMemoryAndSavesNothing) {
    apptest::GameProcess holder(
        {"--headless", "--profile-churn", "--quiet", "--data-dir=" + folder.string()});
    ASSERT_TRUE(holder.WaitForLine()) << holder.err;
    const std::string says = "swarm-arena: the data folder " + folder.string() +
                             " is in use by another swarm-arena (process " +
                             std::to_string(holder.pid()) +
                             "); this one plays with the profile in memory and saves nothing";

    apptest::GameProcess second(Match());
    ASSERT_EQ(second.Wait(), 0) << second.err;
    EXPECT_NE(second.err.find(says), std::string::npos) << second.err;
    const nlohmann::json report = LastJsonLine(second.out);
    ASSERT_TRUE(report.is_object()) << second.out;
    EXPECT_EQ(report["profileSaved"], false);
    EXPECT_EQ(report["coinsAfter"].get<int>(),
              report["coinsBefore"].get<int>() + report["rewardCredited"].get<int>());

    // The window run too, drawn offscreen.
    const fs::path picture = folder.parent_path() / (folder.filename().string() + ".png");
    apptest::GameProcess window({"--software", "--screenshot", picture.string(), "--frames", "3",
                                 "--data-dir=" + folder.string()},
                                true);
    EXPECT_EQ(window.Wait(), 0) << window.err;
    EXPECT_NE(window.err.find(says), std::string::npos) << window.err;
    fs::remove(picture);

    // The holder's own changes all reached the file: it holds the balance the holder last
    // announced, or the one before it when the kill cut that change short.
    holder.Kill();
    int before = 0, after = 0;
    for (std::size_t at = holder.out.find("coins "); at != std::string::npos;
         at = holder.out.find("coins ", at + 1)) {
        if (std::sscanf(holder.out.c_str() + at, "coins %d -> %d", &before, &after) != 2) {
            std::sscanf(holder.out.c_str() + at, "coins %d", &after);
            before = after;
        }
    }
    const std::optional<PlayerData> saved = SaveFile(folder);
    ASSERT_TRUE(saved);
    EXPECT_TRUE(saved->coinsNumber == after || saved->coinsNumber == before)
        << saved->coinsNumber << " is neither " << before << " nor " << after;
}

// Alone on the folder, a match started straight in "Play" loads the profile first and saves its
// reward: the JSON's balance is the file's, before and after.
TEST_F(DataLockTest, AloneTheMatchSavesItsRewardToTheFile) {
    ASSERT_TRUE(engine::Files::WriteAtomic(
        folder / "PlayData.txt",
        R"({"playerName":"老玩家","selectSkinName":"js4","coinsNumber":500})"));
    apptest::GameProcess run(Match());
    ASSERT_EQ(run.Wait(), 0) << run.err;
    const nlohmann::json report = LastJsonLine(run.out);
    ASSERT_TRUE(report.is_object()) << run.out;
    EXPECT_EQ(report["profileSaved"], true);
    EXPECT_EQ(report["coinsBefore"], 500);
    const int after = report["coinsAfter"].get<int>();
    EXPECT_EQ(after, 500 + report["rewardCredited"].get<int>());
    const std::optional<PlayerData> saved = SaveFile(folder);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->coinsNumber, after);
    EXPECT_EQ(saved->selectSkinName, "js4");
    EXPECT_EQ(run.err.find("in use by another"), std::string::npos);
}

// A folder whose lock cannot be taken is not written at all, as if another process held it:
// without the lock this one could not keep a second game out, and the two would save over each
// other. Before this, the game saved there with no exclusion.
TEST_F(DataLockTest, FolderThatCannotBeLockedIsNotWritten) {
    fs::create_directories(folder / ".lock" / "inside");
    const std::string player = R"({"playerName":"老玩家","coinsNumber":500})";
    ASSERT_TRUE(engine::Files::WriteAtomic(folder / "PlayData.txt", player));
    apptest::GameProcess run(Match());
    ASSERT_EQ(run.Wait(), 0) << run.err;
    EXPECT_NE(run.err.find("swarm-arena: the data folder " + folder.string() +
                           " cannot be locked (" + (folder / ".lock").string() +
                           ": Is a directory); this one plays with the profile in memory and "
                           "saves nothing"),
              std::string::npos)
        << run.err;
    const nlohmann::json report = LastJsonLine(run.out);
    ASSERT_TRUE(report.is_object()) << run.out;
    EXPECT_EQ(report["profileSaved"], false);
    EXPECT_EQ(report["coinsBefore"], 500);
    EXPECT_EQ(engine::Files::ReadAll(folder / "PlayData.txt"), player);
    for (const char* name : {"prefs.db", "PlayData.txt.previous", "swarm-arena.log"})
        EXPECT_FALSE(fs::exists(folder / name)) << name;
}

// profileSaved says whether the run's saves reached the disk, not only whether it held the
// folder: with files limited to one 512-byte block (as on a nearly full disk) the preferences
// cannot be written, and the report says so. Before this, it said true.
TEST_F(DataLockTest, FailedSavesAreReportedAsNotSaved) {
    for (const bool full : {false, true}) {
        SCOPED_TRACE(full ? "files limited" : "room enough");
        fs::remove_all(folder);
        fs::create_directories(folder);
        // Through a shell for its ulimit; the ignored SIGXFSZ lets the writes fail instead of
        // ending the game.
        std::string command = full ? "trap '' XFSZ; ulimit -f 1; exec " : "exec ";
        command += SWARM_ARENA_BIN;
        for (const std::string& a : Match())
            command += " '" + a + "'";
        FILE* pipe = ::popen((command + " 2>/dev/null").c_str(), "r");
        ASSERT_TRUE(pipe);
        std::string out;
        char buffer[4096];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
            out.append(buffer, n);
        EXPECT_EQ(::pclose(pipe), 0);
        const nlohmann::json report = LastJsonLine(out);
        ASSERT_TRUE(report.is_object()) << out;
        EXPECT_EQ(report["profileSaved"], !full);
    }
}

int FailRenameToSaveFile(const char* from, const char* to) {
    if (fs::path(to).filename() == "PlayData.txt") {
        errno = ENOSPC;
        return -1;
    }
    return engine::FileSyscalls::System().rename(from, to);
}

// And a profile save that fails (here its rename, in this process) makes it false too.
TEST_F(DataLockTest, FailedProfileSaveIsReportedAsNotSaved) {
    const std::vector<std::string> match = Match();
    std::vector<std::string_view> args(match.begin(), match.end());
    args.emplace_back("--quiet");
    const app::CommandLineResult parsed = app::ParseCommandLine(args);
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    engine::FileSyscalls failing = engine::FileSyscalls::System();
    failing.rename = FailRenameToSaveFile;
    engine::Files::SetSyscalls(&failing);
    ::testing::internal::CaptureStdout();
    const int code = app::Run(parsed.options);
    const std::string out = ::testing::internal::GetCapturedStdout();
    engine::Files::SetSyscalls(nullptr);
    ASSERT_EQ(code, 0);
    const nlohmann::json report = LastJsonLine(out);
    ASSERT_TRUE(report.is_object()) << out;
    EXPECT_EQ(report["profileSaved"], false);
    EXPECT_TRUE(fs::exists(folder / "prefs.db")) << "only the profile's saves failed";
}

}  // namespace
