#include "engine/core/CoreResets.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/StaticContext.h"
#include "engine/core/Time.h"

namespace engine {

// Kept for the process: the object slot table (its generations keep links to destroyed objects
// dead, and reused slots change no order), Screen (the platform's surface), the log's echo (a
// setting of the run) and the scene manager's equipper (wiring of the modules above).
void CoreResets::Register() {
    StaticContext::Register("core", [](std::uint64_t seed) {
        // The scene goes first: its objects may still touch class-wide state as they end.
        SceneManager::ClearRegistry();
        Time::Reset();
        Random::InitState(seed);
        Log::Clear();
    });
}

}  // namespace engine
