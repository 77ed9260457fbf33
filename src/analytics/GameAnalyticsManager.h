#pragma once

#include <string>

enum class GAProgressionStatus { Start, Complete, Fail };

// Progression events; the outbox client comes with the analytics work.
class GameAnalyticsManager {
public:
    static void LogGameProgress(GAProgressionStatus status, const std::string& progression01);
    static inline int eventsLogged = 0;
};
