#pragma once

// The match module's class-wide state: the arena's bounds, the player's Body and the single
// instances.
class MatchResets {
public:
    static void Register();
};
