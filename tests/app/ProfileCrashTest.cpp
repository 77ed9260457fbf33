#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "GameProcess.h"
#include "app/CommandLine.h"
#include "engine/platform/Files.h"
#include "src/data/FileManager.h"
#include "src/data/GameData.h"
#include "src/data/GameDataManager.h"
#include "src/scenes/GameResets.h"

namespace {

namespace fs = std::filesystem;

// The real binary is killed at random moments while it changes the profile; the next start of the
// game must find the profile of just before or just after the change it was making.
// SWARM_CRASH_KILLS sets how many kills (default below), SWARM_CRASH_SEED the kill moments. A
// failing run leaves its data folder in the temp folder for a look.
constexpr int kDefaultKills = 200;  // about 8 s on an idle machine; a thousand take about 40 s
constexpr int kKillsPerFolder = 6;  // a fresh folder now and then, so there are skins to buy

int FromEnv(const char* name, int fallback) {
    const char* text = std::getenv(name);
    return text && *text ? std::atoi(text) : fallback;
}

struct Profile {
    int coins = 10;
    std::set<std::string> owned{"js1", "js2", "js3", "js4", "js5"};
    bool operator==(const Profile&) const = default;
};

std::string Describe(const Profile& p) {
    std::string text = std::to_string(p.coins) + " coins, owned";
    for (const std::string& skin : p.owned)
        text += " " + skin;
    return text;
}

struct Change {
    std::string kind;
    int before = 0;
    int after = 0;
    std::string skin;
};

// What one churn process said before it died.
struct Said {
    std::optional<Profile> loaded;
    std::vector<Change> changes;
};

Said Parse(const std::string& out) {
    Said said;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string head, word, arrow, skin;
        words >> head;
        if (head == "profile") {
            Profile p;
            std::string owned;
            words >> word >> p.coins >> word >> owned;
            p.owned.clear();
            for (std::istringstream names(owned); std::getline(names, word, ',');)
                if (word != "-") p.owned.insert(word);
            said.loaded = p;
        } else if (head == "change") {
            Change c;
            words >> c.kind >> word >> c.before >> arrow >> c.after >> word >> c.skin;
            said.changes.push_back(c);
        } else {
            ADD_FAILURE() << "unexpected line: " << line;
        }
    }
    return said;
}

// The save file as the game reads it; nullopt when there is none. A file that is not a whole
// record fails the test.
std::optional<Profile> OnDisk(const fs::path& folder) {
    const std::optional<std::string> text = engine::Files::ReadAll(folder / "PlayData.txt");
    if (!text) return std::nullopt;
    const nlohmann::json j = nlohmann::json::parse(*text, nullptr, false);
    for (const char* key : {"skinLockState", "playerName", "selectSkinName", "level", "coinsNumber",
                            "PresentXpCount"}) {
        EXPECT_TRUE(j.is_object() && j.contains(key)) << "torn save file: " << *text;
    }
    const std::optional<PlayerData> data = GameDataManager::GetPlayerData(*text);
    EXPECT_TRUE(data) << *text;
    if (!data) return std::nullopt;
    Profile p;
    p.coins = data->coinsNumber;
    p.owned.clear();
    for (const auto& [skin, locked] : data->skinLockState)
        if (!locked) p.owned.insert(skin);
    EXPECT_TRUE(p.owned.count(data->selectSkinName)) << "selected a locked skin: " << *text;
    return p;
}

struct FolderCount {
    std::set<std::string> stale;  // temp files of cut-short writes
    int corrupt = 0;              // profiles or stores the game set aside as unreadable
};

FolderCount Count(const fs::path& folder) {
    FolderCount n;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.find(".tmp-") != std::string::npos) n.stale.insert(name);
        if (name.find(".corrupt-") != std::string::npos) ++n.corrupt;
    }
    return n;
}

void SleepMicroseconds(int us) {
    timespec t{us / 1'000'000, (us % 1'000'000) * 1000L};
    while (::clock_nanosleep(CLOCK_MONOTONIC, 0, &t, &t) == EINTR) {
    }
}

TEST(ProfileCrashTest, ChurnNeedsTheHeadlessPlatform) {
    const std::vector<std::string_view> windowed{"--profile-churn"};
    EXPECT_EQ(app::ParseCommandLine(windowed).error, "--profile-churn needs --headless");
    const std::vector<std::string_view> headless{"--profile-churn", "--headless", "--seed=4"};
    const app::CommandLineResult r = app::ParseCommandLine(headless);
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_TRUE(r.options.profileChurn);
}

