#include "src/data/GameData.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/PrefsStore.h"
#include "engine/platform/Url.h"

namespace {
// Run before main: the members hold their first values from the first use of the class on.
const bool gInitialised = (GameData::Init(), true);
}  // namespace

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
    isMybodyDeath = false;
    skinCount = 10;
    aiCount = 20;
    itemCount = 200;
    levelUpXPCount = {0, 100, 200, 400, 600, 800, 1000, 1500, 1800, 2000};
    skinCost = {100, 200, 300, 500, 800, 1000, 1200, 1500};
    rankRewardCoins = {100, 60, 30, 10};
    (void)gInitialised;
}

std::string GameData::GetSkinName() {
    return engine::PrefsStore::Current().GetString(keyPlayerSkinName, "js1");
}

std::string GameData::GetPlayerName() {
    return engine::PrefsStore::Current().GetString(keyPlayerName, "hello world");
}

void GameData::RestartGame() {
    if (engine::Scene* scene = engine::SceneManager::GetActiveScene()) {
        engine::SceneManager::LoadScene(scene->name());
    }
}

void GameData::Rate() {
    engine::Url::Open(appstoreURL_taptap);
    SetRateState(true);
}

void GameData::SetRateState(bool answered) {
    engine::PrefsStore::Current().SetInt("hasrataed", answered ? 1 : 0);
}

int GameData::HasRated() {
    return engine::PrefsStore::Current().GetInt("hasrataed", 0);
}
