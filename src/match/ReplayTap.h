#pragma once

#include "engine/core/Component.h"

namespace replay {

// The first component of a match's updates: counts the played frames for the replay and closes
// the recording when the match's scene goes.
class ReplayTap : public engine::Component {
public:
    void Update() override;
    void OnDestroy() override;
};

// In the autopilot's place in the updates of a watched match: the presses it made there.
class ReplayDriver : public engine::Component {
public:
    void Update() override;
};

}  // namespace replay
