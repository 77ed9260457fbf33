#include "app/Batch.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/GameScenes.h"
#include "app/MatchRun.h"
#include "app/Services.h"
#include "engine/core/Log.h"
#include "engine/platform/DataLock.h"
#include "engine/platform/Files.h"
#include "src/analytics/AnalyticsOutbox.h"
#include "src/data/GameData.h"
#include "src/data/GameDataManager.h"
#include "src/data/JsonText.h"
#include "src/data/ProfileLoader.h"

// Present only in a sanitizer build. A worker leaves with _exit, past the leak check that would
// run at exit, so it asks for the check itself.
// NOLINTNEXTLINE(bugprone-reserved-identifier): the sanitizer runtime's own name.
extern "C" int __lsan_do_recoverable_leak_check() __attribute__((weak));

namespace app {

namespace {

namespace fs = std::filesystem;

// A signal that asks the batch to stop: the workers are ended and the temp folders removed before
// the batch leaves by the same signal.
volatile std::sig_atomic_t gStopSignal = 0;

extern "C" void OnStopSignal(int signal) {
    gStopSignal = signal;
}

constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};

void CatchStopSignals() {
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    for (const int signal : kStopSignals)
        sigaction(signal, &action, nullptr);
}

void DefaultStopSignals() {
    for (const int signal : kStopSignals)
        std::signal(signal, SIG_DFL);
}

// The batch's own folder under the system's temp folder: the data folder when none is given and
// one folder per worker. Removed with everything in it when the batch ends, however it ends
// short of a kill.
class Scratch {
public:
    Scratch() {
        std::error_code ec;
        std::string name = (fs::temp_directory_path(ec) / "swarm-arena-batch-XXXXXX").string();
        if (ec) name = "/tmp/swarm-arena-batch-XXXXXX";
        if (::mkdtemp(name.data())) path_ = name;
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    ~Scratch() {
        if (path_.empty()) return;
        std::error_code ec;
        fs::remove_all(path_, ec);
        if (ec) engine::Log::Line("batch: cannot remove " + path_.string() + ": " + ec.message());
    }
    bool ok() const { return !path_.empty(); }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// A profile far beyond any real one is not copied; the worker then finds it missing, as the
// loader finds it unusable.
constexpr std::uintmax_t kMaxSeedBytes = 64ull << 20;

// A worker's folder starts as a copy of the profile in the data folder: the save, the one before
// it and the preferences with their write-ahead log. Only regular files: a link or a device is
// left out, as the loader refuses it.
bool SeedFolder(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    if (!fs::create_directory(to, ec)) {
        engine::Log::Line("batch: cannot make " + to.string() + ": " + ec.message());
        return false;
    }
    const std::string save = GameDataManager::savaPath;
    for (const std::string& name :
         {save, save + ".previous", std::string("prefs.db"), std::string("prefs.db-wal")}) {
        const fs::path file = from / name;
        std::error_code statError;
        if (!fs::is_regular_file(fs::symlink_status(file, statError)) || statError) continue;
        const std::uintmax_t size = fs::file_size(file, statError);
        if (statError || size > kMaxSeedBytes) continue;
        if (!fs::copy_file(file, to / name, ec)) {
            engine::Log::Line("batch: cannot copy " + file.string() + ": " + ec.message());
            return false;
        }
    }
    return true;
}

struct Worker {
    pid_t pid = -1;
    int fd = -1;
    std::string pending;
};

// One line per match: "<seed> <exit> <ended> <place> <followers> <reward> <reason>\t<json>".
std::string Encode(std::uint64_t seed, const MatchReport& r) {
    return std::to_string(seed) + ' ' + std::to_string(r.exitCode) + ' ' + (r.ended ? '1' : '0') +
           ' ' + std::to_string(r.playerPlace) + ' ' + std::to_string(r.playerFollowers) + ' ' +
           std::to_string(r.rewardCredited) + ' ' + (r.endReason.empty() ? "-" : r.endReason) +
           '\t' + r.json + '\n';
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

[[noreturn]] void WorkerMain(const Options& o, const fs::path& outbox, std::uint64_t first,
                             std::uint64_t step, int fd) {
    DefaultStopSignals();
    RunServices services(o);
    // The events are the batch's, not the copy's, which goes when the batch ends.
    AnalyticsOutbox::SetFolder(outbox);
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
    int reward = 0;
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
    int code = 0, ended = 0, place = 0, followers = 0, reward = 0;
    char reason[32] = {};
    if (std::sscanf(line.substr(0, tab).c_str(), "%llu %d %d %d %d %d %31s", &seed, &code, &ended,
                    &place, &followers, &reward, reason) != 7) {
        return;
    }
    out[seed] = Line{code, ended != 0, place, followers, reward, reason, line.substr(tab + 1)};
}

// The lines go out in seed order as soon as each one's turn comes, and with them the rewards reach
// the data folder's profile, in the order the same matches in one process would pay them.
class Output {
public:
    Output(std::uint64_t first, bool credit) : next_(first), credit_(credit) {}

    void Add(std::map<std::uint64_t, Line>& waiting) {
        for (auto it = waiting.begin(); it != waiting.end() && it->first == next_;
             it = waiting.begin()) {
            Emit(it->second);
            waiting.erase(it);
            ++next_;
        }
    }
    // At the end: what is left after a missing match, still in seed order.
    void Drain(std::map<std::uint64_t, Line>& waiting) {
        for (const auto& [seed, line] : waiting)
            Emit(line);
        waiting.clear();
    }

    int exitCode = 0;
    int broken = 0;
    std::size_t count = 0;
    double followers = 0.0;
    nlohmann::ordered_json places = nlohmann::ordered_json::object();
    nlohmann::ordered_json reasons = nlohmann::ordered_json::object();

private:
    void Emit(const Line& line) {
        std::printf("%s\n", line.json.c_str());
        // A reader of a pipe sees each match as it ends.
        std::fflush(stdout);
        if (credit_ && line.reward != 0) GameData::AddCoins(line.reward);
        if (line.exitCode != 0) exitCode = line.exitCode;
        if (line.exitCode == 3) ++broken;
        const std::string place = std::to_string(line.place);
        places[place] = places.value(place, 0) + 1;
        reasons[line.reason] = reasons.value(line.reason, 0) + 1;
        followers += line.followers;
        ++count;
    }

    std::uint64_t next_;
    bool credit_;
};

void StopWorkers(const std::vector<Worker>& workers) {
    for (const Worker& w : workers) {
        if (w.pid > 0) ::kill(w.pid, SIGTERM);
    }
}

int Play(const Options& given, const fs::path& scratch) {
    const auto started = std::chrono::steady_clock::now();
    // Never the player's own profile: without a data folder of its own the batch makes one.
    Options o = given;
    if (!o.dataDir) o.dataDir = scratch / "data";
    HoldDataFolder(o);
    struct LetGo {
        ~LetGo() {
            engine::Files::SetReadOnly(false);
            engine::DataLock::Release();
        }
    } letGo;
    // Workers sharing one profile would each save over the others' coins. Held, the folder's
    // profile is copied into a folder per worker, and the rewards come back here in seed order.
    // Not held, nothing can be saved there anyway, and the workers play on it read as it is.
    const bool credit = engine::DataLock::Current() == engine::DataLock::State::held;
    std::fflush(stdout);
    std::fflush(stderr);
    const std::uint64_t jobs = std::min<std::uint64_t>(o.jobs, o.matches);
    std::vector<Worker> workers;
    for (std::uint64_t j = 0; j < jobs; ++j) {
        Options own = o;
        if (credit) {
            own.dataDir = scratch / ("worker-" + std::to_string(j));
            if (!SeedFolder(*o.dataDir, *own.dataDir)) break;
        }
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
            WorkerMain(own, *o.dataDir, o.seed + j, jobs, fds[1]);
        }
        close(fds[1]);
        workers.push_back(Worker{pid, fds[0], {}});
    }
    if (workers.empty()) return 1;

    // The data folder's own profile, loaded after the workers have their copies, as a match run
    // loads it; every reward then goes through the game's save.
    std::optional<RunServices> services;
    if (credit) {
        services.emplace(o);
        ResetGameState(o, o.seed);
        ProfileLoader::Load();
    }
    std::map<std::uint64_t, Line> waiting;
    Output output(o.seed, credit);
    Memory memory;
    std::size_t open = workers.size();
    while (open > 0 && gStopSignal == 0) {
        std::vector<pollfd> polls;
        for (const Worker& w : workers) {
            if (w.fd >= 0) polls.push_back(pollfd{w.fd, POLLIN, 0});
        }
        // Woken now and then to see a stop signal that came just before the wait.
        const int ready = poll(polls.data(), polls.size(), 250);
        if (ready < 0 && errno != EINTR) break;
        if (ready <= 0) continue;
        for (const pollfd& p : polls) {
            if (!(p.revents & (POLLIN | POLLHUP | POLLERR))) continue;
            Worker* w = nullptr;
            for (Worker& candidate : workers) {
                if (candidate.fd == p.fd) w = &candidate;
            }
            char buffer[65536];
            const ssize_t n = read(p.fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                close(w->fd);
                w->fd = -1;
                --open;
                continue;
            }
            w->pending.append(buffer, static_cast<std::size_t>(n));
            std::size_t nl;
            while ((nl = w->pending.find('\n')) != std::string::npos) {
                Parse(w->pending.substr(0, nl), waiting, memory);
                w->pending.erase(0, nl + 1);
            }
        }
        output.Add(waiting);
    }
    if (gStopSignal != 0) StopWorkers(workers);
    int exitCode = 0;
    for (Worker& w : workers) {
        if (w.fd >= 0) close(w.fd);
        int status = 0;
        while (waitpid(w.pid, &status, 0) < 0 && errno == EINTR) {
        }
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) exitCode = 1;
    }
    output.Drain(waiting);
    if (output.exitCode != 0) exitCode = output.exitCode;
    if (output.count != o.matches) exitCode = exitCode ? exitCode : 1;
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    nlohmann::ordered_json summary = {
        {"summary", true},
        {"matches", output.count},
        {"jobs", workers.size()},
        {"seconds", seconds},
        {"playerPlaces", output.places},
        {"endReasons", output.reasons},
        {"meanFollowers",
         output.count == 0 ? 0.0 : output.followers / static_cast<double>(output.count)},
        {"invariantBreaks", output.broken},
        {"residentMbEarly", memory.early},
        {"residentMbLate", memory.late}};
    std::printf("%s\n", CompactJson(summary).c_str());
    std::fflush(stdout);
    return exitCode;
}

}  // namespace

int RunBatch(const Options& o) {
    CatchStopSignals();
    int exitCode = 1;
    {
        const Scratch scratch;
        if (!scratch.ok()) {
            std::fprintf(stderr, "swarm-arena: cannot make a temp folder for the batch\n");
            return 1;
        }
        exitCode = Play(o, scratch.path());
    }
    DefaultStopSignals();
    // Stopped by a signal: left by it too, now that the temp folders are gone.
    if (gStopSignal != 0) std::raise(gStopSignal);
    return exitCode;
}

}  // namespace app
