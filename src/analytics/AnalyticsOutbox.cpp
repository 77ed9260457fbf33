#include "src/analytics/AnalyticsOutbox.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <nlohmann/json.hpp>
#include <optional>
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

// Outside State: a Reset between matches keeps it.
fs::path& TheFolder() {
    static fs::path folder;
    return folder;
}

fs::path Folder() {
    return TheFolder().empty() ? engine::Files::DataPath() : TheFolder();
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

// Appenders in every process take turns on the folder while they open, trim and write the
// outbox: one that opened the file just before another replaced it would write into the old one.
class FolderTurn {
public:
    explicit FolderTurn(const fs::path& folder)
        : fd_(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
        // Without the turn the line is still written; only a trim at that moment could lose it.
        if (fd_ < 0) return;
        while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
        }
    }
    FolderTurn(const FolderTurn&) = delete;
    FolderTurn& operator=(const FolderTurn&) = delete;
    ~FolderTurn() {
        if (fd_ >= 0) ::close(fd_);  // closing lets the flock go
    }

private:
    int fd_;
};

bool WriteWhole(int fd, std::string_view rest, int& error) {
    while (!rest.empty()) {
        const ssize_t written = ::write(fd, rest.data(), rest.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            error = written < 0 ? errno : EIO;
            return false;
        }
        rest.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// The newest whole lines of the file, at most `keep` bytes of them; nullopt when it cannot be
// read.
std::optional<std::string> NewestLines(const fs::path& file, std::uintmax_t size, std::size_t keep,
                                       int& error) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = errno;
        return std::nullopt;
    }
    // One byte before the kept part says whether it starts on a line of its own.
    const std::uintmax_t from = size > keep ? size - keep - 1 : 0;
    std::string text(static_cast<std::size_t>(size - from), '\0');
    std::size_t got = 0;
    while (got < text.size()) {
        const ssize_t n =
            ::pread(fd, text.data() + got, text.size() - got, static_cast<off_t>(from + got));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) error = errno;
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    if (error != 0) return std::nullopt;
    text.resize(got);
    if (from > 0) {
        const std::size_t start = text.find('\n');
        text.erase(0, start == std::string::npos ? text.size() : start + 1);
    }
    // A line cut short by a crash is no event.
    const std::size_t end = text.rfind('\n');
    text.resize(end == std::string::npos ? 0 : end + 1);
    return text;
}

// Replaces a full outbox with its newest lines and the new one, all at once, through a temp file
// of its own (written while another process holds the data folder too: that process appends).
// False, with the file as it was, when that cannot be done.
bool Trim(const fs::path& file, std::uintmax_t size, const std::string& line) {
    int error = 0;
    const std::size_t keep =
        std::min(AnalyticsOutbox::kTrimmedBytes,
                 AnalyticsOutbox::kMaxBytes - std::min(AnalyticsOutbox::kMaxBytes, line.size()));
    std::optional<std::string> text = NewestLines(file, size, keep, error);
    const fs::path temp = file.parent_path() / ("." + file.filename().string() + ".trim");
    if (text) {
        *text += line;
        ::unlink(temp.c_str());  // one left by a crash; only this turn's holder writes it
        const int fd =
            ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd < 0) error = errno;
        if (fd >= 0) {
            if (WriteWhole(fd, *text, error) && ::fsync(fd) != 0) error = errno;
            if (::close(fd) != 0 && error == 0) error = errno;
        }
        if (error == 0 && ::rename(temp.c_str(), file.c_str()) != 0) error = errno;
    }
    if (error != 0) {
        ::unlink(temp.c_str());
        Fail("trim", file, error);
        return false;
    }
    engine::Log::Line("analytics: " + file.string() + " reached " +
                      std::to_string(AnalyticsOutbox::kMaxBytes / 1024) +
                      " KiB; its oldest lines were dropped");
    return true;
}

// Opened, written in one append and closed per event: a crash loses at most the line being
// written, and nothing stays open across scene loads or data-folder changes.
void AppendLine(const std::string& line) {
    const fs::path folder = Folder();
    std::error_code ec;
    fs::create_directories(folder, ec);
    std::error_code statError;
    if (ec && !fs::is_directory(folder, statError)) {
        Fail("create the folder", folder, ec.value());
        return;
    }
    const fs::path file = folder / AnalyticsOutbox::kFileName;
    const FolderTurn turn(folder);
    const int fd = engine::Files::OpenForAppend(file);  // never through a link, nor to a FIFO
    if (fd < 0) {
        Fail("open", file, errno);
        return;
    }
    int error = 0;
    struct stat st {};
    const bool full =
        ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
        static_cast<std::uintmax_t>(st.st_size) + line.size() > AnalyticsOutbox::kMaxBytes;
    // Trimmed, the new file holds the line already; else (or when trimming fails) it is appended.
    if (!(full && Trim(file, static_cast<std::uintmax_t>(st.st_size), line)))
        WriteWhole(fd, line, error);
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
    return Folder() / kFileName;
}

void AnalyticsOutbox::SetFolder(const fs::path& folder) {
    TheFolder() = folder;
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
