#pragma once

// The sound module's class-wide state: when each effect last played (its throttle).
class SoundResets {
public:
    static void Register();
};
