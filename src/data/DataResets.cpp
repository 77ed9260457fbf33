#include "src/data/DataResets.h"

#include "engine/core/StaticContext.h"
#include "src/data/GameData.h"
#include "src/data/GameDataManager.h"
#include "src/data/Texts.h"

// GameData's reset forgets the player names too, so a batch reads them again for each match as
// a fresh process would; the window's process reads them once.
void DataResets::Register() {
    engine::StaticContext::Register("data", [](std::uint64_t) {
        GameData::Init();
        GameData::coinsListener = nullptr;
        GameDataManager::savaPath = "PlayData.txt";
        GameDataManager::playerData.reset();
    });
    // Chinese, as a fresh process starts; the tables read stay read.
    engine::StaticContext::Register("texts", [](std::uint64_t) { Texts::Reset(); });
}
