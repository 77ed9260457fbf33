#include "src/hud/HudResets.h"

#include "engine/core/StaticContext.h"
#include "src/hud/UIManager.h"

void HudResets::Register() {
    engine::StaticContext::Register("hud", [](std::uint64_t) { UIManager::instance = nullptr; });
}
