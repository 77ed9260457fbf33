#include "../GameFixture.h"

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>

#include "engine/platform/Files.h"
#include "src/analytics/AnalyticsOutbox.h"
#include "src/analytics/GameAnalyticsManager.h"
#include "src/analytics/UmengAnalyticsManager.h"
#include "src/hud/UIManager.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

class AnalyticsTest : public gametest::PlayFixture {
protected:
    void SetUp() override {
        PlayFixture::SetUp();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = fs::temp_directory_path() /
              ("swarm-analytics-" + std::to_string(::getpid()) + "-" + info->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        before = engine::Files::DataPath();
        engine::Files::SetDataPath(dir);
        AnalyticsOutbox::Reset();
        GameAnalyticsManager::Reset();
        UmengAnalyticsManager::Reset();
    }
    void TearDown() override {
        engine::Files::SetDataPath(before);
        fs::remove_all(dir);
        PlayFixture::TearDown();
    }

    // Every line of the outbox, checked for the line format and returned without its time.
    std::vector<Json> Outbox() {
        std::vector<Json> events;
        std::ifstream in(AnalyticsOutbox::Path());
        const std::regex iso(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z)");
        for (std::string line; std::getline(in, line);) {
            Json event = Json::parse(line);
            EXPECT_EQ(event.size(), 4u) << line;
            EXPECT_TRUE(std::regex_match(event.value("time", ""), iso)) << line;
            event.erase("time");
            events.push_back(event);
        }
        return events;
    }
    static Json Progression(const char* status, const std::string& name) {
        return {{"service", "gameanalytics"},
                {"event", "progression"},
                {"arguments", {{"status", status}, {"progression01", name}}}};
    }

    fs::path dir;
    fs::path before;
};

// No client is started here: a match loaded straight into "Play" must still report.
TEST_F(AnalyticsTest, MatchStartAndCompletionPerMode) {
    struct Case {
        GameMode mode;
        bool byDeath;      // else the clock runs out
        std::string name;  // empty: the mode reports nothing
    };
    for (const Case& c :
         {Case{GameMode::relaxing, true, "PlayRelaxingMode"},
          Case{GameMode::battle, false, "PlayBattleMode"}, Case{GameMode::teamBattle, true, ""}}) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        fs::remove(AnalyticsOutbox::Path());
        AnalyticsOutbox::Reset();
        GameData::gameMode = c.mode;
        Play(0, 1);
        ASSERT_NE(UIManager::instance, nullptr);
        if (c.byDeath) {
            MapManager::myBody()->ChangeHealth(-1e6f);
        } else {
            MapManager::instance->course.SetTimeLeft(2.0f);
        }
        Frames(8 * 60);  // past the countdown and the short clock
        ASSERT_TRUE(MapManager::Frozen());
        if (c.name.empty()) {
            EXPECT_FALSE(fs::exists(AnalyticsOutbox::Path()));
            EXPECT_TRUE(AnalyticsOutbox::SentEvents().empty());
            continue;
        }
        const std::vector<Json> expected = {Progression("start", c.name),
                                            Progression("complete", c.name)};
        EXPECT_EQ(Outbox(), expected);
        ASSERT_EQ(AnalyticsOutbox::SentEvents().size(), 2u);
        for (std::size_t i = 0; i < 2; ++i)
            EXPECT_EQ(Json::parse(AnalyticsOutbox::SentEvents()[i]), expected[i]);
    }
}

TEST_F(AnalyticsTest, RestartAppendsASecondStart) {
    Play(0, 0);
    engine::SceneManager::LoadSceneNow(scenes::kPlaySceneName);
    Frames(1);
    const Json start = Progression("start", "PlayRelaxingMode");
    EXPECT_EQ(Outbox(), (std::vector<Json>{start, start}));
}

TEST_F(AnalyticsTest, EachWelcomeVisitStartsTheClientsOnlyOnce) {
    for (int visit = 0; visit < 3; ++visit) {
        GameAnalyticsManager::Init();
        UmengAnalyticsManager::Init();
    }
    EXPECT_TRUE(GameAnalyticsManager::IsStarted());
    EXPECT_TRUE(UmengAnalyticsManager::IsStarted());
    const std::vector<Json> events = Outbox();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0]["service"], "gameanalytics");
    EXPECT_EQ(events[0]["event"], "start");
    EXPECT_EQ(events[1]["service"], "umeng");
    EXPECT_EQ(events[1]["event"], "start");
    EXPECT_EQ(events[1]["arguments"]["cannelId"], "taptap");
    int startedLines = 0;
    for (const std::string& line : engine::Log::Lines())
        startedLines += line.find("client started") != std::string::npos;
    EXPECT_EQ(startedLines, 2);
    EXPECT_TRUE(engine::Log::Contains("umeng client started, channel taptap"));
}

