#pragma once

#include <array>

#include "engine/core/Component.h"
#include "src/match/MatchInput.h"

// A headless player: steers the player's Body toward the nearest free Item by writing the
// joystick record, as a drag toward it would, and presses the visible skill buttons in turn
// whenever no skill runs.
class Autopilot : public engine::Component {
public:
    bool useSkills = true;

    void Update() override;

private:
    void Steer();
    void PressSkill();
    std::size_t nextButton_ = 0;
};
