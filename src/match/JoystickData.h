#pragma once

// The joystick's output record, shared by reference between the joystick and the player's Body.
class JoystickData {
public:
    JoystickData() = default;
    JoystickData(float radians_, float angle_, float angle360_, float power_)
        : radians(radians_), angle(angle_), angle360(angle360_), power(power_) {}

    float radians = 0.0f;
    float angle = 0.0f;
    float angle360 = 0.0f;  // [0, 360): 0 right, 90 up, counter-clockwise
    float power = 0.0f;     // 0 to 1
};
