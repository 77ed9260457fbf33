#pragma once

#include <cstddef>

#include "src/data/FileManager.h"

// The profile loader: reads the save file (or the generation before it, or the preferences), keeps
// anything it cannot read for a person to look at, and copies coins, name and skin into the
// preference store.
class ProfileLoader {
public:
    // Loads the profile afresh, as the welcome screen does on every visit.
    static void Load();
    // Loads it unless a profile is loaded already: a match started without the welcome screen
    // must still credit its rewards to the record and the file.
    static void EnsureLoaded();
    // A save file far larger than any profile is not one; carrying it along would only slow every
    // save.
    static constexpr std::size_t kMaxProfileBytes = FileManager::kMaxTextBytes;
};
