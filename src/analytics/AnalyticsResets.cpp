/*
 * Registers one reset, under "analytics", that clears the outbox's record and then both clients,
 * so the module's static state starts afresh together.
 */
#include "src/analytics/AnalyticsResets.h"

#include "engine/core/StaticContext.h"
#include "src/analytics/AnalyticsOutbox.h"
#include "src/analytics/GameAnalyticsManager.h"
#include "src/analytics/UmengAnalyticsManager.h"

void AnalyticsResets::Register() {
    engine::StaticContext::Register("analytics", [](std::uint64_t) {
        AnalyticsOutbox::Reset();
        GameAnalyticsManager::Reset();
        UmengAnalyticsManager::Reset();
    });
}
