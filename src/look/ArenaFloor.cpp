/*
 * Copies MapManager's bounds into the floor renderer once, at Start, so they must be set before
 * then.
 */
#include "src/look/ArenaFloor.h"

#include "engine/core/GameObject.h"
#include "engine/render/FloorRenderer.h"
#include "src/match/MapManager.h"

void ArenaFloor::Start() {
    auto* floor = GetComponent<engine::FloorRenderer>();
    if (!floor) return;
    floor->min = {MapManager::minX, MapManager::minY};
    floor->max = {MapManager::maxX, MapManager::maxY};
}
