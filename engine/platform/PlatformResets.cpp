#include "engine/platform/PlatformResets.h"

#include "engine/core/StaticContext.h"
#include "engine/platform/Input.h"

namespace engine {

// Kept for the process: the services the app or the platform installs once (the preference
// store, the data folder, the resource root and its sprite cache, the native dialog, the URL
// opener); the in-memory preferences used when no store is installed, which hold the profile and
// so outlive a match as a saved one does; and the temp-file counter, which only has to stay
// unique.
void PlatformResets::Register() {
    StaticContext::Register("platform", [](std::uint64_t) { Input::Reset(); });
}

}  // namespace engine
