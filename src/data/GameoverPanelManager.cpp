/*
 * Fills the results panel and switches it between its rows and the game-over image. OnEnable locks
 * the buttons, and a coroutine frees them after inputGrace seconds. InitData hands the last four
 * match records to the first four bars and the player's own record to the fifth; InitOverData
 * hides the bars and shows the image.
 */
#include "src/data/GameoverPanelManager.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "src/data/GameData.h"
#include "src/data/RankBar.h"
#include "src/data/Texts.h"
#include "src/match/MapManager.h"

namespace {
// A panel with fewer bars than expected gives nullptr, and the callers skip that row.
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
    if (barObject) barObject->SetActive(true);
    if (gameoverImage) gameoverImage->gameObject().SetActive(false);
    const MapManager* map = MapManager::instance;
    if (!map) return;

    // The match has ranked every record and paid; the rows only show it.
    const std::vector<BodyInfo>& records = map->deathBodyInfo;
    std::size_t k = 0;
    // Runs from the last record to the first: with six records, 5, 4, 3 and 2 fill bars 0 to 3. It
    // still goes on to 0, because the player's record may lie before those.
    for (std::size_t i = records.size(); i-- > 0;) {
        const BodyInfo& record = records[i];
        if (k <= 3) {
            if (RankBar* bar = Bar(barList, k)) {
                bar->InitData(record.skinName, record.rankIndex, record.playerName, record.score,
                              record.isMyBody, false);
            }
            ++k;
        }
        if (record.isMyBody) myBodyIndex = static_cast<int>(i);
    }
    // With no records there is nothing for myBodyIndex to point at.
    if (records.empty()) return;
    const BodyInfo& mine = records[static_cast<std::size_t>(myBodyIndex)];
    engine::Log::Line("mybody" + std::to_string(mine.rankIndex));
    if (RankBar* bar = Bar(barList, 4)) {
        bar->InitData(mine.skinName, mine.rankIndex, Texts::Get(TextId::resultsYou), mine.score,
                      mine.isMyBody, GameData::isMybodyDeath);
    }
}

void GameoverPanelManager::InitOverData() {
    if (barObject) barObject->SetActive(false);
    if (gameoverImage) gameoverImage->gameObject().SetActive(true);
}