TEST_F(AnalyticsTest, TheKeyIsNeverWrittenInTheClear) {
    ASSERT_EQ(UmengAnalyticsManager::appkey.size(), 24u);
    UmengAnalyticsManager::Init();
    for (const std::string& line : engine::Log::Lines())
        EXPECT_EQ(line.find(UmengAnalyticsManager::appkey), std::string::npos) << line;
    for (const std::string& event : AnalyticsOutbox::SentEvents())
        EXPECT_EQ(event.find(UmengAnalyticsManager::appkey), std::string::npos) << event;
    std::ostringstream file;
    file << std::ifstream(AnalyticsOutbox::Path()).rdbuf();
    EXPECT_EQ(file.str().find(UmengAnalyticsManager::appkey), std::string::npos) << file.str();
    EXPECT_NE(file.str().find("taptap"), std::string::npos);
}

TEST_F(AnalyticsTest, FailedWritesAreLoggedOncePerKindAndTheGameGoesOn) {
    std::ofstream(dir / "file") << "x";
    engine::Files::SetDataPath(dir / "file" / "sub");
    auto failures = [] {
        int n = 0;
        for (const std::string& line : engine::Log::Lines())
            n += line.starts_with("analytics: cannot");
        return n;
    };
    Play(0, 2);  // reports its start
    for (int i = 0; i < 3; ++i)
        GameAnalyticsManager::LogGameProgress(GAProgressionStatus::Complete, "PlayRelaxingMode");
    Frames(30);
    ExpectInvariants();
    EXPECT_EQ(failures(), 1);
    EXPECT_EQ(AnalyticsOutbox::SentCount(), 4u);  // recorded though not written

    // Another kind of failure gets its own line: the outbox's name taken by a folder.
    fs::create_directories(dir / "taken" / AnalyticsOutbox::kFileName);
    engine::Files::SetDataPath(dir / "taken");
    GameAnalyticsManager::LogGameProgress(GAProgressionStatus::Start, "PlayBattleMode");
    GameAnalyticsManager::LogGameProgress(GAProgressionStatus::Start, "PlayBattleMode");
    EXPECT_EQ(failures(), 2);

    // A writable folder again: no failure is sticky.
    engine::Files::SetDataPath(dir / "fresh");
    GameAnalyticsManager::LogGameProgress(GAProgressionStatus::Complete, "PlayBattleMode");
    EXPECT_EQ(Outbox(), (std::vector<Json>{Progression("complete", "PlayBattleMode")}));
}

TEST_F(AnalyticsTest, UncalledOperationsAndAwkwardNames) {
    struct Case {
        void (*send)();
        Json expected;
    };
    const Case cases[] = {
        {[] { UmengAnalyticsManager::StartLevel("第1关 \"a\"\n"); },
         {{"service", "umeng"},
          {"event", "levelStart"},
          {"arguments", {{"name", "第1关 \"a\"\n"}}}}},
        {[] { UmengAnalyticsManager::FinishLevel("L"); },
         {{"service", "umeng"}, {"event", "levelFinish"}, {"arguments", {{"name", "L"}}}}},
        {[] { UmengAnalyticsManager::FailLevel("bad\xff"); },
         {{"service", "umeng"}, {"event", "levelFail"}, {"arguments", {{"name", "bad\uFFFD"}}}}},
        {[] { GameAnalyticsManager::LogGameProgress(GAProgressionStatus::Fail, "a", "b"); },
         {{"service", "gameanalytics"},
          {"event", "progression"},
          {"arguments", {{"status", "fail"}, {"progression01", "a"}, {"progression02", "b"}}}}},
        {[] { GameAnalyticsManager::LogGameProgress(GAProgressionStatus::Start, "a", 0); },
         {{"service", "gameanalytics"},
          {"event", "progression"},
          {"arguments", {{"status", "start"}, {"progression01", "a"}, {"score", 0}}}}},
    };
    std::vector<Json> expected;
    for (const Case& c : cases) {
        c.send();
        expected.push_back(c.expected);
    }
    UmengAnalyticsManager::LoadOnlineData();
    EXPECT_EQ(Outbox(), expected);
}

TEST_F(AnalyticsTest, SentEventsKeepOnlyTheMostRecent) {
    const int total = static_cast<int>(AnalyticsOutbox::kKeptEvents) + 5;
    for (int i = 0; i < total; ++i)
        GameAnalyticsManager::LogGameProgress(GAProgressionStatus::Start, "s", i);
    const auto& sent = AnalyticsOutbox::SentEvents();
    ASSERT_EQ(sent.size(), AnalyticsOutbox::kKeptEvents);
    EXPECT_EQ(Json::parse(sent.front())["arguments"]["score"], 5);
    EXPECT_EQ(Json::parse(sent.back())["arguments"]["score"], total - 1);
    EXPECT_EQ(AnalyticsOutbox::SentCount(), static_cast<std::size_t>(total));
    EXPECT_EQ(Outbox().size(), static_cast<std::size_t>(total));  // the file keeps them all
}

