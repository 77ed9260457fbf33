#include "src/hud/UIManager.h"

#include "engine/core/Log.h"
#include "src/match/MapManager.h"

void UIManager::ShowGameoverPanel() {
    MapManager::isGameover = true;
    engine::Log::Line("game over");
}
