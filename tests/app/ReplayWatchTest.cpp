#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "GameProcess.h"
#include "app/CommandLine.h"
#include "app/GameScenes.h"
#include "app/MatchRun.h"
#include "app/ReplayRun.h"
#include "app/ReplayWatch.h"
#include "app/Services.h"
#include "engine/core/SceneManager.h"
#include "engine/loop/Engine.h"
#include "engine/platform/Files.h"
#include "platform/headless/HeadlessPlatform.h"
#include "src/data/GameData.h"
#include "src/data/ProfileLoader.h"
#include "src/hud/FirstRunHints.h"
#include "src/hud/UIManager.h"
#include "src/match/Body.h"
#include "src/match/MapManager.h"
#include "src/match/MatchInput.h"
#include "src/replay/Playback.h"
#include "src/scenes/PlayScene.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
namespace playback = replay::playback;

constexpr double kDisplay = 1.0 / 60.0;

// A recorded battle (a death among them) and the report of the match that made it.
// Made once for the suite. clang-tidy 14 takes the JSON member's constructor for one that may
// throw; none of these does.
struct Recorded {  // NOLINT(bugprone-exception-escape)
    fs::path dir;
    json report;
    replay::Replay replay;
};

void Record(Recorded& r) {
    r.dir = fs::temp_directory_path() / ("swarm-watch-" + std::to_string(::getpid()));
    fs::remove_all(r.dir);
    fs::create_directories(r.dir);
    const std::string file = (r.dir / "m.swrp").string();
    apptest::GameProcess p({"--headless", "--quiet", "--data-dir", (r.dir / "made").string(),
                            "--mode", "battle", "--seed", "1", "--autopilot", "--until-end",
                            "--json", "--record", file});
    EXPECT_EQ(p.Wait(), 0) << p.err;
    r.report = json::parse(p.out);
    app::LoadedReplay loaded = app::LoadReplay(file);
    EXPECT_TRUE(loaded.replay) << loaded.error;
    if (loaded.replay) r.replay = *loaded.replay;
}

// The replay watched in this process as the window watches it, a display frame at a time.
class Watch {
public:
    explicit Watch(const Recorded& r) : engine_(platform_) {
        options_.json = true;
        options_.dataDir = r.dir / "watch";
        services_ = std::make_unique<app::RunServices>(options_);
        app::ResetGameState(options_, r.replay.seed);
        app::RegisterGameScenes(options_);
        replay::Watch(r.replay);
        EXPECT_TRUE(engine::SceneManager::LoadSceneNow(scenes::kPlaySceneName));
        total_ = r.replay.frames();
        ProfileLoader::EnsureLoaded();
        coins_ = GameData::GetCoins();
    }
    ~Watch() {
        replay::StopWatching();
        engine::SceneManager::UnloadActive();
        engine::SceneManager::ClearRegistry();
    }
    // Display frames until the replay's last frame is played; returns how many it took.
    int ToEnd(int cap = 100000) {
        int n = 0;
        while (replay::Frame() < total_ && n < cap) {
            EXPECT_TRUE(app::WatchFrame(engine_, kDisplay));
            ++n;
        }
        return n;
    }
    void Seek(std::uint32_t frame) {
        playback::SeekTo(frame);
        for (int n = 0; playback::SeekTarget() && n < 1000; ++n)
            app::WatchFrame(engine_, kDisplay);
        EXPECT_FALSE(playback::SeekTarget());
    }
    void Display(int n) {
        for (int i = 0; i < n; ++i)
            app::WatchFrame(engine_, kDisplay);
    }
    json Report() const {
        return json::parse(app::ReportJson(options_, 1, replay::Frame(), coins_));
    }
    // What the match is at: every Body's place and followers.
    static std::string State() {
        std::string s;
        for (const Body* b : MapManager::instance->gameBodyList) {
            const glm::vec3 p = b->transform().position();
            s += b->playerName + ":" + std::to_string(b->ItemList.size()) + "@" +
                 std::to_string(p.x) + "," + std::to_string(p.y) + ";";
        }
        return s;
    }

private:
    app::Options options_;
    std::unique_ptr<app::RunServices> services_;
    headless::HeadlessPlatform platform_;
    engine::Engine engine_;
    std::uint32_t total_ = 0;
    int coins_ = 0;
};

class ReplayWatch : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        recorded_ = new Recorded;
        Record(*recorded_);
    }
    static void TearDownTestSuite() {
        fs::remove_all(recorded_->dir);
        delete recorded_;
    }
    static Recorded* recorded_;
};
Recorded* ReplayWatch::recorded_ = nullptr;

TEST_F(ReplayWatch, WatchedAtEverySpeedEndsAsTheMatchDidAndSavesNothing) {
    const Recorded& r = *recorded_;
    for (std::size_t speed = 0; speed < playback::kSpeeds.size(); ++speed) {
        SCOPED_TRACE(speed);
        Watch w(r);
        playback::SetSpeed(speed);
        w.ToEnd();
        const json b = w.Report();
        for (const char* field : {"mode", "ended", "endReason", "timePlayed", "gameBodyList",
                                  "deathBodyInfo", "skillsUsed"})
            EXPECT_EQ(r.report[field], b[field]) << field;
        EXPECT_FALSE(b["profileSaved"].get<bool>());
        EXPECT_EQ(b["coinsBefore"], b["coinsAfter"]);
        EXPECT_EQ(b["feedbackAsked"], 0);
        EXPECT_TRUE(b["analytics"].empty());
    }
}

// A watched replay is not the player's first match: it teaches nothing and marks nothing seen.
TEST_F(ReplayWatch, ShowsNoFirstRunHints) {
    Watch w(*recorded_);
    const FirstRunHints* hints = UIManager::instance->gameObject().GetComponent<FirstRunHints>();
    ASSERT_NE(hints, nullptr);
    for (int second = 0; second < 12; ++second) {
        w.Display(60);
        EXPECT_EQ(hints->showing(), TextId::count) << "at " << second + 1 << " s";
    }
}

// A display frame plays the recorded frames its real time times the speed covers.
TEST_F(ReplayWatch, SpeedsChangeTheFramesPerDisplayFrame) {
    const struct {
        std::size_t speed;
        int displayFramesFor120;
    } cases[] = {{0, 240}, {1, 120}, {2, 60}, {3, 30}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.speed);
        Watch w(*recorded_);
        playback::SetSpeed(c.speed);
        int n = 0;
        while (replay::Frame() < 120 && n < 1000) {
            w.Display(1);
            ++n;
        }
        EXPECT_NEAR(n, c.displayFramesFor120, 1);
    }
    Watch w(*recorded_);
    playback::SetPaused(true);
    w.Display(30);
    EXPECT_EQ(replay::Frame(), 0u);
}

// Forward and back: a seek lands on the same match as playing there.
TEST_F(ReplayWatch, SeekingGivesTheStateOfPlayingThere) {
    const std::uint32_t at = 1500;
    std::string played;
    {
        Watch w(*recorded_);
        playback::SetSpeed(3);
        while (replay::Frame() < at)
            w.Display(1);
        ASSERT_EQ(replay::Frame(), at);
        played = Watch::State();
    }
    Watch w(*recorded_);
    w.Seek(at);
    EXPECT_EQ(replay::Frame(), at);
    EXPECT_EQ(Watch::State(), played);
    w.Seek(3000);
    w.Seek(at);  // back: from the start again
    EXPECT_EQ(replay::Frame(), at);
    EXPECT_EQ(Watch::State(), played);
}

}  // namespace
