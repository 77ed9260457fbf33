/*
 * Holds the game's settings and carries profile changes to the preference store, the record in
 * memory and the save file. Getters read the store; SetSkin, SetPlaterName, AddXp, UpgradePlayer
 * and AddCoins write the store first, then copy the value into the loaded record and save it. With
 * no record loaded, neither record nor file is touched. Init gives the settings their first
 * values, before main and again on a reset.
 */
#include "src/data/GameData.h"

#include "engine/core/Log.h"
#include "engine/platform/PrefsStore.h"
#include "engine/platform/Url.h"
#include "src/data/GameDataManager.h"
#include "src/flow/ScreenFlow.h"

#include <algorithm>
#include <climits>

namespace {
// Run before main: the members hold their first values from the first use of the class on.
const bool gInitialised = (GameData::Init(), true);
}  // namespace

// Leaves the preference store and coinsListener alone. Clearing skinCostList matters: InitSkinData
// returns early while it has entries and would keep the old prices.
void GameData::Init() {
    keyPlayerName = "keyPlayerName";
    keyPlayerSkinName = "keyPlayerSkinName";
    keyCoinNunber = "keyCoinNunber";
    keyXPCount = "keyXPCount";
    keyPlayerLevel = "keyPlayerLevel";
    selectSkinName = "js1";
    isRandomSkin = false;
    level = 1;
    xpCount = 100;
    keyPlayRelaxingMode = "PlayRelaxingMode";
    keyPlayBattleMode = "PlayBattleMode";
    appstoreURL_taptap = SWARM_STORE_URL;
    urlAndroid = SWARM_MARKET_URL;
    appstoreURL_ios.clear();
    playNames.reset();
    gameMode = GameMode::relaxing;
    mapCenterPos = glm::vec3(0.0f);
    skinCostList.clear();
    skinCount = 10;
    aiCount = 20;
    itemCount = 200;
    // Indexed by level: level 1 needs 100 XP, level 9 needs 2000.
    levelUpXPCount = {0, 100, 200, 400, 600, 800, 1000, 1500, 1800, 2000};
    skinCost = {100, 200, 300, 500, 800, 1000, 1200, 1500};
    rankRewardCoins = {100, 60, 30, 10};
    (void)gInitialised;
}

namespace {
engine::PrefsStore& Prefs() {
    return engine::PrefsStore::Current();
}

// The record-writing operations need a loaded record; without one they change only the store.
PlayerData* Record() {
    // Points into the optional itself, so the pointer must not be kept past a reset of playerData.
    return GameDataManager::playerData ? &*GameDataManager::playerData : nullptr;
}
}  // namespace

void GameData::SetSkin(const std::string& name) {
    Prefs().SetString(keyPlayerSkinName, name);
    selectSkinName = name;
    if (PlayerData* record = Record()) {
        record->selectSkinName = name;
        GameDataManager::OneTouchSave();
    }
}

std::string GameData::GetSkinName() {
    return Prefs().GetString(keyPlayerSkinName, "js1");
}

void GameData::InitSkinData() {
    if (!skinCostList.empty()) return;
    engine::Log::Line("init skin data");
    for (int i = 0; i < skinCount; ++i) {
        // The first three skins cost nothing and the table starts at the fourth: js4 has i = 3,
        // index 0 and price 100; js10 has index 6 and price 1200.
        const int index = i - 3;
        const int price = i < 3 ? 0
                                : (index < static_cast<int>(skinCost.size())
                                       ? skinCost[static_cast<std::size_t>(index)]
                                       : 0);
        skinCostList["js" + std::to_string(i + 1)] = price;
    }
}

void GameData::SetPlaterName(const std::string& typed) {
    // A copy, because FitName may shorten it in place; the store and the record then get the same
    // text.
    std::string name = typed;
    if (PlayerData::FitName(name)) {
        engine::Log::Line("the player name is cut to its first " +
                          std::to_string(PlayerData::kMaxNameCharacters) + " characters");
    }
    Prefs().SetString(keyPlayerName, name);
    if (PlayerData* record = Record()) {
        record->playerName = name;
        GameDataManager::OneTouchSave();
    }
}

std::string GameData::GetPlayerName() {
    return Prefs().GetString(keyPlayerName, "hello world");
}

int GameData::GetPresentXp() {
    return Prefs().GetInt(keyXPCount, 0);
}

int GameData::GetTotalXP(int) {
    const int lv = GetLevel();
    // Level 10 and above have no threshold of their own: the last one holds.
    const std::size_t i =
        static_cast<std::size_t>(std::clamp(lv, 0, static_cast<int>(levelUpXPCount.size()) - 1));
    return levelUpXPCount[i];
}

void GameData::AddXp(int amount) {
    const int value = GetPresentXp() + amount;
    Prefs().SetInt(keyXPCount, value);
    if (PlayerData* record = Record()) {
        record->PresentXpCount = value;
        GameDataManager::OneTouchSave();
    }
}

int GameData::GetLevel() {
    return Prefs().GetInt(keyPlayerLevel, 1);
}

void GameData::UpgradePlayer() {
    const int value = GetLevel() + 1;
    Prefs().SetInt(keyPlayerLevel, value);
    if (PlayerData* record = Record()) {
        record->level = value;
        GameDataManager::OneTouchSave();
    }
}

// At level 2 with 250 XP the threshold is 200, so the level becomes 3 and the XP 0; the 50 over
// are not carried on. One call raises one level at most, and the threshold has to be read before
// UpgradePlayer changes the level.
void GameData::CheckLevelUp() {
    // Reaching the threshold levels up; past the table's last level nothing more happens.
    if (GetLevel() >= static_cast<int>(levelUpXPCount.size())) return;
    if (GetPresentXp() >= GetTotalXP(GetLevel())) {
        UpgradePlayer();
        AddXp(-GetPresentXp());
    }
}

int GameData::GetCoins() {
    return Prefs().GetInt(keyCoinNunber, 10000);
}

void GameData::AddCoins(int amount) {
    // Summed wide: a huge reward or price saturates instead of wrapping.
    const long long sum = static_cast<long long>(GetCoins()) + amount;
    // With a balance of 2147483000, adding 1000 gives 2147483647.
    const int balance = static_cast<int>(std::clamp<long long>(sum, INT_MIN, INT_MAX));
    Prefs().SetInt(keyCoinNunber, balance);
    if (PlayerData* record = Record()) {
        record->coinsNumber = balance;
        GameDataManager::OneTouchSave();
    }
    // Called last, so a listener that calls GetCoins reads the new balance.
    if (coinsListener) coinsListener();
}

// Changes the store alone: no record, no save and no listener, unlike AddCoins.
void GameData::SetCoins(int balance) {
    Prefs().SetInt(keyCoinNunber, balance);
}

bool GameData::IsCoinsEnough(int cost) {
    return GetCoins() >= cost;
}

void GameData::RestartGame() {
    flow::Finished(flow::Finish::again);
}

void GameData::Rate() {
    engine::Url::Open(appstoreURL_taptap);
    SetRateState(true);
}

void GameData::SetRateState(bool answered) {
    engine::PrefsStore::Current().SetInt("hasrataed", answered ? 1 : 0);
}

// 0 stands both for a question never answered and for SetRateState(false).
int GameData::HasRated() {
    return engine::PrefsStore::Current().GetInt("hasrataed", 0);
}
