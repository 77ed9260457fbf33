/*
 * Checks which files RemoveStaleTempFiles deletes: hidden ones named like ".name.tmp-pid-number"
 * whose process has ended. The test fills a folder with two such files and several near misses,
 * runs the cleanup and compares what is left, the returned count and the log. A second run on the
 * cleaned folder must find nothing and stay silent.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "TempFolder.h"
#include "engine/core/Log.h"
#include "engine/platform/Files.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;

// The id of a process that has ended: a writer killed before its rename.
pid_t DeadPid() {
    const pid_t child = ::fork();
    // _exit skips the exit handlers and stream buffers the child copied from the test process.
    if (child == 0) _exit(0);
    ::waitpid(child, nullptr, 0);
    // waitpid has reaped the child; until then its id would still be taken and could pass for a
    // live process.
    return child;
}

TEST(StaleTempFilesTest, RemovesOnlyTempFilesOfEndedWriters) {
    TempFolder temp;
    const std::string dead = std::to_string(DeadPid());
    const std::string self = std::to_string(::getpid());
    struct Case {
        std::string name;
        bool removed;
    };
    const Case cases[] = {
        {".PlayData.txt.tmp-" + dead + "-0", true},
        {".prefs.json.tmp-" + dead + "-17", true},
        {".PlayData.txt.tmp-" + self + "-3", false},  // this process may be writing it
        {".PlayData.txt.tmp-1-0", false},             // a live process
        {"PlayData.txt.tmp-" + dead + "-0", false},   // not hidden
        {".tmp-" + dead + "-0", false},               // no file name
        {".PlayData.txt.tmp-" + dead + "-", false},
        {".PlayData.txt.tmp-" + dead + "-1.bak", false},
        {".PlayData.txt.tmp-x" + dead + "-1", false},
        {"PlayData.txt", false},
    };
    for (const Case& c : cases)
        temp.Write(c.name, "{}");
    fs::create_directories(temp / (".folder.tmp-" + dead + "-2"));  // only files go

    Log::Clear();
    EXPECT_EQ(Files::RemoveStaleTempFiles(temp.path()), 2);
    for (const Case& c : cases)
        EXPECT_EQ(fs::exists(temp / c.name), !c.removed) << c.name;
    // The folder's name fits the pattern and its process has ended, so only its being a folder
    // keeps it.
    EXPECT_TRUE(fs::is_directory(temp / (".folder.tmp-" + dead + "-2")));
    EXPECT_TRUE(Log::Contains("removed 2 stale temp files in " + temp.path().string()));

    Log::Clear();
    EXPECT_EQ(Files::RemoveStaleTempFiles(temp.path()), 0);
    // A folder that does not exist counts as nothing removed, not as an error.
    EXPECT_EQ(Files::RemoveStaleTempFiles(temp / "missing"), 0);
    EXPECT_TRUE(Log::Lines().empty()) << "nothing to say when nothing was removed";
}

}  // namespace
}  // namespace engine
