/*
 * Checks the file functions against a real disk: atomic replacement, whole and bounded reads,
 * opening for append, and where the data folder lies. Apart from the default path test, each test
 * builds its entries in its own TempFolder, calls Files, and then looks at what is left on disk
 * and often at the log. The log, the system call table, the data path and the read-only flag are
 * shared by the whole process. A test therefore clears the log before the step whose messages it
 * reads, and puts the Files settings back once it is done.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "engine/core/Log.h"
#include "engine/platform/Files.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using testing::ReadFile;
using testing::TempFolder;

// Counts direct children only, without descending. A temp file left beside the target thus shows
// up as one entry too many. A folder that cannot be opened throws.
std::size_t EntryCount(const fs::path& folder) {
    return static_cast<std::size_t>(
        std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

// Sets an environment variable for one scope and puts the old value back.
class ScopedEnv {
public:
    // Only the pointer to the name is kept, so the name must outlive this object; the tests pass
    // string literals.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // The old value is copied before Set runs, because setenv may invalidate the pointer
        // getenv returned.
        if (const char* old = std::getenv(name)) old_ = old;
        Set(name, value);
    }
    // A variable that was unset before is unset again, not left behind as an empty string.
    ~ScopedEnv() { Set(name_, old_ ? old_->c_str() : nullptr); }
    // A copy would restore the old value a second time, possibly over a newer one.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    static void Set(const char* name, const char* value) {
        // setenv needs a real string, so null stands for removing the variable.
        if (value != nullptr) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }

    const char* name_;
    // Empty when the variable was not set, which differs from one set to "".
    std::optional<std::string> old_;
};

TEST(FilesTest, WriteAtomicReplacesContentAndLeavesNoTempFile) {
    TempFolder temp;
    const fs::path file = temp.Write("save.json", "old");
    // The length is given because the content holds a NUL: 3 + 1 + 6 = 10 bytes. Built from the
    // literal alone, the string would end at "new" and the test would miss a write that stops at
    // the NUL.
    const std::string content("new\0binary", 10);
    ASSERT_TRUE(Files::WriteAtomic(file, content));
    EXPECT_EQ(Files::ReadAll(file), content);
    // The one entry is save.json itself.
    EXPECT_EQ(EntryCount(temp.path()), 1u);
}

// The system calls of WriteAtomic, named by the file they act on ("temp" for the temp file), with
// the real calls made underneath; failFsync makes the temp file's fsync fail with EIO.
struct CallLog {
    // Static, since the shim's lambdas become plain function pointers and cannot capture a log
    // object.
    static inline std::vector<std::string> calls;
    // Entries stay after a close; when the system hands out the same number again, the next open
    // overwrites the name.
    static inline std::map<int, std::string> names;  // fd -> what it was opened on
    static inline bool failFsync = false;

    // Cuts a path to its last component and maps any name containing ".tmp-" to "temp", so the
    // expected lists need not know the temp file's exact name.
    static std::string Name(const char* path) {
        const std::string name = fs::path(path).filename().string();
        return name.find(".tmp-") != std::string::npos ? "temp" : name;
    }
    // The count check keeps the lookup from adding an empty name for an unknown descriptor.
    static std::string Of(int fd) { return names.count(fd) ? names[fd] : "?"; }

    // The lambdas fill the table by position, so they must stay in the order open, write, fsync,
    // close, rename, unlink.
    static constexpr FileSyscalls kShim{
        [](const char* path, int flags, mode_t mode) {
            const int fd = FileSyscalls::System().open(path, flags, mode);
            names[fd] = (flags & O_DIRECTORY) != 0 ? "folder" : Name(path);
            calls.push_back("open " + names[fd]);
            return fd;
        },
        [](int fd, const void* data, std::size_t size) {
            calls.push_back("write " + Of(fd));
            return FileSyscalls::System().write(fd, data, size);
        },
        [](int fd) {
            // Logged before the failure is decided, so a failed fsync appears in the list as well.
            calls.push_back("fsync " + Of(fd));
            if (failFsync && Of(fd) == "temp") {
                // WriteAtomic's log message is expected to carry this error's text, so errno has
                // to be set as a real fsync would set it.
                errno = EIO;
                return -1;
            }
            return FileSyscalls::System().fsync(fd);
        },
        [](int fd) {
            calls.push_back("close " + Of(fd));
            return FileSyscalls::System().close(fd);
        },
        [](const char* from, const char* to) {
            calls.push_back("rename " + Name(from) + " " + Name(to));
            return FileSyscalls::System().rename(from, to);
        },
        [](const char* path) {
            calls.push_back("unlink " + Name(path));
            return FileSyscalls::System().unlink(path);
        },
    };
};

// A power cut after the rename must find the new content on disk: the temp file is synced and
// closed before it takes the file's name, and the folder is synced after.
TEST(FilesTest, WriteAtomicSyncsTheTempFileBeforeTheRename) {
    TempFolder temp;
    const fs::path file = temp.Write("save.json", "old");
    CallLog::calls.clear();
    CallLog::failFsync = false;
    Files::SetSyscalls(&CallLog::kShim);
    const bool written = Files::WriteAtomic(file, "new");
    // Copied now, because the second run clears the shared list.
    const std::vector<std::string> good = CallLog::calls;

    CallLog::calls.clear();
    CallLog::failFsync = true;
    Log::Clear();
    const bool writtenDespiteFailedSync = Files::WriteAtomic(file, "newer");
    // The real calls go back in before any check, so no later code runs through the shim.
    Files::SetSyscalls(nullptr);

    EXPECT_TRUE(written);
    EXPECT_EQ(good, (std::vector<std::string>{"open temp", "write temp", "fsync temp", "close temp",
                                              "rename temp save.json", "open folder",
                                              "fsync folder", "close folder"}));
    EXPECT_FALSE(writtenDespiteFailedSync);
    // After the failed sync there is no rename and no folder sync: the temp file is closed and
    // deleted, and save.json is not touched.
    EXPECT_EQ(CallLog::calls, (std::vector<std::string>{"open temp", "write temp", "fsync temp",
                                                        "close temp", "unlink temp"}));
    EXPECT_TRUE(Log::Contains("cannot write " + file.string() + ": Input/output error"));
    // The first write's content, not "newer", which never got past its temp file.
    EXPECT_EQ(ReadFile(file), "new");
    EXPECT_EQ(EntryCount(temp.path()), 1u);
}

TEST(FilesTest, FailedWriteKeepsOldContentAndSaysWhy) {
    TempFolder temp;
    temp.Write("file.txt", "old");
    fs::create_directories(temp / "folder" / "child");
    // Three reasons to fail: the target is a folder, its parent is a regular file, its parent does
    // not exist.
    const fs::path cases[] = {temp / "folder", temp / "file.txt" / "save.json",
                              temp / "missing" / "save.json"};
    for (const fs::path& target : cases) {
        SCOPED_TRACE(target.string());
        Log::Clear();
        EXPECT_FALSE(Files::WriteAtomic(target, "new"));
        EXPECT_TRUE(Log::Contains(target.string()));
    }
    EXPECT_EQ(ReadFile(temp / "file.txt"), "old");
    EXPECT_TRUE(fs::is_directory(temp / "folder" / "child"));
    // The two entries are file.txt and folder.
    EXPECT_EQ(EntryCount(temp.path()), 2u);  // no temp file left behind
}

TEST(FilesTest, WriteIntoReadOnlyFolderKeepsOldContent) {
    TempFolder temp;
    const fs::path file = temp.Write("locked/save.json", "old");
    // Without the write bit no entry can be created in the folder, so a temp file cannot be placed
    // beside save.json.
    fs::permissions(temp / "locked", fs::perms::owner_read | fs::perms::owner_exec);
    // A user such as root passes over permission bits; the write would then succeed and the test
    // would prove nothing.
    if (!TempFolder::PermissionsEnforced(temp / "locked"))
        GTEST_SKIP() << "permissions not enforced";
    EXPECT_FALSE(Files::WriteAtomic(file, "new"));
    EXPECT_EQ(ReadFile(file), "old");
}

// An absent file is an ordinary case and stays silent; a folder in the place of a file is a
// problem and gets logged. Both return nullopt, so only the log tells them apart.
TEST(FilesTest, ReadAllLogsOnlyWhenSomethingIsThereButUnreadable) {
    TempFolder temp;
    Log::Clear();
    EXPECT_EQ(Files::ReadAll(temp / "missing.txt"), std::nullopt);
    EXPECT_TRUE(Log::Lines().empty());
    EXPECT_EQ(Files::ReadAll(temp.path()), std::nullopt);
    EXPECT_TRUE(Log::Contains(temp.path().string()));
}

TEST(FilesTest, DefaultDataPathFollowsXdgThenHome) {
    ScopedEnv home("HOME", "/home/ada");
    {
        // The inner scope ends before the second half, so the relative value is set on the
        // variable's original state.
        ScopedEnv xdg("XDG_DATA_HOME", "/data/ada");
        EXPECT_EQ(Files::DefaultDataPath(), fs::path("/data/ada/swarm-arena"));
    }
    // A relative XDG_DATA_HOME is ignored, and the path is built from HOME as if the variable were
    // not set.
    ScopedEnv relative("XDG_DATA_HOME", "relative/ignored");
    EXPECT_EQ(Files::DefaultDataPath(), fs::path("/home/ada/.local/share/swarm-arena"));
}

TEST(FilesTest, EnsureDataPathCreatesFolderOrReportsWhyNot) {
    TempFolder temp;
    // The data path is global, so it is saved here and put back on the last line.
    const fs::path before = Files::DataPath();
    // Neither level exists yet, so both have to be created.
    Files::SetDataPath(temp / "a" / "b");
    EXPECT_TRUE(Files::EnsureDataPath());
    EXPECT_TRUE(fs::is_directory(temp / "a" / "b"));

    temp.Write("file.txt", "x");
    // A regular file stands where a parent folder is needed, so creation must fail.
    Files::SetDataPath(temp / "file.txt" / "data");
    Log::Clear();
    EXPECT_FALSE(Files::EnsureDataPath());
    EXPECT_TRUE(Log::Contains("file.txt"));
    Files::SetDataPath(before);
}

// Only regular files are read: a FIFO would block the open until a writer comes (the test would
// hang), a device never ends. A link to a regular file is read like the file.
TEST(FilesTest, ReadAtMostRefusesWhatIsNoRegularFileWithoutWaiting) {
    TempFolder temp;
    const fs::path file = temp.Write("file.txt", "text");
    ASSERT_EQ(::mkfifo((temp / "fifo").c_str(), 0644), 0);
    // The link is followed and its target judged: a device is refused even through a link.
    fs::create_symlink("/dev/zero", temp / "zero");
    fs::create_symlink(file, temp / "link");
    struct Case {
        const char* name;
        Files::ReadStatus status;
    };
    const Case cases[] = {
        {"fifo", Files::ReadStatus::notRegular},
        {"zero", Files::ReadStatus::notRegular},
        {"link", Files::ReadStatus::ok},
        {"file.txt", Files::ReadStatus::ok},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The bound of 100 is well above the 4 bytes of "text", so size plays no part in these
        // results.
        const Files::BoundedRead read = Files::ReadAtMost(temp / c.name, 100);
        EXPECT_EQ(read.status, c.status);
        EXPECT_EQ(read.text, c.status == Files::ReadStatus::ok ? "text" : "");
    }
    Log::Clear();
    // ReadAll refuses a FIFO too, and it also logs the reason.
    EXPECT_EQ(Files::ReadAll(temp / "fifo"), std::nullopt);
    EXPECT_TRUE(Log::Contains("fifo: not a regular file"));
}

// A file appended to in the data folder is never written through a link nor into a FIFO: the
// entry is kept aside as it is (the link, not its target) and a fresh file takes its name.
TEST(FilesTest, OpenForAppendKeepsLinksAndFifosAsideAndNeverWritesThroughThem) {
    TempFolder temp;
    const fs::path outside = temp.Write("outside.txt", "theirs");
    struct Case {
        const char* what;
        // A plain function pointer is enough, as the lambdas take both paths as arguments and
        // capture nothing.
        void (*make)(const fs::path& entry, const fs::path& outside);
        fs::file_type kept;  // the kind of entry found aside
    };
    const Case cases[] = {
        {"a link to a file", [](const fs::path& e, const fs::path& o) { fs::create_symlink(o, e); },
         fs::file_type::symlink},
        {"a dangling link",
         [](const fs::path& e, const fs::path& o) { fs::create_symlink(o.string() + ".none", e); },
         fs::file_type::symlink},
        {"a FIFO without a reader",
         [](const fs::path& e, const fs::path&) { ::mkfifo(e.c_str(), 0644); },
         fs::file_type::fifo},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path folder = temp / "data";
        // Each case starts with an empty folder, so exactly one entry can be found aside later.
        fs::remove_all(folder);
        fs::create_directories(folder);
        const fs::path entry = folder / "out.log";
        c.make(entry, outside);
        Log::Clear();
        const int fd = Files::OpenForAppend(entry);
        ASSERT_GE(fd, 0) << std::strerror(errno);
        EXPECT_EQ(::write(fd, "line\n", 5), 5);
        ::close(fd);
        EXPECT_EQ(ReadFile(outside), "theirs");
        // Opening a dangling link with creation allowed would make its target; none may appear.
        EXPECT_FALSE(fs::exists(outside.string() + ".none"));
        // symlink_status does not follow links, so a link still in place would show as a symlink
        // here even if its target were regular.
        EXPECT_EQ(fs::symlink_status(entry).type(), fs::file_type::regular);
        EXPECT_EQ(ReadFile(entry), "line\n");
        std::vector<fs::path> aside;
        for (const auto& e : fs::directory_iterator(folder))
            if (e.path() != entry) aside.push_back(e.path());
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(fs::symlink_status(aside[0]).type(), c.kept);
        EXPECT_TRUE(Log::Contains("kept as " + aside[0].filename().string()));
    }

    // Another process holds the folder: its entries are not this one's to move.
    fs::remove_all(temp / "data");
    fs::create_directories(temp / "data");
    fs::create_symlink(outside, temp / "data" / "out.log");
    // This flag is global too and is cleared right after the call, before the checks.
    Files::SetReadOnly(true);
    // With the link in the way and no right to move it, the open is refused instead of following
    // it.
    EXPECT_EQ(Files::OpenForAppend(temp / "data" / "out.log"), -1);
    Files::SetReadOnly(false);
    EXPECT_TRUE(fs::is_symlink(temp / "data" / "out.log"));
    EXPECT_EQ(ReadFile(outside), "theirs");
}

}  // namespace
}  // namespace engine
