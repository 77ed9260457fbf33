#include "app/Services.h"

#include <cstdio>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/DataLock.h"
#include "engine/platform/Files.h"
#include "engine/platform/PrefsStore.h"
#include "engine/platform/Resources.h"
#include "engine/platform/SqlitePrefsStore.h"
#include "engine/ui/SpriteSizes.h"

namespace app {

bool HoldDataFolder(const Options& o) {
    engine::Files::SetDataPath(o.dataDir ? *o.dataDir : engine::Files::DefaultDataPath());
    engine::Files::EnsureDataPath();  // logs and goes on in memory when it cannot
    bool fresh = false;
    const engine::DataLock::State state = engine::DataLock::Take(engine::Files::DataPath(), &fresh);
    const bool held = state == engine::DataLock::State::held;
    // Without the lock nothing is written: another process may be saving there unseen.
    engine::Files::SetReadOnly(!held);
    // Said on stderr even with --quiet: a player must know that this game's coins will not last.
    if (state == engine::DataLock::State::unavailable && fresh) {
        std::fprintf(stderr,
                     "swarm-arena: the data folder %s cannot be locked (%s); this one plays with "
                     "the profile in memory and saves nothing\n",
                     engine::Files::DataPath().c_str(), engine::DataLock::Problem().c_str());
    }
    if (state == engine::DataLock::State::heldElsewhere && fresh) {
        const long holder = engine::DataLock::Holder();
        std::fprintf(stderr,
                     "swarm-arena: the data folder %s is in use by another swarm-arena%s; this one "
                     "plays with the profile in memory and saves nothing\n",
                     engine::Files::DataPath().c_str(),
                     holder > 0 ? (" (process " + std::to_string(holder) + ")").c_str() : "");
    }
    return held;
}

RunServices::RunServices(const Options& o, bool logToFile) : logToFile_(logToFile) {
    const bool held = HoldDataFolder(o);
    // The log must go somewhere a person can read it: to the terminal when the file will not do,
    // or when the folder belongs to another process, whose files this one leaves alone.
    if (logToFile_ &&
        (!held || !engine::Log::SetFile(engine::Files::DataPath() / kLogFileName,
                                        engine::Log::kMaxFileBytes, &engine::Files::OpenForAppend)))
        engine::Log::SetEcho(true);
    const std::filesystem::path prefsFile = engine::Files::DataPath() / "prefs.db";
    if (!held) {
        prefs_ = engine::SqlitePrefsStore::OpenReadOnly(prefsFile);
    } else {
        // Writes cut short by a crash leave their temp files behind; without this they pile up.
        engine::Files::RemoveStaleTempFiles(engine::Files::DataPath());
        prefs_ = engine::SqlitePrefsStore::Open(prefsFile);
    }
    engine::PrefsStore::SetCurrent(prefs_.get());
    if (o.assetsDir) {
        resourcesBefore_ = engine::Resources::Root();
        engine::Resources::SetRoot(*o.assetsDir / "Resources");
    }
    // Native sizes from the art itself, so a headless layout matches the window's.
    engine::SpriteSizes::Set([](std::string_view name) {
        const std::optional<engine::Sprite> sprite = engine::Resources::LoadSprite(name);
        return sprite ? glm::vec2(sprite->width, sprite->height) : glm::vec2(100.0f);
    });
}

RunServices::~RunServices() {
    engine::SceneManager::UnloadActive();
    engine::SpriteSizes::Set({});
    if (resourcesBefore_) engine::Resources::SetRoot(*resourcesBefore_);
    engine::PrefsStore::SetCurrent(nullptr);
    prefs_.reset();
    engine::Files::SetReadOnly(false);
    engine::DataLock::Release();
    if (logToFile_) engine::Log::CloseFile();
}

}  // namespace app
