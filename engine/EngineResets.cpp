#include "engine/EngineResets.h"

#include "engine/core/CoreResets.h"
#include "engine/core/StaticContext.h"
#include "engine/physics/PhysicsResets.h"
#include "engine/platform/PlatformResets.h"

namespace engine {

// The modules with nothing to reset: ui, render and routine. Their class-wide members are lists
// of live objects (canvases, cameras, the current event system), which empty as their scene
// ends; the canvases' creation counter, which only orders them; the sprite-size lookup, a
// service the app or the window installs once; and the routine frames' free lists, memory kept
// for reuse.
void EngineResets::Register() {
    static const bool registered = [] {
        CoreResets::Register();  // first: the old scene ends before anything else is reset
        PlatformResets::Register();
        PhysicsResets::Register();
        return true;
    }();
    (void)registered;
}

void EngineResets::ResetAll(std::uint64_t seed) {
    Register();
    StaticContext::ResetAll(seed);
}

}  // namespace engine
