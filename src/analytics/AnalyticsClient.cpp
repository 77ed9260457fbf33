/*
 * Passes events to AnalyticsOutbox under this client's service name.
 */
#include "src/analytics/AnalyticsClient.h"

#include <nlohmann/json.hpp>
#include <utility>

#include "src/analytics/AnalyticsOutbox.h"
#include "src/match/MatchInput.h"

AnalyticsClient::AnalyticsClient(std::string service) : service_(std::move(service)) {}

bool AnalyticsClient::Start(const nlohmann::ordered_json& arguments) {
    if (started_) return false;
    // Set before the write and whatever its outcome, so a start is not tried again until Reset.
    started_ = true;
    AnalyticsOutbox::Write(service_, "start", arguments);
    return true;
}

void AnalyticsClient::Send(std::string_view event, const nlohmann::ordered_json& arguments) {
    if (replay::Watching()) return;  // a watched match is not played again
    AnalyticsOutbox::Write(service_, event, arguments);
}
