#pragma once

// The data module's class-wide state: GameData's settings and the profile record in memory.
class DataResets {
public:
    static void Register();
};
