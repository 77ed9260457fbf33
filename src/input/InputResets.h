#pragma once

// The input module's class-wide state: the joysticks' records, their single instances and the
// autopilot's count of skills.
class InputResets {
public:
    static void Register();
};
