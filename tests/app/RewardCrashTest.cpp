#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "GameProcess.h"
#include "engine/platform/Files.h"
#include "src/data/GameDataManager.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The real binary plays a match that pays (the player first and alive) and is killed at random
// moments of its end, where the reward is credited. The next start must find the balance of before
// the reward or of after all of it, never a part. SWARM_REWARD_KILLS sets how many kills (a few
// in the suite, hundreds in `make crash`), SWARM_CRASH_SEED the kill moments. A failing run leaves
// its data folder in the temp folder for a look.
constexpr int kDefaultKills = 12;
const std::vector<std::string> kPayingMatch{"--headless", "--until-end", "--json", "--autopilot",
                                            "--seed",     "2",           "--mode", "battle"};
// Logged as the match ends, just before the results are settled.
const std::string kEndLine = "init gameover data";

int FromEnv(const char* name, int fallback) {
    const char* text = std::getenv(name);
    return text && *text ? std::atoi(text) : fallback;
}

std::vector<std::string> Args(const fs::path& folder) {
    std::vector<std::string> args = kPayingMatch;
    args.push_back("--data-dir=" + folder.string());
    return args;
}

// The balance in the save file; nullopt when there is none. A torn file fails the test.
std::optional<int> CoinsOnDisk(const fs::path& folder) {
    const std::optional<std::string> text = engine::Files::ReadAll(folder / "PlayData.txt");
    if (!text) return std::nullopt;
    const std::optional<PlayerData> data = GameDataManager::GetPlayerData(*text);
    EXPECT_TRUE(data) << "torn save file: " << *text;
    return data ? std::optional<int>(data->coinsNumber) : std::nullopt;
}

int SetAside(const fs::path& folder) {
    int n = 0;
    for (const auto& entry : fs::directory_iterator(folder))
        n += entry.path().filename().string().find(".corrupt-") != std::string::npos ? 1 : 0;
    return n;
}

void SleepMicroseconds(int us) {
    timespec t{us / 1'000'000, (us % 1'000'000) * 1000L};
    while (::clock_nanosleep(CLOCK_MONOTONIC, 0, &t, &t) == EINTR) {
    }
}

struct Whole {
    int coinsBefore = 0;
    int coinsAfter = 0;
    int reward = 0;
    int endMicroseconds = 0;  // from the end's log line to the process's exit
};

// A match played to its end, unkilled.
Whole PlayWhole(const fs::path& folder) {
    Whole w;
    apptest::GameProcess game(Args(folder));
    EXPECT_TRUE(game.started());
    EXPECT_TRUE(game.WaitForError(kEndLine)) << game.err;
    const Clock::time_point ended = Clock::now();
    const int status = game.Wait();
    w.endMicroseconds = static_cast<int>(
        std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - ended).count());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    const nlohmann::json j = nlohmann::json::parse(game.out, nullptr, false);
    EXPECT_TRUE(j.is_object() && j.contains("rewardCredited")) << game.out;
    if (!j.is_object() || !j.contains("rewardCredited")) return w;
    w.coinsBefore = j["coinsBefore"].get<int>();
    w.coinsAfter = j["coinsAfter"].get<int>();
    w.reward = j["rewardCredited"].get<int>();
    return w;
}

TEST(RewardCrashTest, KilledAtTheMatchEndCreditsAllOrNothing) {
    const int kills = FromEnv("SWARM_REWARD_KILLS", kDefaultKills);
    std::mt19937 chance(static_cast<unsigned>(FromEnv("SWARM_CRASH_SEED", 20240611)));
    const fs::path folder =
        fs::temp_directory_path() / ("swarm-reward-crash-" + std::to_string(::getpid()));
    fs::create_directories(folder);

    // Whole matches first: they make the profile and tell the reward and how long the end takes
    // (the shortest of three, the machine being busy at times).
    const Whole first = PlayWhole(folder);
    ASSERT_GT(first.reward, 0) << "the match must pay for the test to mean anything";
    ASSERT_EQ(first.coinsAfter, first.coinsBefore + first.reward);
    ASSERT_EQ(CoinsOnDisk(folder), first.coinsAfter);
    const int reward = first.reward;
    int known = first.coinsAfter;
    int end = first.endMicroseconds;
    for (int i = 0; i < 2; ++i) {
        const Whole again = PlayWhole(folder);
        ASSERT_EQ(again.coinsBefore, known);
        ASSERT_EQ(again.coinsAfter, known + reward);
        known = again.coinsAfter;
        end = std::min(end, again.endMicroseconds);
    }
    // Kill moments over the whole end and a little past it, so some runs finish.
    const int window = std::max(end * 5 / 4, 2000);

    std::map<std::string, int> landed;
    for (int kill = 0; kill < kills; ++kill) {
        apptest::GameProcess child(Args(folder));
        ASSERT_TRUE(child.started());
        ASSERT_TRUE(child.WaitForError(kEndLine)) << child.err;
        SleepMicroseconds(std::uniform_int_distribution<int>(0, window)(chance));
        const int status = child.Kill();
        const bool killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
        ASSERT_TRUE(killed || (WIFEXITED(status) && WEXITSTATUS(status) == 0))
            << "status " << status << "\n"
            << child.err;

        ASSERT_EQ(SetAside(folder), 0) << "kill " << kill << " left an unreadable profile";
        const std::optional<int> disk = CoinsOnDisk(folder);
        ASSERT_TRUE(disk) << "kill " << kill << ": the save file is gone";
        ASSERT_TRUE(*disk == known || *disk == known + reward)
            << "kill " << kill << ": the file has " << *disk << " coins, not " << known << " nor "
            << known + reward;
        ++landed[!killed ? "finished" : *disk == known ? "none" : "all"];
        known = *disk;

        // Now and then the game itself starts on what the kill left: it must read that balance.
        if (kill % 10 == 9 || kill + 1 == kills) {
            const Whole next = PlayWhole(folder);
            ASSERT_EQ(next.coinsBefore, known) << "after kill " << kill;
            ASSERT_EQ(next.coinsAfter, known + reward);
            known = next.coinsAfter;
        }
    }
    fs::remove_all(folder);
    std::string summary = "kills " + std::to_string(kills) + " over " + std::to_string(window) +
                          " us after the end; the reward landed:";
    for (const auto& [side, n] : landed)
        summary += " " + side + " " + std::to_string(n);
    std::printf("%s\n", summary.c_str());
    RecordProperty("summary", summary);
}

}  // namespace
