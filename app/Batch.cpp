#include "app/Batch.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/MatchRun.h"
#include "app/Services.h"
#include "engine/core/Log.h"
#include "engine/platform/DataLock.h"
#include "engine/platform/Files.h"
#include "src/data/JsonText.h"

// Present only in a sanitizer build. A worker leaves with _exit, past the leak check that would
// run at exit, so it asks for the check itself.
// NOLINTNEXTLINE(bugprone-reserved-identifier): the sanitizer runtime's own name.
extern "C" int __lsan_do_recoverable_leak_check() __attribute__((weak));

namespace app {

namespace {

struct Worker {
    pid_t pid = -1;
    int fd = -1;
    std::string pending;
};

// One line per match: "<seed> <exit> <ended> <place> <followers> <reason>\t<json>".
std::string Encode(std::uint64_t seed, const MatchReport& r) {
    return std::to_string(seed) + ' ' + std::to_string(r.exitCode) + ' ' + (r.ended ? '1' : '0') +
           ' ' + std::to_string(r.playerPlace) + ' ' + std::to_string(r.playerFollowers) + ' ' +
           (r.endReason.empty() ? "-" : r.endReason) + '\t' + r.json + '\n';
}

bool WriteAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Resident memory now, in MB, from /proc.
double ResidentMb() {
    long pages = 0;
    long resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1048576.0;
}

// The soak plays both modes by turns.
Options ForSeed(const Options& o, std::uint64_t seed) {
    if (!o.soak) return o;
    Options each = o;
    each.mode = seed % 2 == 0 ? "battle" : "relaxing";
    return each;
}

[[noreturn]] void WorkerMain(const Options& o, std::uint64_t first, std::uint64_t step, int fd) {
    RunServices services(o);
    int code = 0;
    // A worker's share of the first hundred matches, then its last: memory must not grow between.
    double early = 0.0;
    for (std::uint64_t seed = first; seed < o.seed + o.matches; seed += step) {
        const MatchReport r = RunMatch(ForSeed(o, seed), seed);
        if (!WriteAll(fd, Encode(seed, r))) code = 1;
        if (early == 0.0 && seed - o.seed + step >= std::min<std::uint64_t>(100, o.matches))
            early = ResidentMb();
    }
    const std::string memory =
        "#rss " + std::to_string(early) + ' ' + std::to_string(ResidentMb()) + '\n';
    if (!WriteAll(fd, memory)) code = 1;
    close(fd);
    if (__lsan_do_recoverable_leak_check && __lsan_do_recoverable_leak_check() != 0) code = 1;
    _exit(code);
}

struct Line {
    int exitCode = 0;
    bool ended = false;
    int place = 0;
    int followers = 0;
    std::string reason;
    std::string json;
};

struct Memory {
    double early = 0.0;  // the most any worker held by the end of the first hundred matches
    double late = 0.0;   // and at its end
};

void Parse(const std::string& line, std::map<std::uint64_t, Line>& out, Memory& memory) {
    double early = 0.0;
    double late = 0.0;
    if (std::sscanf(line.c_str(), "#rss %lf %lf", &early, &late) == 2) {
        memory.early = std::max(memory.early, early);
        memory.late = std::max(memory.late, late);
        return;
    }
    const std::size_t tab = line.find('\t');
    if (tab == std::string::npos) return;
    unsigned long long seed = 0;
    int code = 0, ended = 0, place = 0, followers = 0;
    char reason[32] = {};
    if (std::sscanf(line.substr(0, tab).c_str(), "%llu %d %d %d %d %31s", &seed, &code, &ended,
                    &place, &followers, reason) != 6) {
        return;
    }
    out[seed] = Line{code, ended != 0, place, followers, reason, line.substr(tab + 1)};
}

}  // namespace

int RunBatch(const Options& o) {
    const auto started = std::chrono::steady_clock::now();
    // Taken here, so every worker shares this one hold and none finds the folder held by another.
    HoldDataFolder(o);
    struct LetGo {
        ~LetGo() {
            engine::Files::SetReadOnly(false);
            engine::DataLock::Release();
        }
    } letGo;
    std::fflush(stdout);
    std::fflush(stderr);
    const std::uint64_t jobs = std::min<std::uint64_t>(o.jobs, o.matches);
    std::vector<Worker> workers;
    for (std::uint64_t j = 0; j < jobs; ++j) {
        int fds[2];
        if (pipe(fds) != 0) {
            engine::Log::Line("batch: cannot make a pipe for a worker");
            break;
        }
        const pid_t pid = fork();
        if (pid < 0) {
            engine::Log::Line("batch: cannot start a worker process");
            close(fds[0]);
            close(fds[1]);
            break;
        }
        if (pid == 0) {
            close(fds[0]);
            for (const Worker& w : workers)
                close(w.fd);
            WorkerMain(o, o.seed + j, jobs, fds[1]);
        }
        close(fds[1]);
        workers.push_back(Worker{pid, fds[0], {}});
    }
    if (workers.empty()) return 1;

    std::map<std::uint64_t, Line> lines;
    Memory memory;
    std::size_t open = workers.size();
    while (open > 0) {
        std::vector<pollfd> polls;
        for (const Worker& w : workers) {
            if (w.fd >= 0) polls.push_back(pollfd{w.fd, POLLIN, 0});
        }
        if (poll(polls.data(), polls.size(), -1) < 0) break;
        for (const pollfd& p : polls) {
            if (!(p.revents & (POLLIN | POLLHUP | POLLERR))) continue;
            Worker* w = nullptr;
            for (Worker& candidate : workers) {
                if (candidate.fd == p.fd) w = &candidate;
            }
            char buffer[65536];
            const ssize_t n = read(p.fd, buffer, sizeof buffer);
            if (n <= 0) {
                close(w->fd);
                w->fd = -1;
                --open;
                continue;
            }
            w->pending.append(buffer, static_cast<std::size_t>(n));
            std::size_t nl;
            while ((nl = w->pending.find('\n')) != std::string::npos) {
                Parse(w->pending.substr(0, nl), lines, memory);
                w->pending.erase(0, nl + 1);
            }
        }
    }
    int exitCode = 0;
    for (const Worker& w : workers) {
        int status = 0;
        waitpid(w.pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) exitCode = 1;
    }

    nlohmann::ordered_json places = nlohmann::ordered_json::object();
    nlohmann::ordered_json reasons = nlohmann::ordered_json::object();
    double followers = 0.0;
    int broken = 0;
    for (const auto& [seed, line] : lines) {
        std::printf("%s\n", line.json.c_str());
        if (line.exitCode != 0) exitCode = line.exitCode;
        if (line.exitCode == 3) ++broken;
        const std::string place = std::to_string(line.place);
        places[place] = places.value(place, 0) + 1;
        reasons[line.reason] = reasons.value(line.reason, 0) + 1;
        followers += line.followers;
    }
    if (lines.size() != o.matches) exitCode = exitCode ? exitCode : 1;
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    nlohmann::ordered_json summary = {
        {"summary", true},
        {"matches", lines.size()},
        {"jobs", workers.size()},
        {"seconds", seconds},
        {"playerPlaces", places},
        {"endReasons", reasons},
        {"meanFollowers", lines.empty() ? 0.0 : followers / static_cast<double>(lines.size())},
        {"invariantBreaks", broken},
        {"residentMbEarly", memory.early},
        {"residentMbLate", memory.late}};
    std::printf("%s\n", CompactJson(summary).c_str());
    return exitCode;
}

}  // namespace app
