#include "src/analytics/AnalyticsOutbox.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <nlohmann/json.hpp>
#include <system_error>
#include <utility>

#include "engine/core/Log.h"
#include "engine/platform/Files.h"
#include "src/data/JsonText.h"

namespace fs = std::filesystem;

namespace {

struct State {
    std::vector<std::string> sent;
    std::size_t count = 0;
    // (action, error code) pairs already logged: an unwritable folder stays unwritable, and
    // two lines per match would bury the rest of the log.
    std::vector<std::pair<std::string, int>> loggedFailures;
};

State& TheState() {
    static State state;
    return state;
}

std::string WallClockIso() {
    using namespace std::chrono;
    const auto ms = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    const std::time_t seconds = static_cast<std::time_t>(ms / 1000);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[40];
    const std::size_t n = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
    std::snprintf(text + n, sizeof text - n, ".%03dZ", static_cast<int>(ms % 1000));
    return text;
}

void Fail(const std::string& action, const fs::path& path, int error) {
    auto& logged = TheState().loggedFailures;
    for (const auto& [a, e] : logged) {
        if (a == action && e == error) return;
    }
    logged.emplace_back(action, error);
    engine::Log::Line("analytics: cannot " + action + " " + path.string() + ": " +
                      std::generic_category().message(error) + " (the game goes on; logged once)");
}

// Opened, written in one append and closed per event: a crash loses at most the line being
// written, and nothing stays open across scene loads or data-folder changes.
void AppendLine(const std::string& line) {
    const fs::path folder = engine::Files::DataPath();
    std::error_code ec;
    fs::create_directories(folder, ec);
    std::error_code statError;
    if (ec && !fs::is_directory(folder, statError)) {
        Fail("create the folder", folder, ec.value());
        return;
    }
    const fs::path file = folder / AnalyticsOutbox::kFileName;
    const int fd = engine::Files::OpenForAppend(file);  // never through a link, nor to a FIFO
    if (fd < 0) {
        Fail("open", file, errno);
        return;
    }
    std::string_view rest = line;
    int error = 0;
    while (!rest.empty()) {
        const ssize_t written = ::write(fd, rest.data(), rest.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            error = written < 0 ? errno : EIO;
            break;
        }
        rest.remove_prefix(static_cast<std::size_t>(written));
    }
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error != 0) Fail("write", file, error);
}

}  // namespace

void AnalyticsOutbox::Write(std::string_view service, std::string_view event,
                            const nlohmann::ordered_json& arguments) {
    nlohmann::ordered_json line;
    line["time"] = WallClockIso();
    line["service"] = service;
    line["event"] = event;
    line["arguments"] = arguments;

    State& state = TheState();
    nlohmann::ordered_json entry = line;
    entry.erase("time");
    if (state.sent.size() == kKeptEvents) state.sent.erase(state.sent.begin());
    state.sent.push_back(CompactJson(entry));
    ++state.count;

    AppendLine(CompactJson(line) + "\n");
}

fs::path AnalyticsOutbox::Path() {
    return engine::Files::DataPath() / kFileName;
}

const std::vector<std::string>& AnalyticsOutbox::SentEvents() {
    return TheState().sent;
}

std::size_t AnalyticsOutbox::SentCount() {
    return TheState().count;
}

void AnalyticsOutbox::Reset() {
    TheState() = State{};
}
