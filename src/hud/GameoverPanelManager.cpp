/*
 * Fills the results panel from the ranked records and course of MapManager. Showing the panel
 * locks its buttons for a short grace time through a coroutine. InitData writes the rows and then
 * passes the player's place to ShowOutcome, which sets the heading, the coin line and the effects.
 * InitOverData switches to the game-over image instead of the rows.
 */
#include "src/hud/GameoverPanelManager.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Tween.h"
#include "src/data/GameData.h"
#include "src/data/Texts.h"
#include "src/hud/RankBar.h"
#include "src/look/UiFlight.h"
#include "src/match/MapManager.h"
#include "src/sound/GameSound.h"

namespace {
// Returns null for a row the scene doesn't have, so a shorter bar list just shows fewer rows.
RankBar* Bar(const std::vector<RankBar*>& bars, std::size_t k) {
    return k < bars.size() ? bars[k] : nullptr;
}
}  // namespace

void GameoverPanelManager::OnEnable() {
    for (engine::Button* button : buttons)
        button->interactable = false;
    // The lock above is already in place when the coroutine starts; it lifts only after inputGrace
    // seconds.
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
    // Walks from the last record to the first, so the last one lands in the top row: with 10
    // records, indices 9, 8, 7 and 6 fill rows 0 to 3. Testing i before the decrement keeps the
    // unsigned index from wrapping at zero, and an empty list skips the loop.
    for (std::size_t i = records.size(); i-- > 0;) {
        const BodyInfo& record = records[i];
        if (k <= 3) {
            if (RankBar* bar = Bar(barList, k)) {
                bar->InitData(record.skinName, record.rankIndex, record.playerName, record.score,
                              record.isMyBody, false);
            }
            ++k;
        }
        // Outside the row limit on purpose: the loop goes on through all records so the player is
        // found at any rank.
        if (record.isMyBody) myBodyIndex = static_cast<int>(i);
    }
    // Without records there is no element to refer to below, so the own row and the outcome are
    // left untouched.
    if (records.empty()) return;
    const BodyInfo& mine = records[static_cast<std::size_t>(myBodyIndex)];
    engine::Log::Line("mybody" + std::to_string(mine.rankIndex));
    // The fifth row is the player's own, labelled with the "you" text instead of a name. A player
    // among the first four therefore appears twice. The last argument marks a player who died; the
    // upper rows pass false.
    if (RankBar* bar = Bar(barList, 4)) {
        bar->InitData(mine.skinName, mine.rankIndex, Texts::Get(TextId::resultsYou), mine.score,
                      mine.isMyBody, map->course.playerDied());
    }
    ShowOutcome(mine.rankIndex, map->course);
}

void GameoverPanelManager::ShowOutcome(int place, const MatchState& course) {
    const bool defeated = course.playerDied();
    if (headingText) {
        // The player's yellow for a place, a light red (still 4.5:1 on the panel) for the end.
        headingText->color = defeated ? glm::vec4(1.0f, 0.5f, 0.45f, 1.0f)
                                      : glm::vec4(1.0f, 0.92156863f, 0.015686275f, 1.0f);
        if (defeated) {
            headingText->text = Texts::Get(TextId::resultsHeadingDefeated);
        } else {
            // The place is turned into its own text first, then inserted into the heading's
            // template.
            std::string where;
            Texts::FormatPlace(where, place);
            Texts::Format(headingText->text, TextId::resultsHeadingPlace, {{Slot::place, where}});
        }
    }
    // What this match added, from the balances on either side of it: 100 before and 130 after
    // gives 30.
    const int credited = course.coinsAfter() - course.coinsBefore();
    if (coinsText) {
        Texts::Format(coinsText->text, TextId::resultsCoins,
                      {{Slot::coins, static_cast<long long>(credited)},
                       {Slot::before, static_cast<long long>(course.coinsBefore())},
                       {Slot::after, static_cast<long long>(course.coinsAfter())}});
    }
    // Defeat is tested first, so a defeated player gets no reward sound or coin flight even if
    // coins were credited.
    if (defeated) {
        // The player's own moment: the heading beats once and the head bursts on the panel.
        if (headingText) {
            engine::GameObject& heading = headingText->gameObject();
            engine::Tween::ScaleTo(heading, glm::vec3(1.3f), 0.12f);
            // The last argument equals the first tween's duration, so the shrink follows the
            // growth: up to 1.3 in 0.12 s, then back to 1.0 in 0.3 s.
            engine::Tween::ScaleTo(heading, glm::vec3(1.0f), 0.3f, 0.12f);
        }
        if (defeatBurst) defeatBurst->Play();
    } else if (credited > 0) {
        GameSound::Play(Sfx::reward);
        if (coinFlight) coinFlight->Play();
    }
}

// The reverse of what InitData does with these two objects, so whichever ran last decides which is
// visible.
void GameoverPanelManager::InitOverData() {
    if (barObject) barObject->SetActive(false);
    if (gameoverImage) gameoverImage->gameObject().SetActive(true);
}
