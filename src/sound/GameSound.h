#pragma once

#include <string_view>

// What the player hears when something happens.
enum class Sfx {
    capture,
    hit,
    death,
    skill,
    button,
    countdown,
    go,
    end,
    // A press on a skill that cannot start now.
    refuse,
    // The moments a player should not miss: a follower taken from a rival, the player's own
    // death, the coins of a match, a skin bought.
    steal,
    defeat,
    reward,
    purchase,
    count
};

// The game's sounds, named by what happens, and the player's volume and mute switch, kept in the
// preference store. Presentation only: nothing here reads the match's random numbers or changes
// what a rule does, so a match plays out the same with sound or without.
class GameSound {
public:
    static constexpr const char* kKeyMuted = "swarmSoundMuted";    // 1 = muted
    static constexpr const char* kKeyVolume = "swarmSoundVolume";  // percent, 0 to 100
    static constexpr int kDefaultVolume = 80;
    static constexpr std::string_view kMusic = "Sounds/music";

    // Plays the effect unless the same one sounded a moment ago (contact damage comes every
    // frame; a crowd is captured in one).
    static void Play(Sfx effect);
    static std::string_view Name(Sfx effect);
    static void StartMusic();

    // Gives the sound service the stored volume and mute.
    static void ApplySettings();
    static bool Muted();
    static void SetMuted(bool muted);
    static void ToggleMuted() { SetMuted(!Muted()); }
    static int VolumePercent();
    static void SetVolumePercent(int percent);

    // Forgets when each effect last sounded (a new run, a test).
    static void Reset();
};
