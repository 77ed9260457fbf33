#include "app/Services.h"

#include "engine/core/SceneManager.h"
#include "engine/platform/Files.h"
#include "engine/platform/PrefsStore.h"
#include "engine/platform/Resources.h"
#include "engine/platform/SqlitePrefsStore.h"

namespace app {

RunServices::RunServices(const Options& o) {
    engine::Files::SetDataPath(o.dataDir ? *o.dataDir : engine::Files::DefaultDataPath());
    engine::Files::EnsureDataPath();  // logs and goes on in memory when it cannot
    prefs_ = engine::SqlitePrefsStore::Open(engine::Files::DataPath() / "prefs.db");
    engine::PrefsStore::SetCurrent(prefs_.get());
    if (o.assetsDir) engine::Resources::SetRoot(*o.assetsDir / "Resources");
}

RunServices::~RunServices() {
    engine::SceneManager::UnloadActive();
    engine::PrefsStore::SetCurrent(nullptr);
}

}  // namespace app
