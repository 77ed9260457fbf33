#include "app/Services.h"

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Files.h"
#include "engine/platform/PrefsStore.h"
#include "engine/platform/Resources.h"
#include "engine/platform/SqlitePrefsStore.h"
#include "engine/ui/SpriteSizes.h"

namespace app {

RunServices::RunServices(const Options& o, bool logToFile) : logToFile_(logToFile) {
    engine::Files::SetDataPath(o.dataDir ? *o.dataDir : engine::Files::DefaultDataPath());
    engine::Files::EnsureDataPath();  // logs and goes on in memory when it cannot
    // The log must go somewhere a person can read it: to the terminal when the file will not do.
    if (logToFile_ && !engine::Log::SetFile(engine::Files::DataPath() / kLogFileName))
        engine::Log::SetEcho(true);
    // Writes cut short by a crash leave their temp files behind; without this they pile up.
    engine::Files::RemoveStaleTempFiles(engine::Files::DataPath());
    prefs_ = engine::SqlitePrefsStore::Open(engine::Files::DataPath() / "prefs.db");
    engine::PrefsStore::SetCurrent(prefs_.get());
    if (o.assetsDir) engine::Resources::SetRoot(*o.assetsDir / "Resources");
    // Native sizes from the art itself, so a headless layout matches the window's.
    engine::SpriteSizes::Set([](std::string_view name) {
        const std::optional<engine::Sprite> sprite = engine::Resources::LoadSprite(name);
        return sprite ? glm::vec2(sprite->width, sprite->height) : glm::vec2(100.0f);
    });
}

RunServices::~RunServices() {
    engine::SceneManager::UnloadActive();
    engine::SpriteSizes::Set({});
    engine::PrefsStore::SetCurrent(nullptr);
    if (logToFile_) engine::Log::CloseFile();
}

}  // namespace app
