#include "src/match/MatchResets.h"

#include "engine/core/StaticContext.h"
#include "src/match/CameraControl.h"
#include "src/match/MapManager.h"
#include "src/match/MatchInput.h"

// The `instance` fields are cleared by their components as the scene ends, which the reset does
// first; clearing them here too keeps the module's state from hanging on that.
void MatchResets::Register() {
    engine::StaticContext::Register("match", [](std::uint64_t) {
        MapManager::InitStatics();
        CameraControl::instance = nullptr;
        replay::intent = JoystickData(0.0f, 0.0f, 0.0f, 0.0f);
    });
}
