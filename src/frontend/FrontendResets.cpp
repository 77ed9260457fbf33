#include "src/frontend/FrontendResets.h"

#include "engine/core/StaticContext.h"
#include "src/frontend/SkinPanelManager.h"
#include "src/frontend/WelcomeUIManager.h"

// The `instance` fields are cleared by their components as the scene ends, which the reset does
// first; clearing them here too keeps the module's state from hanging on that.
void FrontendResets::Register() {
    engine::StaticContext::Register("frontend", [](std::uint64_t) {
        WelcomeUIManager::instance = nullptr;
        SkinPanelManager::instance = nullptr;
    });
}
