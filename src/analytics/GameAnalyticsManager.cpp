#include "src/analytics/GameAnalyticsManager.h"

#include "engine/core/Log.h"

void GameAnalyticsManager::LogGameProgress(GAProgressionStatus status,
                                           const std::string& progression01) {
    ++eventsLogged;
    const char* name = status == GAProgressionStatus::Start      ? "start"
                       : status == GAProgressionStatus::Complete ? "complete"
                                                                 : "fail";
    engine::Log::Line(std::string("progression ") + name + " " + progression01);
}
