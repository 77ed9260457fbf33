/*
 * Checks that a prefs store opened on a database it can read but not write still shows the saved
 * value, keeps changes in memory and logs that they are not saved. For each permission setup the
 * parent process saves 500, tightens the permissions and lets an EXPECT_EXIT child run the checks
 * without root rights. The child answers through its exit code and stderr. The parent then opens
 * the file again to see that 500 is still stored.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "TempFolder.h"
#include "engine/core/Log.h"
#include "engine/platform/SqlitePrefsStore.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;

// Root writes through any permission bits, so the store is opened by "nobody" in a child process.
void RunAsNobody() {
    // A normal user is already bound by the permission bits.
    if (::geteuid() != 0) return;
    // The group must change first: once setuid has given up root, setgid would be refused.
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) {
        std::fputs("cannot become nobody", stderr);
        // Any code but 0 fails the ExitedWithCode(0) check in the parent.
        std::_Exit(2);
    }
}

// What is wrong with a store opened on a file it may read but not write; empty when all is well.
std::string ReadOnlyProblems(const fs::path& file) {
    RunAsNobody();
    Log::SetEcho(false);
    auto store = SqlitePrefsStore::Open(file);
    // Problems add up instead of stopping at the first, so one failed run names them all.
    std::string problems;
    if (store->Persistent()) problems += "store says it saves; ";
    if (store->GetInt("keyCoinNunber") != 500) problems += "saved coins not shown; ";
    if (!Log::Contains("kept in memory only")) problems += "no log line; ";
    // 510 differs from the saved 500, so reading it back proves that the change is seen and not
    // the stored value.
    store->SetInt("keyCoinNunber", 510);
    if (store->GetInt("keyCoinNunber") != 510) problems += "change not kept in memory; ";
    if (!Log::Contains("could not save 'keyCoinNunber'")) problems += "lost write not logged; ";
    return problems;
}

TEST(ReadOnlyPrefsTest, SavedValuesShowAndChangesStayInMemoryWithALogLine) {
    struct Case {
        const char* what;
        fs::perms folder;
        fs::perms file;
    };
    const Case cases[] = {
        {"read-only file", fs::perms::all,
         fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read},
        {"read-only folder",
         fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read |
             fs::perms::others_exec,
         fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder temp;
        const fs::path folder = temp / "data";
        const fs::path file = folder / "prefs.db";
        SqlitePrefsStore::Open(file)->SetInt("keyCoinNunber", 500);
        // The child is neither owner nor group member, so it needs the execute bit for others to
        // pass through the temp folder to the file.
        fs::permissions(temp.path(), fs::perms::owner_all | fs::perms::others_exec);
        fs::permissions(file, c.file);
        fs::permissions(folder, c.folder);
        // The statement runs in a child process, so dropping root there leaves this one able to
        // restore permissions. The pattern wants stderr empty, so a problem text fails the test
        // and is shown.
        EXPECT_EXIT(
            {
                const std::string problems = ReadOnlyProblems(file);
                std::fputs(problems.c_str(), stderr);
                std::_Exit(problems.empty() ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "^$");
        // Nothing was written behind the player's back.
        fs::permissions(folder, fs::perms::owner_all);
        EXPECT_EQ(SqlitePrefsStore::Open(file)->GetInt("keyCoinNunber"), 500);
    }
}

}  // namespace
}  // namespace engine
