#pragma once

#include "engine/core/Prefab.h"
#include "src/flow/ScreenFlow.h"

// The welcome scene ("Welcome", build index 0): name field, head button, coins, level, the two
// mode buttons and the skin shop.
namespace scenes {

inline constexpr const char* kWelcomeSceneName = flow::kWelcomeName;

void RegisterWelcomeScene();
engine::Prefab MakeShopTileTemplate();

}  // namespace scenes
