#include "app/App.h"

#include <cstdio>
#include <memory>
#include <string>

#include "app/DemoScene.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/platform/Files.h"
#include "engine/platform/InputScript.h"
#include "engine/platform/PrefsStore.h"
#include "engine/platform/Resources.h"
#include "engine/platform/SqlitePrefsStore.h"
#include "platform/headless/HeadlessPlatform.h"
#include "src/body/Body.h"
#include "src/data/GameData.h"
#include "src/match/MapManager.h"
#include "src/match/MatchInvariants.h"
#include "src/scenes/PlayScene.h"

namespace app {

namespace {

// The services every run needs, installed for the length of the run.
class Services {
public:
    explicit Services(const Options& o) {
        engine::Files::SetDataPath(o.dataDir ? *o.dataDir : engine::Files::DefaultDataPath());
        engine::Files::EnsureDataPath();  // logs and goes on in memory when it cannot
        prefs_ = engine::SqlitePrefsStore::Open(engine::Files::DataPath() / "prefs.db");
        engine::PrefsStore::SetCurrent(prefs_.get());
        if (o.assetsDir) engine::Resources::SetRoot(*o.assetsDir / "Resources");
    }
    ~Services() {
        engine::SceneManager::UnloadActive();
        engine::PrefsStore::SetCurrent(nullptr);
    }

private:
    std::unique_ptr<engine::SqlitePrefsStore> prefs_;
};

std::string JsonString(const std::string& text) {
    std::string out = "\"";
    for (char ch : text) {
        if (ch == '"' || ch == '\\') {
            out += '\\';
            out += ch;
        } else if (static_cast<unsigned char>(ch) < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", ch);
            out += buf;
        } else {
            out += ch;
        }
    }
    return out + "\"";
}

void PrintSummary(const Options& o) {
    const engine::Scene* scene = engine::SceneManager::GetActiveScene();
    std::string json = "{\"scene\":" + JsonString(scene ? scene->name() : "") +
                       ",\"frames\":" + std::to_string(o.frames) +
                       ",\"seed\":" + std::to_string(o.seed) +
                       ",\"time\":" + std::to_string(engine::Time::time);
    if (MapManager* map = MapManager::instance) {
        const Body* me = MapManager::myBody.get();
        json += ",\"bodies\":" + std::to_string(map->gameBodyList.size()) +
                ",\"deaths\":" + std::to_string(map->deathBodyInfo.size()) +
                ",\"myItems\":" + std::to_string(me ? me->ItemList.size() : 0) +
                ",\"myHealth\":" + std::to_string(me ? me->bodyCurrentHealth : 0.0f) +
                ",\"myBodyDead\":" + (GameData::isMybodyDeath ? "true" : "false") +
                ",\"gameover\":" + (MapManager::isGameover ? "true" : "false");
    } else {
        json += ",\"objects\":" + std::to_string(scene ? scene->objectCount() : 0) +
                ",\"contacts\":" + std::to_string(demoStats().contacts);
    }
    std::printf("%s}\n", json.c_str());
}

int RunHeadless(const Options& o) {
    engine::InputScript script;
    if (o.inputScript) {
        engine::InputScriptResult loaded = engine::LoadInputScript(*o.inputScript);
        if (!loaded.script) {
            std::fprintf(stderr, "swarm-arena: %s\n", loaded.error.c_str());
            return 2;
        }
        script = std::move(*loaded.script);
    }
    Services services(o);
    engine::Time::Reset();
    engine::Random::InitState(o.seed);
    headless::HeadlessPlatform platform(std::move(script));
    engine::Engine engine(platform);

    RegisterDemoScene();
    scenes::RegisterPlayScene(scenes::PlaySceneOptions{o.autopilot});
    if (!engine::SceneManager::LoadSceneNow(o.scene)) {
        std::fprintf(stderr, "swarm-arena: unknown scene '%s'\n", o.scene.c_str());
        return 2;
    }
    for (std::uint64_t i = 0; i < o.frames; ++i)
        engine.Frame(engine::Time::kDefaultStep);
    PrintSummary(o);
    return 0;
}

}  // namespace

int Run(const Options& options) {
    if (options.quiet) engine::Log::SetEcho(false);
    if (!options.headless) {
        engine::Log::Line("the window is not built yet: running the headless demo instead");
    }
    return RunHeadless(options);
}

}  // namespace app
