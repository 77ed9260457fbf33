#pragma once

// The analytics module's class-wide state: the outbox's record of sent events and the clients'
// starts.
class AnalyticsResets {
public:
    static void Register();
};
