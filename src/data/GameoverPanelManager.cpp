#include "src/data/GameoverPanelManager.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "src/body/Body.h"
#include "src/data/GameData.h"
#include "src/data/RankBar.h"
#include "src/data/Texts.h"
#include "src/match/MapManager.h"

namespace {
RankBar* Bar(const std::vector<RankBar*>& bars, std::size_t k) {
    return k < bars.size() ? bars[k] : nullptr;
}
}  // namespace

void GameoverPanelManager::OnEnable() {
    for (engine::Button* button : buttons)
        button->interactable = false;
    StartCoroutine(TakeInputAfterGrace());
}

engine::Routine GameoverPanelManager::TakeInputAfterGrace() {
    co_await engine::WaitForSeconds(inputGrace);
    for (engine::Button* button : buttons)
        button->interactable = true;
}

void GameoverPanelManager::InitData() {
    ++fills;
    creditedCoins = 0;
    if (barObject) barObject->SetActive(true);
    if (gameoverImage) gameoverImage->gameObject().SetActive(false);
    MapManager* map = MapManager::instance;
    if (!map) return;

    std::vector<Body*>& list = map->gameBodyList;
    map->SortBodiesByItemCount();
    const std::size_t n = list.size();
    for (std::size_t index = n; index-- > 0;) {
        const Body* b = list[index];
        map->deathBodyInfo.emplace_back(b->skinName, 1, b->playerName,
                                        std::to_string(b->ItemList.size()), b->isMyBody, false);
    }

    auto& records = map->deathBodyInfo;
    int r = 1;
    std::size_t k = 0;
    for (std::size_t i = records.size(); i-- > 0; ++r) {
        const BodyInfo old = records[i];
        records[i] = BodyInfo(old.skinName, r, old.playerName, old.score, old.isMyBody, false);
        if (k <= 3) {
            if (RankBar* bar = Bar(barList, k)) {
                bar->InitData(old.skinName, r, old.playerName, old.score, old.isMyBody, false);
                creditedCoins += bar->credited;
            }
            ++k;
        }
        if (old.isMyBody) myBodyIndex = static_cast<int>(i);
    }
    if (records.empty()) return;
    const BodyInfo& mine = records[static_cast<std::size_t>(myBodyIndex)];
    engine::Log::Line("mybody" + std::to_string(mine.rankIndex));
    if (RankBar* bar = Bar(barList, 4)) {
        bar->InitData(mine.skinName, mine.rankIndex, Texts::Get(TextId::resultsYou), mine.score,
                      mine.isMyBody, GameData::isMybodyDeath);
        creditedCoins += bar->credited;
    }
}

void GameoverPanelManager::InitOverData() {
    if (barObject) barObject->SetActive(false);
    if (gameoverImage) gameoverImage->gameObject().SetActive(true);
}
