#include "engine/platform/DataLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/core/Log.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

struct Hold {
    fs::path folder;
    int fd = -1;
    bool taken = false;
    DataLock::State state = DataLock::State::unavailable;
    long holder = 0;
    std::string problem;
};

Hold& TheHold() {
    static Hold hold;
    return hold;
}

long ReadHolder(int fd) {
    char text[32] = {};
    const ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
    return n > 0 ? std::strtol(text, nullptr, 10) : 0;
}

// Only for a person looking at who holds the folder; the flock is what counts.
void WriteHolder(int fd) {
    const std::string pid = std::to_string(::getpid()) + "\n";
    // A failure leaves the note out; the hold stands without it.
    if (::ftruncate(fd, 0) == 0 && ::pwrite(fd, pid.data(), pid.size(), 0) < 0) return;
}

}  // namespace

DataLock::State DataLock::Take(const fs::path& folder, bool* fresh) {
    Hold& hold = TheHold();
    if (fresh) *fresh = false;
    if (hold.taken && hold.folder == folder) return hold.state;
    Release();
    if (fresh) *fresh = true;
    hold.folder = folder;
    hold.taken = true;
    const fs::path file = folder / kFileName;
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
        hold.problem = file.string() + ": " + std::strerror(errno);
        Log::Line("files: cannot lock the data folder " + folder.string() + ": " + hold.problem);
        return hold.state = State::unavailable;
    }
    int rc;
    while ((rc = ::flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
    }
    if (rc == 0) {
        WriteHolder(fd);
        hold.fd = fd;  // kept open: the hold lasts as long as the descriptor
        return hold.state = State::held;
    }
    const int error = errno;
    if (error == EWOULDBLOCK) hold.holder = ReadHolder(fd);
    ::close(fd);
    if (error == EWOULDBLOCK) return hold.state = State::heldElsewhere;
    hold.problem = file.string() + ": " + std::strerror(error);
    Log::Line("files: cannot lock the data folder " + folder.string() + ": " + hold.problem);
    return hold.state = State::unavailable;
}

void DataLock::Release() {
    Hold& hold = TheHold();
    // Closed, never unlocked: a forked worker's copy must not end its parent's hold.
    if (hold.fd >= 0) ::close(hold.fd);
    hold = Hold{};
}

DataLock::State DataLock::Current() {
    return TheHold().state;
}

long DataLock::Holder() {
    return TheHold().holder;
}

const std::string& DataLock::Problem() {
    return TheHold().problem;
}

}  // namespace engine
