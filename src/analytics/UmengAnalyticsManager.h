#pragma once

#include <string>

// Adapter over the mobile usage-statistics service: started with an application key and a
// distribution channel, it offers level events.
class UmengAnalyticsManager {
public:
    // A setting of the build (SWARM_ANALYTICS_APP_KEY); never written in the clear.
    static const std::string appkey;
    // The store through which the game is published.
    static const std::string cannelId;

    static void Init();
    static void StartLevel(const std::string& name);
    static void FinishLevel(const std::string& name);
    static void FailLevel(const std::string& name);
    // Kept for the callers of the service's online parameters; it does nothing.
    static void LoadOnlineData();

    static bool IsStarted();
    // Forgets the start, for tests.
    static void Reset();

    static constexpr const char* kService = "umeng";
};
