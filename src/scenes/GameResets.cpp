#include "src/scenes/GameResets.h"

#include "engine/EngineResets.h"
#include "engine/core/StaticContext.h"
#include "src/analytics/AnalyticsResets.h"
#include "src/data/DataResets.h"
#include "src/frontend/FrontendResets.h"
#include "src/hud/HudResets.h"
#include "src/input/InputResets.h"
#include "src/look/LookResets.h"
#include "src/match/MatchResets.h"
#include "src/sound/SoundResets.h"

// Modules without class-wide state of their own register nothing: ai, items, scenes, and body,
// whose one static is a scratch buffer overwritten before every use.
void GameResets::Register() {
    static const bool registered = [] {
        engine::EngineResets::Register();  // first: the old scene ends before the game is reset
        DataResets::Register();
        MatchResets::Register();
        InputResets::Register();
        HudResets::Register();
        FrontendResets::Register();
        AnalyticsResets::Register();
        SoundResets::Register();
        LookResets::Register();
        return true;
    }();
    (void)registered;
}

void GameResets::ResetAll(std::uint64_t seed) {
    Register();
    engine::StaticContext::ResetAll(seed);
}
