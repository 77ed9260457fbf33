#include "engine/core/Log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <system_error>

namespace engine {
namespace {
// The recent lines in one ring of bytes, made once: logging in a steady frame never allocates.
// A new line drops the oldest ones whose bytes it needs; a line longer than the ring is cut.
struct Sink {
    struct Entry {
        std::size_t offset = 0, size = 0;
    };
    static constexpr std::size_t kBytes = 128 * 1024;
    std::unique_ptr<char[]> bytes{new char[kBytes]};  // untouched pages cost no memory
    std::unique_ptr<Entry[]> entries{new Entry[Log::kSinkCapacity]};
    std::size_t first = 0;  // oldest entry
    std::size_t count = 0;
    std::size_t head = 0;  // where the next line's bytes go

    const Entry& At(std::size_t i) const { return entries[(first + i) % Log::kSinkCapacity]; }
    void DropOldest() {
        first = (first + 1) % Log::kSinkCapacity;
        --count;
    }
    void Add(std::string_view text) {
        const std::size_t size = std::min(text.size(), kBytes);
        std::size_t offset = head;
        if (offset + size > kBytes) {
            // The tail is skipped; the lines still in it are the oldest, and go first.
            while (count > 0 && At(0).offset >= head)
                DropOldest();
            offset = 0;
        }
        // An empty line counts as one byte here: at the very place being written, it is older than
        // the lines behind it that the write covers.
        while (count > 0 && (count == Log::kSinkCapacity ||
                             (At(0).offset < offset + std::max<std::size_t>(size, 1) &&
                              offset < At(0).offset + std::max<std::size_t>(At(0).size, 1))))
            DropOldest();
        std::memcpy(bytes.get() + offset, text.data(), size);
        entries[(first + count) % Log::kSinkCapacity] = Entry{offset, size};
        ++count;
        head = offset + size;
    }
};

Sink& TheSink() {
    static Sink sink;
    return sink;
}
bool gEcho = true;
std::uint64_t gLinesSaid = 0;

// Lines come from the file writer's thread too. Recursive: opening the log file may log (an
// entry kept aside), and so may a rotation in the middle of a line.
std::recursive_mutex& Lock() {
    static std::recursive_mutex mutex;
    return mutex;
}

// The log file of a window run: line-buffered, so a crash loses at most the line being written.
struct FileSink {
    std::FILE* file = nullptr;
    std::filesystem::path path;
    std::uintmax_t size = 0;
    std::uintmax_t maxBytes = Log::kMaxFileBytes;
    Log::FileOpener open = nullptr;
};
FileSink gFile;

// Without an opener of the caller's: appends, never through a symbolic link nor to a FIFO or
// device (O_NONBLOCK: such an open would wait for a reader).
int OpenPlain(const std::filesystem::path& file) {
    const int fd = ::open(
        file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
    struct stat info {};
    if (fd < 0 || (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode))) return fd;
    ::close(fd);
    errno = EINVAL;
    return -1;
}

bool OpenFile(bool truncate) {
    const int fd = gFile.open ? gFile.open(gFile.path) : OpenPlain(gFile.path);
    if (fd < 0) return false;
    if (truncate && ::ftruncate(fd, 0) != 0) {
        ::close(fd);
        return false;
    }
    gFile.file = ::fdopen(fd, "a");
    if (!gFile.file) {
        ::close(fd);
        return false;
    }
    std::setvbuf(gFile.file, nullptr, _IOLBF, 4096);
    struct stat info {};
    gFile.size = ::fstat(fd, &info) == 0 ? static_cast<std::uintmax_t>(info.st_size) : 0;
    return true;
}

// Moves the full file aside; a rename that fails starts the file over rather than let it grow.
void Rotate() {
    std::fclose(gFile.file);
    gFile.file = nullptr;
    std::error_code ec;
    std::filesystem::rename(gFile.path, Log::RotatedName(gFile.path), ec);
    OpenFile(/*truncate=*/static_cast<bool>(ec));
}

void WriteToFile(std::string_view text) {
    if (!gFile.file) return;
    if (gFile.size >= gFile.maxBytes) {
        Rotate();
        if (!gFile.file) return;
    }
    std::fwrite(text.data(), 1, text.size(), gFile.file);
    std::fputc('\n', gFile.file);
    gFile.size += text.size() + 1;
}
}  // namespace

void Log::Line(std::string_view text) {
    const std::lock_guard<std::recursive_mutex> lock(Lock());
    if (gEcho) {
        std::fwrite(text.data(), 1, text.size(), stderr);
        std::fputc('\n', stderr);
    }
    WriteToFile(text);
    TheSink().Add(text);
    ++gLinesSaid;
}

std::vector<std::string> Log::Lines() {
    const std::lock_guard<std::recursive_mutex> lock(Lock());
    const Sink& sink = TheSink();
    std::vector<std::string> out;
    out.reserve(sink.count);
    for (std::size_t i = 0; i < sink.count; ++i)
        out.emplace_back(sink.bytes.get() + sink.At(i).offset, sink.At(i).size);
    return out;
}

bool Log::Contains(std::string_view fragment) {
    for (const std::string& line : Lines()) {
        if (line.find(fragment) != std::string::npos) return true;
    }
    return false;
}

void Log::Clear() {
    const std::lock_guard<std::recursive_mutex> lock(Lock());
    TheSink().first = 0;
    TheSink().count = 0;
    TheSink().head = 0;
}

void Log::SetEcho(bool echo) {
    const std::lock_guard<std::recursive_mutex> lock(Lock());
    gEcho = echo;
}

bool Log::echo() {
    const std::lock_guard<std::recursive_mutex> lock(Lock());
    return gEcho;
}

bool Log::SetFile(const std::filesystem::path& file, std::uintmax_t maxBytes, FileOpener open) {
    const std::lock_guard<std::recursive_mutex> lock(Lock());
    CloseFile();
    gFile.path = file;
    gFile.maxBytes = maxBytes;
    gFile.open = open;
    // What the opener says (an entry kept aside) belongs in the file it opens.
    const std::uint64_t before = gLinesSaid;
    if (!OpenFile(/*truncate=*/false)) {
        std::fprintf(stderr, "swarm-arena: cannot write the log file %s\n", file.c_str());
        return false;
    }
    if (gFile.size >= gFile.maxBytes) Rotate();
    const Sink& sink = TheSink();
    const std::size_t said =
        static_cast<std::size_t>(std::min<std::uint64_t>(gLinesSaid - before, sink.count));
    for (std::size_t i = sink.count - said; i < sink.count; ++i)
        WriteToFile(std::string_view(sink.bytes.get() + sink.At(i).offset, sink.At(i).size));
    return gFile.file != nullptr;
}

void Log::CloseFile() {
    const std::lock_guard<std::recursive_mutex> lock(Lock());
    if (gFile.file) std::fclose(gFile.file);
    gFile.file = nullptr;
    gFile.size = 0;
}

std::filesystem::path Log::RotatedName(const std::filesystem::path& file) {
    std::filesystem::path rotated = file;
    rotated += ".1";
    return rotated;
}

}  // namespace engine