// The numbers ("n") of one writer's events in the outbox, in file order; every line must be a
// whole event.
std::vector<int> Numbers(const fs::path& file, int writer) {
    std::vector<int> numbers;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        const Json event = Json::parse(line, nullptr, false);
        EXPECT_FALSE(event.is_discarded()) << line;
        if (event.is_discarded()) continue;
        if (event["arguments"].value("writer", -1) == writer)
            numbers.push_back(event["arguments"].value("n", -1));
    }
    return numbers;
}

// The newest events survive whole and in order, ending with the last one written.
void ExpectNewestRun(const std::vector<int>& numbers, int last) {
    ASSERT_FALSE(numbers.empty());
    EXPECT_EQ(numbers.back(), last);
    for (std::size_t i = 1; i < numbers.size(); ++i) {
        if (numbers[i] != numbers[i - 1] + 1) {
            ADD_FAILURE() << "events " << numbers[i - 1] + 1 << " to " << numbers[i] - 1
                          << " are missing from the kept lines";
            return;
        }
    }
}

void WriteNumbered(int writer, int count) {
    for (int n = 0; n < count; ++n)
        AnalyticsOutbox::Write("test", "numbered", {{"writer", writer}, {"n", n}});
}

// Many matches' events, and a file left far beyond the bound by an older game (with a line cut
// short at its end): the oldest lines go, the file stays within the bound, the newest are whole.
TEST_F(AnalyticsTest, TheOutboxDropsItsOldestLinesAtItsBound) {
    const fs::path file = AnalyticsOutbox::Path();
    // About three times the bound in events of ~90 bytes.
    const int count = static_cast<int>(3 * AnalyticsOutbox::kMaxBytes / 90);
    std::uintmax_t largest = 0;
    for (int n = 0; n < count; ++n) {
        AnalyticsOutbox::Write("test", "numbered", {{"writer", 0}, {"n", n}});
        largest = std::max(largest, fs::file_size(file));
    }
    EXPECT_LE(largest, AnalyticsOutbox::kMaxBytes);
    const std::vector<int> numbers = Numbers(file, 0);
    ExpectNewestRun(numbers, count - 1);
    EXPECT_GT(numbers.front(), 0);  // some were dropped
    // What a trim keeps is the newest half, so the next trim is many matches away.
    EXPECT_GE(fs::file_size(file), AnalyticsOutbox::kTrimmedBytes / 2);

    {
        std::ofstream old(file, std::ios::trunc);
        for (int n = 0; n < 20000; ++n)
            old << R"({"time":"2020-01-01T00:00:00.000Z","service":"old","event":"e","arguments":{}})"
                << '\n';
        old << R"({"time":"2020-01-01T00:00:0)";
    }
    ASSERT_GT(fs::file_size(file), 4 * AnalyticsOutbox::kMaxBytes);
    AnalyticsOutbox::Write("test", "numbered", {{"writer", 1}, {"n", 0}});
    EXPECT_LE(fs::file_size(file), AnalyticsOutbox::kMaxBytes);
    ExpectNewestRun(Numbers(file, 1), 0);
    EXPECT_FALSE(fs::exists(dir / ".analytics.jsonl.trim"));
}

// Processes append at once (a batch's workers, a window and a headless run): the one that
// trims must not drop lines the others write meanwhile, and each writer's kept events are its
// newest, with no gap. Each round fills the file past its bound once, so the lines around that
// one trim are still there to be checked.
TEST_F(AnalyticsTest, ProcessesAppendingAtTheBoundLoseNoKeptLine) {
    constexpr int kWriters = 4;
    constexpr int kRounds = 8;
    const int count = static_cast<int>(13 * AnalyticsOutbox::kMaxBytes / 10 / 90 / kWriters);
    const fs::path file = AnalyticsOutbox::Path();
    for (int round = 0; round < kRounds && !HasFailure(); ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        fs::remove(file);
        int start[2];
        ASSERT_EQ(::pipe(start), 0);
        std::vector<pid_t> writers;
        for (int writer = 0; writer < kWriters; ++writer) {
            const pid_t pid = ::fork();
            ASSERT_GE(pid, 0);
            if (pid == 0) {
                // All begin together, so their lines interleave across the trim.
                ::close(start[1]);
                char go = 0;
                if (::read(start[0], &go, 1) < 0) _exit(1);
                WriteNumbered(writer, count);
                _exit(0);
            }
            writers.push_back(pid);
        }
        ::close(start[0]);
        ::close(start[1]);
        for (const pid_t pid : writers) {
            int status = 0;
            ASSERT_EQ(::waitpid(pid, &status, 0), pid);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        }
        EXPECT_LE(fs::file_size(file), AnalyticsOutbox::kMaxBytes);
        std::size_t kept = 0;
        for (int writer = 0; writer < kWriters; ++writer) {
            SCOPED_TRACE("writer " + std::to_string(writer));
            // The turns are not fair: a writer done well before the others may be dropped whole.
            const std::vector<int> numbers = Numbers(file, writer);
            if (!numbers.empty()) ExpectNewestRun(numbers, count - 1);
            kept += numbers.size();
        }
        EXPECT_GT(kept, 0u);
    }
}

}  // namespace
