#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "GameProcess.h"
#include "engine/platform/Files.h"
#include "src/data/GameDataManager.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// A batch's workers: a home for the player's own profile ($XDG_DATA_HOME) and the system's temp
// folder ($TMPDIR), each a folder of the test's, so that what a batch leaves there can be seen.
class BatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device random;
        root = fs::temp_directory_path() /
               ("swarm-batch-" + std::to_string(::getpid()) + "-" + std::to_string(random()));
        fs::create_directories(root / "home");
        fs::create_directories(root / "tmp");
        Keep("XDG_DATA_HOME", root / "home");
        Keep("TMPDIR", root / "tmp");
    }
    void TearDown() override {
        for (const auto& [name, value] : kept) {
            if (value) {
                ::setenv(name.c_str(), value->c_str(), 1);
            } else {
                ::unsetenv(name.c_str());
            }
        }
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
    void Keep(const std::string& name, const fs::path& value) {
        const char* old = std::getenv(name.c_str());
        kept[name] = old ? std::optional<std::string>(old) : std::nullopt;
        ::setenv(name.c_str(), value.c_str(), 1);
    }
    // Plays the batch to its end; its stdout.
    static std::string Batch(std::vector<std::string> args) {
        std::vector<std::string> all{"--headless", "--quiet", "--autopilot", "--mode", "battle"};
        all.insert(all.end(), args.begin(), args.end());
        apptest::GameProcess batch(all);
        EXPECT_TRUE(batch.started());
        const int status = batch.Wait();
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << batch.err;
        return batch.out;
    }
    // The match lines, the summary left out.
    static std::vector<Json> Matches(const std::string& out) {
        std::vector<Json> matches;
        std::istringstream in(out);
        for (std::string line; std::getline(in, line);) {
            Json j = Json::parse(line, nullptr, false);
            EXPECT_FALSE(j.is_discarded()) << line;
            if (!j.is_discarded() && !j.contains("summary")) matches.push_back(j);
        }
        return matches;
    }
    static int FileCoins(const fs::path& folder) {
        const std::optional<std::string> text = engine::Files::ReadAll(folder / "PlayData.txt");
        const std::optional<PlayerData> data =
            text ? GameDataManager::GetPlayerData(*text) : std::nullopt;
        return data ? data->coinsNumber : -1;
    }
    // Every path under folder, with the size and a hash of its content for files.
    static std::map<std::string, std::string> Snapshot(const fs::path& folder) {
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::recursive_directory_iterator(folder)) {
            const std::optional<std::string> text =
                entry.is_regular_file() ? engine::Files::ReadAll(entry.path()) : std::nullopt;
            files[fs::relative(entry.path(), folder).string()] =
                text ? std::to_string(text->size()) + " bytes, hash " +
                           std::to_string(std::hash<std::string>{}(*text))
                     : "";
        }
        return files;
    }
    bool TempIsEmpty() const { return fs::is_empty(root / "tmp"); }

    fs::path root;
    std::map<std::string, std::optional<std::string>> kept;
};

// Workers sharing a data folder used to save over each other's balance (24 matches on 6 jobs
// paid 580 coins and left 160 to 260 more in the file). Every worker's reward now reaches the
// file, on one job or many, twice in a row on the same folder; and the same flags give the same
// lines.
TEST_F(BatchTest, EveryRewardOfEveryWorkerReachesTheFile) {
    const fs::path data = root / "data";
    std::string first;
    std::size_t outbox = 0;
    for (const char* jobs : {"1", "6", "6"}) {
        SCOPED_TRACE(std::string("--jobs ") + jobs);
        const int start = fs::exists(data) ? FileCoins(data) : -1;
        const std::string out = Batch({"--json", "--seed", "3", "--matches", "24", "--jobs", jobs,
                                       "--data-dir", data.string()});
        const std::vector<Json> matches = Matches(out);
        ASSERT_EQ(matches.size(), 24u);
        int paid = 0;
        for (std::size_t i = 0; i < matches.size(); ++i) {
            EXPECT_EQ(matches[i]["seed"], 3 + i);
            paid += matches[i]["rewardCredited"].get<int>();
        }
        ASSERT_GT(paid, 0);
        // Every worker starts from the folder's balance.
        const int before = matches.front()["coinsBefore"].get<int>();
        if (start >= 0) {
            EXPECT_EQ(before, start);
        }
        EXPECT_EQ(FileCoins(data), before + paid);
        // The workers' events reach the folder's outbox, not only their copies'.
        std::size_t events = 0;
        for (const Json& m : matches)
            events += m["analytics"].size();
        outbox += events;
        const std::optional<std::string> sent = engine::Files::ReadAll(data / "analytics.jsonl");
        EXPECT_EQ(sent ? static_cast<std::size_t>(std::count(sent->begin(), sent->end(), '\n')) : 0,
                  outbox);
        EXPECT_TRUE(TempIsEmpty());
        // The balances aside, the lines are those of one job.
        std::string lines;
        for (Json m : matches) {
            m.erase("coinsBefore");
            m.erase("coinsAfter");
            lines += m.dump() + "\n";
        }
        if (first.empty()) first = lines;
        EXPECT_EQ(lines, first);
    }
}

// Without --data-dir a batch played on the player's own profile. Now it leaves it as it was,
// and there is none, it makes none; its temp folder is gone at the end, and the same flags give
// the same bytes.
TEST_F(BatchTest, WithoutADataFolderTheProfileIsUntouched) {
    const fs::path own = root / "home" / "swarm-arena";
    const std::vector<std::string> args{"--json", "--matches", "6", "--jobs", "3"};
    const std::string out = Batch(args);
    EXPECT_EQ(Matches(out).size(), 6u);
    EXPECT_FALSE(fs::exists(own));
    EXPECT_TRUE(TempIsEmpty());

    // A player's profile, made by a match of their own.
    apptest::GameProcess match({"--headless", "--quiet", "--until-end", "--autopilot"});
    ASSERT_EQ(match.Wait(), 0) << match.err;
    ASSERT_TRUE(fs::exists(own / "PlayData.txt"));
    const auto before = Snapshot(own);
    const std::string again = Batch(args);
    EXPECT_EQ(Snapshot(own), before);
    EXPECT_TRUE(TempIsEmpty());
    const auto summaryless = [](const std::string& text) {
        return text.substr(0, text.find("{\"summary\""));
    };
    EXPECT_EQ(summaryless(again), summaryless(out));
}

// The parent used to hold every line until the last match was over. Now the first line comes
// while later matches still play, and a batch stopped then still removes its temp folder.
TEST_F(BatchTest, LinesComeAsMatchesEndAndAStopLeavesNothing) {
    apptest::GameProcess batch(
        {"--headless", "--quiet", "--autopilot", "--matches", "40", "--jobs", "2"});
    ASSERT_TRUE(batch.WaitForLine());
    EXPECT_FALSE(TempIsEmpty());
    ::kill(batch.pid(), SIGTERM);
    const int status = batch.Wait();
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
    EXPECT_LT(Matches(batch.out).size(), 40u);
    EXPECT_TRUE(TempIsEmpty());
}

}  // namespace
