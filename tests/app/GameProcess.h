/*
 * Runs the game as a child process for tests and gathers what it prints. The constructor forks and
 * executes it; the WaitFor methods read just until something appears, while Wait reads on to the
 * end and reaps the child. What they read adds up in out and err, and the stored exit status tells
 * the destructor whether a child is left to kill.
 */
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

namespace apptest {

// The real binary, its stdout and stderr each in a pipe.
class GameProcess {
public:
    explicit GameProcess(const std::vector<std::string>& args, bool offscreen = false) {
        int outPipe[2], errPipe[2];
        // Close-on-exec keeps these descriptors out of the executed game; the dup2 copies lack the
        // flag and stay open.
        if (::pipe2(outPipe, O_CLOEXEC) != 0 || ::pipe2(errPipe, O_CLOEXEC) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(outPipe[1], STDOUT_FILENO);
            ::dup2(errPipe[1], STDERR_FILENO);
            if (offscreen) ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
            std::vector<char*> argv{const_cast<char*>(SWARM_ARENA_BIN)};
            for (const std::string& a : args)
                argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            ::execv(SWARM_ARENA_BIN, argv.data());
            // Reached only when execv fails; _exit skips the exit handlers and buffered output
            // copied from the test process.
            _exit(127);
        }
        ::close(outPipe[1]);
        ::close(errPipe[1]);
        out_ = outPipe[0];
        err_ = errPipe[0];
    }
    ~GameProcess() {
        if (pid_ > 0 && status_ < 0) {
            ::kill(pid_, SIGKILL);
            Wait();
        }
        if (out_ >= 0) ::close(out_);
        if (err_ >= 0) ::close(err_);
    }
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    pid_t pid() const { return pid_; }
    // True even if execv failed, which shows later as exit code 127.
    bool started() const { return pid_ > 0 && out_ >= 0; }
    // Reads stdout until its first whole line; false when it ends first.
    bool WaitForLine() {
        while (out.find('\n') == std::string::npos) {
            // The minute limits each silence, not the whole wait: output without a newline starts
            // it again.
            pollfd p{out_, POLLIN, 0};
            if (::poll(&p, 1, 60'000) <= 0 || !ReadSome(out_, out)) return false;
        }
        return true;
    }
    // Reads stderr until `text` has appeared in it; false when stderr ends first.
    bool WaitForError(const std::string& text) {
        // Searches all text so far, so a match split between two reads is found.
        while (err.find(text) == std::string::npos) {
            pollfd p{err_, POLLIN, 0};
            if (::poll(&p, 1, 60'000) <= 0 || !ReadSome(err_, err)) return false;
        }
        return true;
    }
    int Wait() {
        while (ReadSome(out_, out) || ReadSome(err_, err)) {
        }
        if (status_ < 0) ::waitpid(pid_, &status_, 0);
        return status_;
    }
    int Kill() {
        ::kill(pid_, SIGKILL);
        return Wait();
    }

    std::string out;
    std::string err;

private:
    // Does one read, blocking while the pipe is empty; end of file and errors both give false.
    static bool ReadSome(int fd, std::string& into) {
        char buffer[4096];
        for (;;) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return false;
            into.append(buffer, static_cast<std::size_t>(n));
            return true;
        }
    }

    pid_t pid_ = -1;
    int out_ = -1;
    int err_ = -1;
    // Stays -1 until waitpid fills it in; a real status is not negative, for example 9 after
    // SIGKILL.
    int status_ = -1;
};

}  // namespace apptest
