#pragma once

#include "engine/core/Component.h"
#include "engine/routine/Routine.h"
#include "src/input/JoystickData.h"

// The move joystick. Its shared record steers the player's Body; the knob widget that writes
// drags into it comes with the HUD.
class JoystickMove : public engine::Component {
public:
    static inline JoystickData joystickData{0.0f, 0.0f, 0.0f, 0.0f};

    // power 1 and the given direction; nothing else changes.
    static void ResetJoystickData(float angle) {
        joystickData.power = 1.0f;
        joystickData.angle360 = angle;
    }

    void Start() override { StartCoroutine(StartRoutine()); }

private:
    // After every Start of the scene has run, so the arena has made the player's Body.
    engine::Routine StartRoutine() {
        co_await engine::WaitForEndOfFrame();
        ResetJoystickData(90.0f);
    }
};
