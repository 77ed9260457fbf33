/*
 * Fills one row of the results panel from texts and a place handed in by the caller, then shows or
 * hides that row's reward. Widgets left unlinked are skipped.
 */
#include "src/hud/RankBar.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "src/data/GameData.h"
#include "src/data/Texts.h"
#include "src/match/MapManager.h"

namespace {
const glm::vec4 kYellow{1.0f, 0.921569f, 0.015686f, 1.0f};

void Show(engine::Component* c, bool shown) {
    if (c) c->gameObject().SetActive(shown);
}
}  // namespace

void RankBar::InitData(const std::string& skinName, int rankIndex, const std::string& name,
                       const std::string& score, bool isMyBody, bool isDeath) {
    if (head) head->sprite = "Character/" + skinName;
    if (rankText) Texts::FormatPlace(rankText->text, rankIndex);
    if (nameText) nameText->text = name;
    if (scoreText) scoreText->text = score;
    if (isMyBody) {
        for (engine::Text* t : {nameText, rankText, scoreText}) {
            if (t) t->color = kYellow;
        }
        if (isDeath && scoreText) scoreText->text = Texts::Get(TextId::resultsDefeated);
    }
    // The player's death hides the reward in a row of any place; without an arena the place alone
    // decides.
    if (rankIndex > 4 || rankIndex < 1 ||
        (MapManager::instance && MapManager::instance->course.playerDied())) {
        Show(rewardImage, false);
        Show(rewardText, false);
        return;
    }
    Show(rewardImage, true);
    Show(rewardText, true);
    // Places count from 1 and the table from 0: place 1 reads element 0, place 4 element 3, and
    // the check above lets no other index through.
    const int reward = GameData::rankRewardCoins[static_cast<std::size_t>(rankIndex - 1)];
    if (rewardText) Texts::Format(rewardText->text, TextId::resultsReward, {{Slot::coins, reward}});
}
