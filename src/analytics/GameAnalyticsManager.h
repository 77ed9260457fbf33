#pragma once

#include <string>

// Numbered as the game analytics service numbers them; Undefined is never sent.
enum class GAProgressionStatus { Undefined = 0, Start = 1, Complete = 2, Fail = 3 };

// Adapter over the game analytics service, which takes progression events.
class GameAnalyticsManager {
public:
    // Starts the client; the service's own configuration is outside the game.
    static void Init();
    static void LogGameProgress(GAProgressionStatus status, const std::string& progression01);
    static void LogGameProgress(GAProgressionStatus status, const std::string& progression01,
                                const std::string& progression02);
    static void LogGameProgress(GAProgressionStatus status, const std::string& progression01,
                                int score);

    static bool IsStarted();
    // Forgets the start, for tests.
    static void Reset();

    static constexpr const char* kService = "gameanalytics";
};