TEST(ProfileCrashTest, KilledGameKeepsCoinsAndSkinsTogether) {
    GameResets::ResetAll(1);
    GameData::InitSkinData();
    const int kills = FromEnv("SWARM_CRASH_KILLS", kDefaultKills);
    std::mt19937 chance(static_cast<unsigned>(FromEnv("SWARM_CRASH_SEED", 20240611)));
    const fs::path root =
        fs::temp_directory_path() / ("swarm-profile-crash-" + std::to_string(::getpid()));
    std::map<std::string, int> interrupted;  // what each kill cut short
    std::map<std::string, int> landed;       // and which side of the change the file was on
    int survived = 0;
    std::set<std::string> staleSeen;  // the pile a game that never tidies would have
    for (int kill = 0, folderIndex = 0; kill < kills; ++folderIndex) {
        const fs::path folder = root / std::to_string(folderIndex);
        fs::create_directories(folder);
        const std::string dataDir = "--data-dir=" + folder.string();
        Profile known;            // a new profile until one has been saved
        bool everLoaded = false;  // a start printed its profile, so the file exists
        for (int round = 0; round < kKillsPerFolder && kill < kills; ++round, ++kill) {
            const std::string seed = "--seed=" + std::to_string(kill + 1);
            apptest::GameProcess child({"--headless", "--profile-churn", "--quiet", seed, dataDir});
            ASSERT_TRUE(child.started());
            // A quarter of the kills count from the start, so they land in the loader's saves
            // as well; the rest count from the loaded profile, among the changes.
            const bool fromStart = chance() % 4 == 0;
            const int delay = std::uniform_int_distribution<int>(1000, 30000)(chance);
            if (!fromStart) {
                ASSERT_TRUE(child.WaitForLine()) << "no profile line: " << child.out;
            }
            SleepMicroseconds(delay);
            child.Kill();
            const int status = child.Wait();
            ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
                << "the game stopped by itself (status " << status << "):\n"
                << child.out;

            const Said said = Parse(child.out);
            if (said.loaded) {
                ASSERT_EQ(*said.loaded, known)
                    << "kill " << kill << ": the start loaded " << Describe(*said.loaded)
                    << ", the file had " << Describe(known);
                everLoaded = true;
            }
            Profile before = known;
            Profile after = known;
            for (const Change& c : said.changes) {
                before = after;
                ASSERT_EQ(c.before, before.coins) << "kill " << kill << ": a change from "
                                                  << c.before << " coins after " << before.coins;
                after.coins = c.after;
                if (c.kind == "buy") {
                    ASSERT_EQ(c.before - c.after, GameData::skinCostList[c.skin]) << c.skin;
                    ASSERT_FALSE(before.owned.count(c.skin)) << c.skin << " bought twice";
                    after.owned.insert(c.skin);
                } else {
                    ASSERT_EQ(c.kind, "reward");
                    ASSERT_GT(c.after, c.before);
                }
            }
            const std::string kind = said.changes.empty() ? (said.loaded ? "loaded" : "start")
                                                          : said.changes.back().kind;
            ++interrupted[kind];

            const FolderCount files = Count(folder);
            staleSeen.insert(files.stale.begin(), files.stale.end());
            ASSERT_EQ(files.corrupt, 0) << "kill " << kill << " left an unreadable profile";
            std::optional<Profile> disk = OnDisk(folder);
            if (!disk) {
                ASSERT_FALSE(everLoaded) << "kill " << kill << ": the save file is gone";
                disk = Profile{};
            }
            ASSERT_TRUE(*disk == before || *disk == after)
                << "kill " << kill << " during a " << kind << ": the file has " << Describe(*disk)
                << ", not " << Describe(before) << " nor " << Describe(after) << "\n"
                << child.out;
            if (!said.changes.empty()) ++landed[kind + (*disk == after ? " done" : " not done")];
            known = *disk;
            ++survived;
        }
        // A plain start of the game on what the kills left.
        apptest::GameProcess game(
            {"--headless", "--scene", "Welcome", "--frames", "1", "--quiet", dataDir});
        ASSERT_TRUE(game.started());
        const int status = game.Wait();
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
        EXPECT_EQ(OnDisk(folder).value_or(Profile{}), known);
        EXPECT_TRUE(Count(folder).stale.empty()) << "temp files of dead writers left in " << folder;
        fs::remove_all(folder);
    }
    fs::remove_all(root);
    EXPECT_EQ(survived, kills);
    std::string summary = "kills " + std::to_string(kills) + ", survived " +
                          std::to_string(survived) + "; cut short:";
    for (const auto& [kind, n] : interrupted)
        summary += " " + kind + " " + std::to_string(n);
    summary += ";";
    for (const auto& [side, n] : landed)
        summary += " " + side + " " + std::to_string(n);
    summary += "; temp files left by kills " + std::to_string(staleSeen.size());
    std::printf("%s\n", summary.c_str());
    RecordProperty("summary", summary);
}

