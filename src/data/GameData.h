#pragma once

#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "src/data/SharedTypes.h"

#ifndef SWARM_STORE_URL
#define SWARM_STORE_URL "https://www.taptap.cn/app/swarm-arena"
#endif
#ifndef SWARM_MARKET_URL
#define SWARM_MARKET_URL "market://details?id=com.swarmarena.game"
#endif

// The game's fixed configuration and the few values that outlive a scene. Everything is
// class-wide; Init() puts every member back to its first value, so a test can start clean.
class GameData {
public:
    static void Init();

    static inline std::string keyPlayerName;
    static inline std::string keyPlayerSkinName;
    static inline std::string keyCoinNunber;
    static inline std::string keyXPCount;
    static inline std::string keyPlayerLevel;
    static inline std::string selectSkinName;
    static inline bool isRandomSkin = false;
    static inline int level = 1;
    static inline int xpCount = 100;
    static inline std::string keyPlayRelaxingMode;
    static inline std::string keyPlayBattleMode;
    static inline std::string appstoreURL_taptap;
    static inline std::string urlAndroid;
    static inline std::string appstoreURL_ios;
    // Null until the names resource has been read once.
    static inline std::optional<std::vector<std::string>> playNames;
    static inline GameMode gameMode = GameMode::relaxing;
    static inline glm::vec3 mapCenterPos{0.0f};
    static inline std::map<std::string, int> skinCostList;
    static inline int skinCount = 10;
    static inline int aiCount = 20;
    static inline int itemCount = 200;
    static inline std::array<int, 10> levelUpXPCount{};
    static inline std::array<int, 8> skinCost{};
    static inline std::array<int, 4> rankRewardCoins{};

    // The profile: reads go to the preference store; every change also goes to the record and
    // the save file at once.
    static void SetSkin(const std::string& name);
    static std::string GetSkinName();
    static void InitSkinData();
    static void SetPlaterName(const std::string& name);
    static std::string GetPlayerName();
    static int GetPresentXp();
    static int GetTotalXP(int level);
    static void AddXp(int amount);
    static int GetLevel();
    static void UpgradePlayer();
    static void CheckLevelUp();
    static int GetCoins();
    static void AddCoins(int amount);
    // Told of every balance that AddCoins leaves, so a screen that shows the coins can follow
    // without the profile knowing the screen.
    using CoinsListener = void (*)();
    static inline CoinsListener coinsListener = nullptr;
    static void SetCoins(int balance);
    static bool IsCoinsEnough(int cost);
    // Reloads the active scene by its name.
    static void RestartGame();
    // The feedback question: opens the store page and records the answer.
    static void Rate();
    static void SetRateState(bool answered);
    static int HasRated();
};
