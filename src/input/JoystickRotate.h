#pragma once

#include "src/input/JoystickMove.h"

// A second move joystick writing the same shared record; at most one per scene.
class JoystickRotate : public JoystickMove {
public:
    static inline JoystickRotate* instance = nullptr;

    JoystickRotate() { R = 90.0f; }
    void Awake() override;
    void OnDestroy() override;
};
