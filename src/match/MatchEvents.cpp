#include "src/match/MatchEvents.h"

#include "src/match/MapManager.h"

void MatchEvents::Reserve(std::size_t bodies, std::size_t touches) {
    // Per Body and frame: its touches (a capture, a steal or a hit each), a heal, a death, a skill
    // starting and ending; then the match's own few.
    events_.reserve(bodies * (touches + 4) + 8);
}

MatchEvents* MatchEvents::Current() {
    return MapManager::instance ? &MapManager::instance->events : nullptr;
}
