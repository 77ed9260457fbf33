#pragma once

#include "engine/core/Component.h"

// A headless player: steers the player's Body toward the nearest free Item by writing the
// joystick record, as a drag toward it would.
class Autopilot : public engine::Component {
public:
    void Update() override;
};
