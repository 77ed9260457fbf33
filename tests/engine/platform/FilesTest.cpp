#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "TempFolder.h"
#include "engine/core/Log.h"
#include "engine/platform/Files.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using testing::ReadFile;
using testing::TempFolder;

std::size_t EntryCount(const fs::path& folder) {
    return static_cast<std::size_t>(
        std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

// Sets an environment variable for one scope and puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        Set(name, value);
    }
    ~ScopedEnv() { Set(name_, old_ ? old_->c_str() : nullptr); }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    static void Set(const char* name, const char* value) {
        if (value != nullptr) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }

    const char* name_;
    std::optional<std::string> old_;
};

TEST(FilesTest, WriteAtomicReplacesContentAndLeavesNoTempFile) {
    TempFolder temp;
    const fs::path file = temp.Write("save.json", "old");
    const std::string content("new\0binary", 10);
    ASSERT_TRUE(Files::WriteAtomic(file, content));
    EXPECT_EQ(Files::ReadAll(file), content);
    EXPECT_EQ(EntryCount(temp.path()), 1u);
}

TEST(FilesTest, FailedWriteKeepsOldContentAndSaysWhy) {
    TempFolder temp;
    temp.Write("file.txt", "old");
    fs::create_directories(temp / "folder" / "child");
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
    EXPECT_EQ(EntryCount(temp.path()), 2u);  // no temp file left behind
}

TEST(FilesTest, WriteIntoReadOnlyFolderKeepsOldContent) {
    TempFolder temp;
    const fs::path file = temp.Write("locked/save.json", "old");
    fs::permissions(temp / "locked", fs::perms::owner_read | fs::perms::owner_exec);
    if (!TempFolder::PermissionsEnforced(temp / "locked"))
        GTEST_SKIP() << "permissions not enforced";
    EXPECT_FALSE(Files::WriteAtomic(file, "new"));
    EXPECT_EQ(ReadFile(file), "old");
}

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
        ScopedEnv xdg("XDG_DATA_HOME", "/data/ada");
        EXPECT_EQ(Files::DefaultDataPath(), fs::path("/data/ada/swarm-arena"));
    }
    ScopedEnv relative("XDG_DATA_HOME", "relative/ignored");
    EXPECT_EQ(Files::DefaultDataPath(), fs::path("/home/ada/.local/share/swarm-arena"));
}

TEST(FilesTest, EnsureDataPathCreatesFolderOrReportsWhyNot) {
    TempFolder temp;
    const fs::path before = Files::DataPath();
    Files::SetDataPath(temp / "a" / "b");
    EXPECT_TRUE(Files::EnsureDataPath());
    EXPECT_TRUE(fs::is_directory(temp / "a" / "b"));

    temp.Write("file.txt", "x");
    Files::SetDataPath(temp / "file.txt" / "data");
    Log::Clear();
    EXPECT_FALSE(Files::EnsureDataPath());
    EXPECT_TRUE(Log::Contains("file.txt"));
    Files::SetDataPath(before);
}

}  // namespace
}  // namespace engine
