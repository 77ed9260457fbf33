/*
 * Reports level starts, finishes and failures as named events through one client built on first
 * use. Init starts it with the masked key and the channel, while the three level functions differ
 * only in the event name they pass to Level.
 */
#include "src/analytics/UmengAnalyticsManager.h"

#include <nlohmann/json.hpp>
#include <string_view>

#include "engine/core/Log.h"
#include "src/analytics/AnalyticsClient.h"

#ifndef SWARM_ANALYTICS_APP_KEY
#define SWARM_ANALYTICS_APP_KEY "a73304aadf8ac3cca88dcecf"
#endif

namespace {

// constexpr lets the static_assert below evaluate it. Uppercase A to F fails, as does a key of 23
// or 25 characters.
constexpr bool IsAppKey(std::string_view key) {
    if (key.size() != 24) return false;
    for (char c : key) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}
// A mistyped build setting should stop the build, not surface as a silent report failure.
static_assert(IsAppKey(SWARM_ANALYTICS_APP_KEY),
              "SWARM_ANALYTICS_APP_KEY must be 24 lowercase hexadecimal digits");

AnalyticsClient& Client() {
    static AnalyticsClient client(UmengAnalyticsManager::kService);
    return client;
}

// The last four digits tell which build key was used without giving the key away.
std::string Masked(const std::string& key) {
    // A 24-character key becomes 20 asterisks and its last four characters. One shorter than four
    // becomes asterisks alone, which also keeps the subtraction below from wrapping.
    const std::size_t shown = key.size() < 4 ? 0 : 4;
    return std::string(key.size() - shown, '*') + key.substr(key.size() - shown);
}

void Level(std::string_view event, const std::string& name) {
    nlohmann::ordered_json arguments;
    arguments["name"] = name;
    Client().Send(event, arguments);
}

}  // namespace

// These strings may be built at run time before main, so another file's static initialiser cannot
// count on them.
const std::string UmengAnalyticsManager::appkey = SWARM_ANALYTICS_APP_KEY;
const std::string UmengAnalyticsManager::cannelId = "taptap";

void UmengAnalyticsManager::Init() {
    nlohmann::ordered_json arguments;
    arguments["appkey"] = Masked(appkey);
    arguments["cannelId"] = cannelId;
    if (Client().Start(arguments))
        engine::Log::Line(std::string("analytics: ") + kService + " client started, channel " +
                          cannelId);
}

void UmengAnalyticsManager::StartLevel(const std::string& name) {
    Level("levelStart", name);
}

void UmengAnalyticsManager::FinishLevel(const std::string& name) {
    Level("levelFinish", name);
}

void UmengAnalyticsManager::FailLevel(const std::string& name) {
    Level("levelFail", name);
}

void UmengAnalyticsManager::LoadOnlineData() {}

bool UmengAnalyticsManager::IsStarted() {
    return Client().started();
}

void UmengAnalyticsManager::Reset() {
    Client().Reset();
}
