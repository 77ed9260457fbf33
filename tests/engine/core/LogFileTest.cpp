#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "../platform/TempFolder.h"
#include "engine/core/Log.h"
#include "engine/platform/Files.h"

using engine::Log;

namespace {

class LogFileTest : public ::testing::Test {
protected:
    void SetUp() override { Log::SetEcho(false); }
    void TearDown() override {
        Log::CloseFile();
        Log::SetEcho(true);
    }
    std::string Read(const std::filesystem::path& path) const {
        return engine::Files::ReadAll(path).value_or("(none)");
    }
    engine::testing::TempFolder folder;
    std::filesystem::path file = folder.path() / "game.log";
};

TEST_F(LogFileTest, LinesAreAppendedAcrossRunsAndStopWhenClosed) {
    std::filesystem::create_directories(folder.path());
    ASSERT_TRUE(Log::SetFile(file));
    Log::Line("first run");
    Log::CloseFile();
    ASSERT_TRUE(Log::SetFile(file));
    Log::Line("second run");
    Log::CloseFile();
    Log::Line("after closing");
    EXPECT_EQ(Read(file), "first run\nsecond run\n");
    EXPECT_TRUE(Log::Contains("after closing")) << "the other sinks go on";
}

TEST_F(LogFileTest, AFullFileMovesAsideOnceAndTheLogStaysBounded) {
    ASSERT_TRUE(Log::SetFile(file, 100));
    const std::string line(29, 'x');  // 30 bytes with its newline
    for (int i = 0; i < 4; ++i)
        Log::Line(line);  // the fourth finds 90 bytes: still room under 100
    Log::Line("fifth");   // 120 bytes: this one starts a new file
    EXPECT_EQ(Read(Log::RotatedName(file)).size(), 120u);
    EXPECT_EQ(Read(file), "fifth\n");
    for (int i = 0; i < 40; ++i)
        Log::Line(line);
    EXPECT_LE(std::filesystem::file_size(file), 130u);
    EXPECT_LE(std::filesystem::file_size(Log::RotatedName(file)), 130u);
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "game.log.2"));
}

TEST_F(LogFileTest, AnOversizedFileFromAnEarlierRunIsMovedAsideAtOpen) {
    ASSERT_TRUE(engine::Files::WriteAtomic(file, std::string(200, 'o')));
    ASSERT_TRUE(Log::SetFile(file, 100));
    Log::Line("fresh");
    EXPECT_EQ(Read(file), "fresh\n");
    EXPECT_EQ(Read(Log::RotatedName(file)).size(), 200u);
}

TEST_F(LogFileTest, AFileThatCannotBeOpenedIsRefusedAndLoggingGoesOn) {
    EXPECT_FALSE(Log::SetFile(folder.path() / "no-such-folder" / "game.log"));
    Log::Line("still logged");
    EXPECT_TRUE(Log::Contains("still logged"));
}

// The log is never written through a link (it would append wherever the link points) nor into a
// FIFO (whose open would wait for a reader). With the data folder's opener, such an entry is kept
// aside and the line saying so is the first of the fresh file.
TEST_F(LogFileTest, ALinkOrAFifoIsNeverWrittenThrough) {
    const std::filesystem::path outside = folder.path() / "outside.txt";
    ASSERT_TRUE(engine::Files::WriteAtomic(outside, "theirs"));
    std::filesystem::create_symlink(outside, file);
    EXPECT_FALSE(Log::SetFile(file));
    Log::Line("not through the link");
    EXPECT_EQ(Read(outside), "theirs");

    ASSERT_TRUE(Log::SetFile(file, Log::kMaxFileBytes, &engine::Files::OpenForAppend));
    Log::Line("fresh");
    Log::CloseFile();
    EXPECT_EQ(Read(outside), "theirs");
    const std::string text = Read(file);
    EXPECT_EQ(text.find("files: " + file.string() + " is a symbolic link to " + outside.string()),
              0u)
        << text;
    EXPECT_NE(text.find("\nfresh\n"), std::string::npos) << text;

    std::filesystem::remove(file);
    ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0);
    EXPECT_FALSE(Log::SetFile(file));
    EXPECT_TRUE(std::filesystem::is_fifo(file));
}

}  // namespace
