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
    engine::SceneManager::LoadSceneNow(kDemoSceneName);
    for (std::uint64_t i = 0; i < o.frames; ++i)
        engine.Frame(engine::Time::kDefaultStep);

    const engine::Scene* scene = engine::SceneManager::GetActiveScene();
    std::printf(
        "{\"scene\":\"%s\",\"frames\":%llu,\"seed\":%llu,\"time\":%.4f,\"objects\":%zu,"
        "\"contacts\":%llu}\n",
        scene ? scene->name().c_str() : "", static_cast<unsigned long long>(o.frames),
        static_cast<unsigned long long>(o.seed), engine::Time::time,
        scene ? scene->objectCount() : 0u, static_cast<unsigned long long>(demoStats().contacts));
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
