#include "engine/platform/Files.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <system_error>
#include <utility>

#include "engine/core/Log.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

// Atomic: the file writer's thread writes through these while the main thread may set them.
std::atomic<const FileSyscalls*> gCalls{nullptr};  // nullptr: the real ones
std::atomic<bool> gReadOnly{false};
std::atomic<bool> gReadOnlyTold{false};

const FileSyscalls& Calls() {
    const FileSyscalls* calls = gCalls.load();
    return calls != nullptr ? *calls : FileSyscalls::System();
}

std::optional<fs::path>& OverridePath() {
    static std::optional<fs::path> path;
    return path;
}

// strerror may share one buffer among threads; the category's message does not.
std::string Reason(int error) {
    return std::generic_category().message(error);
}

void LogFailure(std::string_view action, const fs::path& file, const std::string& reason) {
    Log::Line("files: cannot " + std::string(action) + " " + file.string() + ": " + reason);
}

bool WriteFully(int fd, std::string_view content) {
    while (!content.empty()) {
        const ssize_t written = Calls().write(fd, content.data(), content.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        content.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// Stops once `out` holds more than `limit` bytes.
bool ReadFully(int fd, std::string& out, std::size_t limit) {
    char buffer[64 * 1024];
    while (out.size() <= limit) {
        const std::size_t want = std::min(sizeof buffer, limit - out.size() + 1);
        const ssize_t got = ::read(fd, buffer, want);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return false;
        if (got == 0) return true;
        out.append(buffer, static_cast<std::size_t>(got));
    }
    return true;
}

// Unique per process and call, so two writers of the same file never share a temp file.
fs::path TempNameFor(const fs::path& file) {
    static std::atomic<unsigned> counter{0};
    const std::string name = "." + file.filename().string() + ".tmp-" + std::to_string(::getpid()) +
                             "-" + std::to_string(counter++);
    return file.parent_path() / name;
}

bool AllDigits(std::string_view text) {
    if (text.empty() || text.size() > 10) return false;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

// The writer's process id when name is one of TempNameFor's names, else 0.
long TempFileWriter(std::string_view name) {
    const std::size_t tag = name.rfind(".tmp-");
    if (name.size() < 2 || name.front() != '.' || tag == std::string_view::npos || tag < 2)
        return 0;
    const std::string_view numbers = name.substr(tag + 5);
    const std::size_t dash = numbers.find('-');
    if (dash == std::string_view::npos || !AllDigits(numbers.substr(0, dash)) ||
        !AllDigits(numbers.substr(dash + 1)))
        return 0;
    return std::stol(std::string(numbers.substr(0, dash)));
}

bool ProcessAlive(long pid) {
    if (pid == ::getpid()) return true;
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

// Writes and syncs the temp file; returns the errno of the first failure, or 0.
int WriteTemp(const fs::path& temp, std::string_view content) {
    const int fd = Calls().open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return errno;
    int error = 0;
    if (!WriteFully(fd, content)) error = errno != 0 ? errno : EIO;
    // Before the rename: otherwise a power cut could leave the new name on unwritten blocks.
    if (error == 0 && Calls().fsync(fd) != 0) error = errno;
    if (Calls().close(fd) != 0 && error == 0) error = errno;
    return error;
}

// Makes the rename itself durable. Some file systems cannot sync a folder (EINVAL); that is not
// a failure of the write.
void SyncFolder(const fs::path& folder, const fs::path& file) {
    const int fd = Calls().open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (fd < 0) return;
    if (Calls().fsync(fd) != 0 && errno != EINVAL) {
        LogFailure("sync the folder of", file, Reason(errno) + " (new content written)");
    }
    Calls().close(fd);
}

}  // namespace

const FileSyscalls& FileSyscalls::System() {
    static const FileSyscalls calls{
        [](const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); },
        [](int fd, const void* data, std::size_t size) { return ::write(fd, data, size); },
        [](int fd) { return ::fsync(fd); },
        [](int fd) { return ::close(fd); },
        [](const char* from, const char* to) { return ::rename(from, to); },
        [](const char* path) { return ::unlink(path); },
    };
    return calls;
}

void Files::SetReadOnly(bool readOnly) {
    gReadOnly = readOnly;
    gReadOnlyTold = false;
}

bool Files::ReadOnly() {
    return gReadOnly;
}

void Files::SetSyscalls(const FileSyscalls* calls) {
    gCalls = calls;
}

void Files::SetDataPath(fs::path path) {
    OverridePath() = std::move(path);
}

const fs::path& Files::DataPath() {
    auto& path = OverridePath();
    if (!path) path = DefaultDataPath();
    return *path;
}

fs::path Files::DefaultDataPath() {
    // Relative XDG values are invalid by the base-directory rules and are ignored.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg != nullptr && *xdg != '\0' && fs::path(xdg).is_absolute()) {
        return fs::path(xdg) / "swarm-arena";
    }
    const char* home = std::getenv("HOME");
    if (home != nullptr && *home != '\0') return fs::path(home) / ".local/share/swarm-arena";
    // No home at all (some service accounts): keep data next to where the game runs.
    return fs::path("swarm-arena-data");
}

bool Files::EnsureDataPath() {
    const fs::path& path = DataPath();
    std::error_code ec;
    fs::create_directories(path, ec);
    std::error_code statError;  // keeps ec as the reason creation failed
    if (fs::is_directory(path, statError)) return true;
    LogFailure("create data folder", path, ec ? ec.message() : "not a folder");
    return false;
}

std::optional<std::string> Files::ReadAll(const fs::path& file) {
    BoundedRead read = ReadAtMost(file, std::numeric_limits<std::size_t>::max() - 1);
    if (read.status == ReadStatus::notRegular) LogFailure("read", file, "not a regular file");
    if (read.status != ReadStatus::ok) return std::nullopt;
    return std::move(read.text);
}

Files::BoundedRead Files::ReadAtMost(const fs::path& file, std::size_t limit) {
    // O_NONBLOCK: opening a FIFO would otherwise wait for a writer that may never come.
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR) return {ReadStatus::missing, {}};
        if (errno == ENXIO) return {ReadStatus::notRegular, {}};  // a socket
        LogFailure("read", file, Reason(errno));
        return {ReadStatus::failed, {}};
    }
    struct stat info {};
    BoundedRead read;
    int error = 0;
    if (::fstat(fd, &info) != 0) {
        error = errno;
    } else if (S_ISDIR(info.st_mode)) {
        error = EISDIR;
    } else if (!S_ISREG(info.st_mode)) {
        read.status = ReadStatus::notRegular;
    } else if (static_cast<std::uintmax_t>(info.st_size) > limit) {
        read.status = ReadStatus::tooLarge;  // known without reading a byte
    } else {
        if (info.st_size > 0) read.text.reserve(static_cast<std::size_t>(info.st_size));
        if (!ReadFully(fd, read.text, limit)) error = errno;
        if (error == 0 && read.text.size() > limit) read.status = ReadStatus::tooLarge;
    }
    ::close(fd);
    if (error != 0) {
        LogFailure("read", file, Reason(error));
        return {ReadStatus::failed, {}};
    }
    if (read.status != ReadStatus::ok) return {read.status, {}};
    return read;
}

