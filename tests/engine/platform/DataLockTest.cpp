#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "TempFolder.h"
#include "engine/platform/DataLock.h"

namespace engine {
namespace {

using testing::TempFolder;
using State = DataLock::State;

// What a forked child finds, as its exit code: 0 the hold it shares with its parent, 3 a hold of
// its own, 1 held elsewhere by its parent, 2 anything else.
int InChild(const std::filesystem::path& folder, bool releaseFirst) {
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (releaseFirst) DataLock::Release();  // drops only the child's copy of the hold
        bool fresh = true;
        const State state = DataLock::Take(folder, &fresh);
        if (state == State::held) std::_Exit(fresh ? 3 : 0);
        if (state == State::heldElsewhere && DataLock::Holder() == parent) std::_Exit(1);
        std::_Exit(2);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// One holder per folder across processes; a forked worker shares its parent's hold, and letting
// go in the worker does not end it.
TEST(DataLockTest, OneProcessHoldsAFolderAndItsForkedWorkersShareIt) {
    TempFolder temp;
    bool fresh = false;
    EXPECT_EQ(DataLock::Take(temp.path(), &fresh), State::held);
    EXPECT_TRUE(fresh);
    EXPECT_EQ(DataLock::Take(temp.path(), &fresh), State::held);
    EXPECT_FALSE(fresh) << "asked again, the first answer stands";
    EXPECT_EQ(InChild(temp.path(), false), 0);
    EXPECT_EQ(InChild(temp.path(), true), 1) << "another process finds it held, and by whom";
    EXPECT_EQ(InChild(temp.path(), true), 1) << "the child's release ended the parent's hold";

    DataLock::Release();
    EXPECT_EQ(InChild(temp.path(), true), 3) << "free once the holder lets go";
    EXPECT_EQ(DataLock::Take(temp / "no" / "such" / "folder"), State::unavailable);
    DataLock::Release();
}

// A program the game starts (the store page's browser) must not inherit the hold: it may run on
// long after the game has ended, and every later start would find the folder in use.
TEST(DataLockTest, ProgramStartedByTheHolderDoesNotInheritTheHold) {
    TempFolder temp;
    ASSERT_EQ(DataLock::Take(temp.path()), State::held);
    pid_t program = 0;
    char sleep[] = "sleep";
    char seconds[] = "30";
    char* argv[] = {sleep, seconds, nullptr};
    ASSERT_EQ(::posix_spawnp(&program, "sleep", nullptr, nullptr, argv, environ), 0);
    DataLock::Release();
    const int found = InChild(temp.path(), true);
    ::kill(program, SIGKILL);
    ::waitpid(program, nullptr, 0);
    EXPECT_EQ(found, 3) << "the started program still holds the folder";
}

}  // namespace
}  // namespace engine
