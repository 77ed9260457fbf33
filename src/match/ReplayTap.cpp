/*
 * Passes two components' callbacks straight on to the replay's functions, keeping no state.
 */
#include "src/match/ReplayTap.h"

#include "src/match/MatchInput.h"

namespace replay {

void ReplayTap::Update() {
    OnFrame();
}

void ReplayTap::OnDestroy() {
    EndScene();
}

void ReplayDriver::Update() {
    ApplyPressesDuringUpdates();
}

}  // namespace replay
