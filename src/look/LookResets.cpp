#include "src/look/LookResets.h"

#include "engine/core/StaticContext.h"
#include "src/look/MatchEffects.h"

// Cleared by its component as the scene ends, which the reset does first; cleared here too so
// that nothing hangs on that order.
void LookResets::Register() {
    engine::StaticContext::Register("look",
                                    [](std::uint64_t) { MatchEffects::instance = nullptr; });
}
