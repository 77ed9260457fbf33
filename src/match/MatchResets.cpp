#include "src/match/MatchResets.h"

#include "engine/core/StaticContext.h"
#include "src/match/CameraControl.h"
#include "src/match/MapManager.h"

void MatchResets::Register() {
    engine::StaticContext::Register("match", [](std::uint64_t) {
        MapManager::InitStatics();
        CameraControl::instance = nullptr;
    });
}
