/*
 * Two components that only forward their callbacks, to OnFrame, EndScene and
 * ApplyPressesDuringUpdates.
 */
#include "src/replay/ReplayTap.h"

#include "src/replay/MatchInput.h"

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
