#pragma once

#include <optional>
#include <string>
#include <vector>

#include "src/data/PlayerData.h"

// Holds the profile record in memory and writes it whole after every change.
class GameDataManager {
public:
    static inline std::string savaPath = "PlayData.txt";
    static inline std::optional<PlayerData> playerData;

    static std::string SavaToString();
    // A record with the defaults, filled from the text. Members of the wrong type keep their
    // defaults and are named in *unusable ("coinsNumber", "skinLockState.js6"); skins missing
    // from the lock map get a new profile's state (logged); a selected skin that is not one of
    // the skins becomes "js1" and is named too. Text that is not a JSON object gives nullopt.
    static std::optional<PlayerData> GetPlayerData(const std::string& text,
                                                   std::vector<std::string>* unusable = nullptr);
    // Writes the record whole. The file it replaces, when it holds a profile, is kept first as
    // the previous generation, the loader's fallback when the file is found damaged.
    static bool OneTouchSave();
    // Saves of this process that did not reach the file (a full disk, an unwritable folder);
    // the refusals of a process that holds no lock on the folder are not counted.
    static inline int failedSaves = 0;
    // savaPath + ".previous"
    static std::string PreviousSavePath();
    static PlayerData NewProfile();

    static void UploadString(const std::string&) {}
    static std::string GetStringDataFromCloud() { return std::string(); }
    static void Login() {}
};
