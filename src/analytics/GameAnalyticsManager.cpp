/*
 * Turns progress reports into "progression" events and hands them to one client shared by every
 * function here. Progression builds the common status and progression01 fields; two of the
 * overloads add progression02 or a score before sending. Init starts that same client, and
 * IsStarted and Reset ask or clear it.
 */
#include "src/analytics/GameAnalyticsManager.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "src/analytics/AnalyticsClient.h"

namespace {

// Built on the first call rather than before main, so the order in which static objects are set up
// across files does not matter.
AnalyticsClient& Client() {
    static AnalyticsClient client(GameAnalyticsManager::kService);
    return client;
}

const char* StatusName(GAProgressionStatus status) {
    switch (status) {
        case GAProgressionStatus::Start:
            return "start";
        case GAProgressionStatus::Complete:
            return "complete";
        case GAProgressionStatus::Fail:
            return "fail";
        case GAProgressionStatus::Undefined:
            break;
    }
    // Reached by Undefined and by a number cast to the enum that matches no case, so the field
    // still gets a text.
    return "undefined";
}

// ordered_json keeps insertion order, so status comes first and a field added by the caller lands
// last.
nlohmann::ordered_json Progression(GAProgressionStatus status, const std::string& progression01) {
    nlohmann::ordered_json arguments;
    arguments["status"] = StatusName(status);
    arguments["progression01"] = progression01;
    return arguments;
}

}  // namespace

void GameAnalyticsManager::Init() {
    if (Client().Start(nlohmann::ordered_json::object()))
        engine::Log::Line(std::string("analytics: ") + kService + " client started");
}

void GameAnalyticsManager::LogGameProgress(GAProgressionStatus status,
                                           const std::string& progression01) {
    Client().Send("progression", Progression(status, progression01));
}

void GameAnalyticsManager::LogGameProgress(GAProgressionStatus status,
                                           const std::string& progression01,
                                           const std::string& progression02) {
    nlohmann::ordered_json arguments = Progression(status, progression01);
    arguments["progression02"] = progression02;
    Client().Send("progression", arguments);
}

void GameAnalyticsManager::LogGameProgress(GAProgressionStatus status,
                                           const std::string& progression01, int score) {
    nlohmann::ordered_json arguments = Progression(status, progression01);
    arguments["score"] = score;
    Client().Send("progression", arguments);
}

bool GameAnalyticsManager::IsStarted() {
    return Client().started();
}

void GameAnalyticsManager::Reset() {
    Client().Reset();
}
