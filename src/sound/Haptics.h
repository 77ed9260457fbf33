#pragma once

// The buzzes the player feels: a hit taken, their own death, a creature captured. The switch is
// kept in the preference store (on unless turned off). Presentation only, as the sounds are:
// nothing here reads the match's random numbers or changes what a rule does.
class Haptics {
public:
    static constexpr const char* kKeyEnabled = "swarmVibration";  // 1 = on

    enum class Feel { hit, death, capture };

    // Buzzes unless switched off, or unless the same feel buzzed a moment ago (contact damage
    // comes every frame; a crowd is captured in one).
    static void Play(Feel feel);
    static bool Enabled();
    static void SetEnabled(bool enabled);
    // Forgets when each feel last buzzed (a new run, a test).
    static void Reset();
};
