#include "src/hud/HudResets.h"

#include "engine/core/StaticContext.h"
#include "src/hud/AndroidNativeManager.h"
#include "src/hud/UIManager.h"

// The `instance` fields are cleared by their components as the scene ends, which the reset does
// first; clearing them here too keeps the module's state from hanging on that.
void HudResets::Register() {
    engine::StaticContext::Register("hud", [](std::uint64_t) {
        UIManager::instance = nullptr;
        AndroidNativeManager::instance = nullptr;
        AndroidNativeManager::questionsAsked = 0;
    });
}
