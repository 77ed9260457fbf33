#include <gtest/gtest.h>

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

}  // namespace