// The start that recovers a damaged save file is killed at random moments: whatever it had done,
// the next start finds the profile of the previous save (bought skins, level, coins), a copy of
// the damaged file is kept, and the previous save is never replaced by a new profile.
// SWARM_CRASH_KILLS / 4 kills (a few hundred in `make crash`, 50 in the suite).
TEST(ProfileCrashTest, KilledRecoveryLeavesTheProfileToRecover) {
    GameResets::ResetAll(1);
    GameData::InitSkinData();
    const int kills = std::max(FromEnv("SWARM_CRASH_KILLS", kDefaultKills) / 4, 1);
    std::mt19937 chance(static_cast<unsigned>(FromEnv("SWARM_CRASH_SEED", 20240611)));
    const std::string previous =
        R"({"skinLockState":{"js1":false,"js2":false,"js3":false,"js4":false,"js5":false,)"
        R"("js6":false,"js7":false,"js8":true,"js9":true,"js10":true},"playerName":"老玩家",)"
        R"("selectSkinName":"js7","level":3,"coinsNumber":4321,"PresentXpCount":40})";
    Profile kept;
    kept.coins = 4321;
    kept.owned.insert({"js6", "js7"});
    // What the save file is when the game starts: damaged text (its copy is a second name, else
    // a copy of the text), too large to read (a second name), a folder (moved aside), or gone.
    const struct {
        const char* what;
        std::string text;  // empty: none
        bool folder;
    } starts[] = {
        {"damaged text", R"({"skinLockState":{"js1":fa)", false},
        {"too large", std::string(FileManager::kMaxTextBytes + 1, ' '), false},
        {"a folder", "", true},
        {"missing", "", false},
    };
    const fs::path root =
        fs::temp_directory_path() / ("swarm-recovery-crash-" + std::to_string(::getpid()));
    auto Start = [](const fs::path& folder) {
        return std::make_unique<apptest::GameProcess>(
            std::vector<std::string>{"--headless", "--scene", "Welcome", "--frames", "1", "--quiet",
                                     "--data-dir=" + folder.string()});
    };
    // How long a whole start takes here: the kills land anywhere from its first instruction to
    // just past its end.
    int wholeStart = 0;
    {
        const fs::path folder = root / "timed";
        fs::create_directories(folder);
        ASSERT_TRUE(engine::Files::WriteAtomic(folder / "PlayData.txt.previous", previous));
        ASSERT_TRUE(engine::Files::WriteAtomic(folder / "PlayData.txt", starts[0].text));
        timespec from{}, to{};
        ::clock_gettime(CLOCK_MONOTONIC, &from);
        ASSERT_EQ(Start(folder)->Wait(), 0);
        ::clock_gettime(CLOCK_MONOTONIC, &to);
        wholeStart = static_cast<int>((to.tv_sec - from.tv_sec) * 1'000'000 +
                                      (to.tv_nsec - from.tv_nsec) / 1000);
        fs::remove_all(folder);
    }
    std::map<std::string, int> killed, finished;
    for (int kill = 0; kill < kills; ++kill) {
        const auto& start = starts[static_cast<std::size_t>(kill) % std::size(starts)];
        SCOPED_TRACE(std::string("kill ") + std::to_string(kill) + ", " + start.what);
        const fs::path folder = root / std::to_string(kill);
        fs::create_directories(folder);
        ASSERT_TRUE(engine::Files::WriteAtomic(folder / "PlayData.txt.previous", previous));
        if (start.folder) fs::create_directories(folder / "PlayData.txt" / "inside");
        if (!start.text.empty()) {
            ASSERT_TRUE(engine::Files::WriteAtomic(folder / "PlayData.txt", start.text));
        }

        {
            const auto child = Start(folder);
            ASSERT_TRUE(child->started());
            SleepMicroseconds(std::uniform_int_distribution<int>(0, wholeStart * 6 / 5)(chance));
            const int status = child->Kill();
            ++(WIFSIGNALED(status) ? killed : finished)[start.what];
        }
        // The next start, left to finish, recovers the profile and saves it whole.
        const auto next = Start(folder);
        ASSERT_EQ(next->Wait(), 0) << next->err;
        const std::optional<Profile> disk = OnDisk(folder);
        ASSERT_TRUE(disk) << "no save file after the start that followed the kill";
        ASSERT_EQ(*disk, kept) << "the file has " << Describe(*disk);
        const std::optional<std::string> generation =
            engine::Files::ReadAll(folder / "PlayData.txt.previous");
        ASSERT_TRUE(generation && GameDataManager::GetPlayerData(*generation)->coinsNumber == 4321)
            << "the previous save was replaced: " << generation.value_or("(gone)");
        int copies = 0;
        for (const auto& entry : fs::directory_iterator(folder)) {
            const std::string name = entry.path().filename().string();
            if (!name.starts_with("PlayData.txt.corrupt-")) continue;
            ++copies;
            if (start.folder) {
                EXPECT_TRUE(fs::is_directory(entry.path() / "inside")) << name;
            } else {
                EXPECT_EQ(fs::file_size(entry.path()), start.text.size()) << name;
            }
        }
        if (!start.text.empty() || start.folder) {
            EXPECT_GE(copies, 1) << "the damaged file was not kept";
        } else {
            EXPECT_EQ(copies, 0);
        }
        fs::remove_all(folder);
    }
    fs::remove_all(root);
    std::string summary = "kills " + std::to_string(kills) + ", a whole start " +
                          std::to_string(wholeStart / 1000) + " ms;";
    for (const auto& start : starts)
        summary += std::string(" ") + start.what + ": killed " +
                   std::to_string(killed[start.what]) + ", finished first " +
                   std::to_string(finished[start.what]) + ";";
    std::printf("%s\n", summary.c_str());
    RecordProperty("summary", summary);
}

}  // namespace