std::optional<std::uintmax_t> Files::RegularFileSize(const fs::path& file) {
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) return std::nullopt;
    const std::uintmax_t size = fs::file_size(file, ec);
    if (ec) return std::nullopt;
    return size;
}

std::string Files::NotOwnFile(const fs::path& file) {
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(file, ec);
    if (ec || !fs::exists(status) || fs::is_regular_file(status) || fs::is_directory(status))
        return {};
    if (!fs::is_symlink(status)) return "is not a regular file";
    const fs::path target = fs::read_symlink(file, ec);
    return "is a symbolic link to " + (ec ? std::string("?") : target.string());
}

int Files::OpenForAppend(const fs::path& file) {
    // O_NOFOLLOW: a link would carry the lines to wherever it points. O_NONBLOCK: a FIFO opens
    // at once, or fails (ENXIO) with no reader, instead of waiting for one.
    constexpr int kFlags = O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;
    for (int attempt = 0;; ++attempt) {
        const int fd = ::open(file.c_str(), kFlags, 0644);
        struct stat info {};
        if (fd >= 0 && ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) return fd;
        const int error = fd >= 0 ? EINVAL : errno;  // EINVAL: opened, but no regular file
        if (fd >= 0) ::close(fd);
        const std::string why = NotOwnFile(file);
        // Not ours to move: the entry changed under us, or another process holds the folder.
        if (why.empty() || attempt > 0 || gReadOnly) {
            if (!why.empty() && gReadOnly)
                Log::Line("files: " + file.string() + " " + why + ": left as it is");
            errno = error;
            return -1;
        }
        // rename moves the entry itself: a link's target and a FIFO's writer are not touched.
        const fs::path aside = AsideName(file);
        std::error_code ec;
        fs::rename(file, aside, ec);
        Log::Line("files: " + file.string() + " " + why + ": " +
                  (ec ? "could not move it aside (" + ec.message() + ")"
                      : "kept as " + aside.filename().string() + ", a fresh file begins"));
        if (ec) {
            errno = ec.value();
            return -1;
        }
    }
}

bool Files::WriteAtomic(const fs::path& file, std::string_view content) {
    if (gReadOnly) {
        if (!gReadOnlyTold.exchange(true)) {
            Log::Line("files: not writing " + file.string() +
                      ": another process holds the data folder (further writes are not logged)");
        }
        return false;
    }
    if (file.filename().empty()) {
        LogFailure("write", file, "no file name");
        return false;
    }
    // The temp file must be in the same folder: rename is only atomic within one file system.
    const fs::path temp = TempNameFor(file);
    int error = WriteTemp(temp, content);
    if (error == 0 && Calls().rename(temp.c_str(), file.c_str()) != 0) error = errno;
    if (error != 0) {
        Calls().unlink(temp.c_str());
        LogFailure("write", file, Reason(error));
        return false;
    }
    const fs::path folder = file.parent_path();
    SyncFolder(folder.empty() ? fs::path(".") : folder, file);
    return true;
}

int Files::RemoveStaleTempFiles(const fs::path& folder) {
    int removed = 0;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const long pid = TempFileWriter(it->path().filename().string());
        // A live writer may be about to rename its file; a pid in use again only delays removal.
        if (pid <= 0 || pid > std::numeric_limits<pid_t>::max() || ProcessAlive(pid)) continue;
        std::error_code fileError;
        if (!fs::is_regular_file(it->symlink_status(fileError)) || fileError) continue;
        if (fs::remove(it->path(), fileError)) ++removed;
    }
    if (removed > 0) {
        Log::Line("files: removed " + std::to_string(removed) + " stale temp file" +
                  (removed == 1 ? "" : "s") + " in " + folder.string());
    }
    return removed;
}

fs::path Files::AsideName(const fs::path& file) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32] = {};
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::string base = file.string() + ".corrupt-" + stamp;
    fs::path candidate = base;
    std::error_code ec;
    for (int n = 1; fs::exists(candidate, ec) && n < 1000; ++n)
        candidate = base + "-" + std::to_string(n);
    return candidate;
}

bool Files::Exists(const fs::path& path) {
    std::error_code ec;
    return fs::exists(path, ec);
}

}  // namespace engine
