#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

// Our own client of one analytics service: it writes the service's events to the outbox.
// Events are written whether or not the client was started, because a match loaded straight
// into "Play" never passes the welcome screen that starts it, and the game buffers nothing.
class AnalyticsClient {
public:
    explicit AnalyticsClient(std::string service);

    // The first call writes a "start" event and returns true; the welcome screen calls it on
    // every visit, and later calls do nothing.
    bool Start(const nlohmann::ordered_json& arguments);
    void Send(std::string_view event, const nlohmann::ordered_json& arguments);

    bool started() const { return started_; }
    const std::string& service() const { return service_; }
    // Forgets the start, for tests.
    void Reset() { started_ = false; }

private:
    std::string service_;
    bool started_ = false;
};
