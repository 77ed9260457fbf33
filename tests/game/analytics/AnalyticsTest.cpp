#include "../GameFixture.h"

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
            MapManager::myBody->ChangeHealth(-1e6f);
        } else {
            UIManager::instance->timeSec = 2.0f;
        }
        Frames(8 * 60);  // past the countdown and the short clock
        ASSERT_TRUE(MapManager::isGameover);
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

}  // namespace
