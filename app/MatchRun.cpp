#include "app/MatchRun.h"

#include <algorithm>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "app/DemoScene.h"
#include "app/GameScenes.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/loop/Engine.h"
#include "engine/platform/DataLock.h"
#include "engine/platform/Input.h"
#include "engine/platform/InputScript.h"
#include "engine/platform/PrefsStore.h"
#include "engine/platform/SqlitePrefsStore.h"
#include "engine/ui/Text.h"
#include "platform/headless/HeadlessPlatform.h"
#include "src/analytics/AnalyticsOutbox.h"
#include "src/data/GameData.h"
#include "src/data/GameDataManager.h"
#include "src/data/JsonText.h"
#include "src/data/ProfileLoader.h"
#include "src/hud/AndroidNativeManager.h"
#include "src/hud/GameoverPanelManager.h"
#include "src/hud/RankBar.h"
#include "src/hud/UIManager.h"
#include "src/input/Autopilot.h"
#include "src/input/JoystickMove.h"
#include "src/match/Body.h"
#include "src/match/MapManager.h"
#include "src/match/MatchInput.h"
#include "src/match/MatchInvariants.h"
#include "src/scenes/PlayScene.h"
#include "src/scenes/WelcomeScene.h"

namespace app {

namespace {

using nlohmann::ordered_json;

// A whole match is well under 5 minutes; the cap only guards a run that can never end.
constexpr std::uint64_t kUntilEndCap = 60ull * 60 * 5;

ordered_json Report(const Options& o, std::uint64_t seed, std::uint64_t frames, int coinsBefore);

int PlayerPlace(const MapManager& map) {
    // Once the results panel has ranked everyone, its rank is the place.
    if (map.course.over()) {
        for (const BodyInfo& r : map.deathBodyInfo) {
            if (r.isMyBody && r.rankIndex > 0) return r.rankIndex;
        }
    }
    const Body* me = MapManager::myBody();
    const auto& living = map.gameBodyList;
    auto it = std::find(living.begin(), living.end(), me);
    if (it != living.end()) {
        // Ranked by followers; the list is sorted by the board, but rank afresh in case it has not
        // run.
        int place = 1;
        for (const Body* b : living) {
            if (b != me && b->ItemList.size() > me->ItemList.size()) ++place;
        }
        return place;
    }
    // Dead: after every survivor, the later deaths ahead of the earlier ones.
    int place = static_cast<int>(living.size()) + 1;
    for (auto r = map.deathBodyInfo.rbegin(); r != map.deathBodyInfo.rend(); ++r, ++place) {
        if (r->isMyBody) return place;
    }
    return place;
}

// Every frame's rules, as the match loop checks them; the exit code of a broken one.
int CheckFrame(const Options& o, std::uint64_t seed, std::uint64_t frame) {
    if (!o.checkInvariants || !MapManager::instance) return 0;
    const std::vector<std::string> broken = MatchInvariants::Check(*MapManager::instance);
    if (broken.empty()) return 0;
    std::fprintf(stderr, "swarm-arena: seed %llu, frame %llu: %s\n",
                 static_cast<unsigned long long>(seed), static_cast<unsigned long long>(frame),
                 broken.front().c_str());
    return 3;
}

// After an ended match: the results panel's restart, ten seconds of the new match, then its
// return to the welcome screen, as a player leaving would.
int Epilogue(const Options& o, std::uint64_t seed, engine::Engine& engine) {
    if (!MapManager::instance || !MapManager::instance->course.over() || !UIManager::instance)
        return 0;
    UIManager::instance->RestartGame();
    for (std::uint64_t f = 1; f <= 600; ++f) {
        engine.Frame(o.step);
        if (const int code = CheckFrame(o, seed, f)) return code;
    }
    if (UIManager::instance) UIManager::instance->GotoScens(0);
    for (int f = 0; f < 60; ++f)
        engine.Frame(o.step);
    const engine::Scene* scene = engine::SceneManager::GetActiveScene();
    if (!scene || scene->name() != scenes::kWelcomeSceneName) {
        std::fprintf(stderr, "swarm-arena: seed %llu: no welcome screen after the match\n",
                     static_cast<unsigned long long>(seed));
        return 4;
    }
    return 0;
}

}  // namespace

std::string ReportJson(const Options& o, std::uint64_t seed, std::uint64_t frames,
                       int coinsBefore) {
    return CompactJson(Report(o, seed, frames, coinsBefore));
}

namespace {

ordered_json Report(const Options& o, std::uint64_t seed, std::uint64_t frames, int coinsBefore) {
    ordered_json j;
    const engine::Scene* scene = engine::SceneManager::GetActiveScene();
    j["scene"] = scene ? scene->name() : "";
    j["seed"] = seed;
    j["mode"] = GameData::gameMode == GameMode::battle ? "battle" : "relaxing";
    j["frames"] = frames;
    MapManager* map = MapManager::instance;
    if (!map) {
        j["objects"] = scene ? scene->objectCount() : 0;
        j["contacts"] = demoStats().contacts;
        return j;
    }
    const UIManager* hud = UIManager::instance;
    const Body* me = MapManager::myBody();
    const MatchState& course = map->course;
    j["ended"] = course.over();
    j["endReason"] = MatchEndText(course.why());
    j["timePlayed"] = course.started() ? engine::Time::time - course.startTime() : 0.0;
    const glm::vec3 at = me ? me->transform().position() : glm::vec3(0.0f);
    j["joystick"] = {{"angle360", JoystickMove::joystickData.angle360},
                     {"power", JoystickMove::joystickData.power}};
    j["player"] = {{"name", me ? me->playerName : ""},
                   {"x", at.x},
                   {"y", at.y},
                   {"skill", static_cast<int>(me ? me->skillState : SkillState::none)},
                   {"followers", me ? me->ItemList.size() : 0},
                   {"health", me ? me->bodyCurrentHealth : 0.0f},
                   {"dead", map->course.playerDied()},
                   {"place", PlayerPlace(*map)}};
    // True only when every save of the run reached the disk: false when the folder is another
    // process's or cannot be locked (nothing is saved), or when a save of the profile or of a
    // preference failed (a full disk), for the next start would then find older values. A
    // watched replay saves nothing.
    const auto* prefs =
        dynamic_cast<const engine::SqlitePrefsStore*>(&engine::PrefsStore::Current());
    j["profileSaved"] = !replay::Watching() &&
                        engine::DataLock::Current() == engine::DataLock::State::held &&
                        GameDataManager::failedSaves == 0 && !(prefs && prefs->WriteFailed());
    if (!o.json) return j;
    ordered_json ranking = ordered_json::array();
    for (const Body* b : map->gameBodyList) {
        ranking.push_back({{"name", b->playerName},
                           {"skin", b->skinName},
                           {"followers", b->ItemList.size()},
                           {"isMyBody", b->isMyBody}});
    }
    j["gameBodyList"] = ranking;
    ordered_json deaths = ordered_json::array();
    for (const BodyInfo& d : map->deathBodyInfo) {
        deaths.push_back({{"skinName", d.skinName},
                          {"rankIndex", d.rankIndex},
                          {"playerName", d.playerName},
                          {"score", d.score},
                          {"isMyBody", d.isMyBody},
                          {"isDeath", d.isDeath}});
    }
    j["deathBodyInfo"] = deaths;
    const auto& used = map->course.skillsUsed();
    j["skillsUsed"] = {{"toBigger", used[1]},
                       {"ThrowCircle", used[2]},
                       {"speedUp", used[3]},
                       {"changeGroupStyle", used[4]}};
    j["feedbackAsked"] = AndroidNativeManager::questionsAsked;
    if (hud && hud->gameoverPanel) {
        ordered_json rows = ordered_json::array();
        for (const RankBar* bar : hud->gameoverPanel->barList) {
            const bool reward = bar->rewardText && bar->rewardText->gameObject().activeSelf();
            rows.push_back({{"rank", bar->rankText ? bar->rankText->text : ""},
                            {"name", bar->nameText ? bar->nameText->text : ""},
                            {"score", bar->scoreText ? bar->scoreText->text : ""},
                            {"reward", reward && bar->rewardText ? bar->rewardText->text : ""}});
        }
        j["results"] = rows;
        j["rewardCredited"] = course.reward();
    }
    j["coinsBefore"] = coinsBefore;
    j["coinsAfter"] = GameData::GetCoins();
    ordered_json events = ordered_json::array();
    for (const std::string& line : AnalyticsOutbox::SentEvents())
        events.push_back(ordered_json::parse(line, nullptr, false));
    j["analytics"] = events;
    return j;
}

}  // namespace

MatchReport RunMatch(const Options& o, std::uint64_t seed) {
    MatchReport report;
    engine::InputScript script;
    if (o.inputScript) {
        engine::InputScriptResult loaded = engine::LoadInputScript(*o.inputScript);
        if (!loaded.script) {
            std::fprintf(stderr, "swarm-arena: %s\n", loaded.error.c_str());
            report.exitCode = 2;
            return report;
        }
        script = std::move(*loaded.script);
    }
    ResetGameState(o, seed);
    headless::HeadlessPlatform platform(std::move(script));
    engine::Engine engine(platform);
    RegisterGameScenes(o);
    if (o.dialogAnswer) platform.dialog().SetStandingAnswer(*o.dialogAnswer);
    if (!engine::SceneManager::LoadSceneNow(StartScene(o))) {
        std::fprintf(stderr, "swarm-arena: unknown scene '%s'\n", o.scene.c_str());
        report.exitCode = 2;
        return report;
    }
    // The balance the player has, from the save file, whichever scene the run starts in.
    if (o.scene != kDemoSceneName) ProfileLoader::EnsureLoaded();
    const int coinsBefore = GameData::GetCoins();

    // A replay plays its own frames, each with its own time, up to where its match ended.
    const replay::Replay* watched = replay::Watched();
    const bool untilEnd = o.untilEnd || o.matches > 0 || watched;
    const std::uint64_t limit = watched                      ? watched->frames()
                                : untilEnd && !o.framesGiven ? kUntilEndCap
                                                             : o.frames;
    std::uint64_t frames = 0;
    while (frames < limit) {
        engine.Frame(watched ? watched->steps[static_cast<std::size_t>(frames)] : o.step);
        ++frames;
        if ((report.exitCode = CheckFrame(o, seed, frames)) != 0) break;
        if (untilEnd && MapManager::instance && MapManager::instance->course.over()) break;
    }
    replay::Close();  // this run's match, as far as it went
    // The run's own count: its paused frames and those before the match too, which a replay
    // does not play.
    const std::uint64_t counted =
        watched ? std::uint64_t{watched->leadFrames} + frames + watched->pausedFrames : frames;
    const ordered_json j = Report(o, seed, counted, coinsBefore);
    report.json = CompactJson(j);
    if (MapManager::instance) report.rewardCredited = MapManager::instance->course.reward();
    if (j.contains("ended")) {
        report.ended = j["ended"].get<bool>();
        report.endReason = j["endReason"].get<std::string>();
        report.playerPlace = j["player"]["place"].get<int>();
        report.playerFollowers = static_cast<int>(j["player"]["followers"].get<std::size_t>());
    }
    if (o.soak && seed % 10 == 0 && report.exitCode == 0)
        report.exitCode = Epilogue(o, seed, engine);
    engine::SceneManager::ClearRegistry();
    return report;
}

}  // namespace app
