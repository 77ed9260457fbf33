/*
 * Reports the start of a relaxing or battle match to game analytics, with the mode's key from
 * GameData as progression01. Other modes and other events send nothing.
 */
#include "src/analytics/MatchAnalytics.h"

#include "src/analytics/GameAnalyticsManager.h"
#include "src/data/GameData.h"
#include "src/match/MatchEvents.h"

void MatchAnalytics::LateUpdate() {
    const MatchEvents* events = MatchEvents::Current();
    if (!events) return;
    for (const MatchEvent& e : events->all()) {
        if (e.kind != MatchEventKind::matchStarted) continue;
        // For matchStarted, detail carries the game mode as a number, so the kind has to be
        // checked before this cast.
        switch (static_cast<GameMode>(e.detail)) {
            case GameMode::relaxing:
                GameAnalyticsManager::LogGameProgress(GAProgressionStatus::Start,
                                                      GameData::keyPlayRelaxingMode);
                break;
            case GameMode::battle:
                GameAnalyticsManager::LogGameProgress(GAProgressionStatus::Start,
                                                      GameData::keyPlayBattleMode);
                break;
            default:
                break;
        }
    }
}
