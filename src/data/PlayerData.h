#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

// The saved profile. skinLockState keeps skin order ("js1" first), which the file keeps too.
struct PlayerData {
    std::vector<std::pair<std::string, bool>> skinLockState;  // true = still locked
    std::string playerName = "hello world";
    std::string selectSkinName = "js1";
    int level = 1;
    int coinsNumber = 10;
    int PresentXpCount = 0;

    // Missing skins read as locked; see GameDataManager for how a file's gaps are filled.
    bool IsLocked(const std::string& skin) const;
    void SetLocked(const std::string& skin, bool locked);
    // The longest name kept: far beyond any name a person types or pastes, and, even with every
    // character escaped in JSON, far below the loader's size guard for the save file.
    static constexpr std::size_t kMaxNameCharacters = 4096;
    static constexpr std::size_t kMaxNameBytes = 4 * kMaxNameCharacters;
    // Cuts name to the bounds above at a character boundary; true if it was cut.
    static bool FitName(std::string& name);
    // Skins 1 to 5 unlocked, 6 to 10 locked: a new profile's state of skin number n.
    static bool NewProfileLocked(int skinNumber) { return skinNumber > 5; }
};
