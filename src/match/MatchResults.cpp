/*
 * Turns the arena's living Bodies and death records into one ranking, then pays the player by
 * place. Settle appends to the records, so it must run only once per match.
 */
#include "src/match/MatchResults.h"

#include <string>
#include <vector>

#include "src/data/GameData.h"
#include "src/match/Body.h"
#include "src/match/MapManager.h"
#include "src/match/MatchInput.h"

namespace MatchResults {

int Reward(int place, bool dead) {
    const auto& coins = GameData::rankRewardCoins;
    if (dead || place < 1 || place > static_cast<int>(coins.size())) return 0;
    constexpr int kRowsShowingThePlayer = 2;
    return kRowsShowingThePlayer * coins[static_cast<std::size_t>(place - 1)];
}

void Settle(MapManager& map) {
    std::vector<Body*>& list = map.gameBodyList;
    map.SortBodiesByItemCount();
    std::vector<BodyInfo>& records = map.deathBodyInfo;
    // Example: living A, B, C, best first, after dead D, E give D, E, C, B, A; read from the back,
    // A is 1 and D is 5.
    for (std::size_t index = list.size(); index-- > 0;) {
        const Body* b = list[index];
        records.emplace_back(b->skinName, 1, b->playerName, std::to_string(b->ItemList.size()),
                             b->isMyBody, false);
    }
    // Ranked from the back: the last appended, the best of the living, is first.
    int place = 0;
    int r = 1;
    for (std::size_t i = records.size(); i-- > 0; ++r) {
        BodyInfo& record = records[i];
        record.rankIndex = r;
        record.isDeath = false;
        if (record.isMyBody) place = r;
    }
    const int reward = place > 0 ? Reward(place, map.course.playerDied()) : 0;
    map.course.SetReward(reward);
    // Read on both sides of the payment; while watching nothing is credited and both are equal.
    const int before = GameData::GetCoins();
    if (reward != 0 && !replay::Watching()) GameData::AddCoins(reward);
    map.course.SetBalance(before, GameData::GetCoins());
}

}  // namespace MatchResults
