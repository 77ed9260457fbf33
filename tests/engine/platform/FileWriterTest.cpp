#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "TempFolder.h"
#include "engine/core/Log.h"
#include "engine/platform/FileWriter.h"
#include "engine/platform/Files.h"
#include "engine/platform/ThreadFileWriter.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using testing::ReadFile;
using testing::TempFolder;

// Every write of a temp file waits a little first, so that work is still queued when the test
// goes on; failNext makes the next temp file's fsync fail with EIO, once.
struct SlowCalls {
    static inline std::atomic<bool> failNext{false};
    static inline std::atomic<int> writes{0};

    static constexpr FileSyscalls kShim{
        [](const char* path, int flags, mode_t mode) {
            return FileSyscalls::System().open(path, flags, mode);
        },
        [](int fd, const void* data, std::size_t size) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            ++writes;
            return FileSyscalls::System().write(fd, data, size);
        },
        [](int fd) {
            if (failNext.exchange(false)) {
                errno = EIO;
                return -1;
            }
            return FileSyscalls::System().fsync(fd);
        },
        [](int fd) { return FileSyscalls::System().close(fd); },
        [](const char* from, const char* to) { return FileSyscalls::System().rename(from, to); },
        [](const char* path) { return FileSyscalls::System().unlink(path); },
    };
};

class FileWriterTest : public ::testing::Test {
protected:
    void SetUp() override {
        SlowCalls::failNext = false;
        SlowCalls::writes = 0;
        Files::SetSyscalls(&SlowCalls::kShim);
        Log::Clear();
    }
    void TearDown() override {
        Files::SetSyscalls(nullptr);
        FileWriter::Install(nullptr);
    }

    // A megabyte, so that a file cut short would show.
    static std::string Content(int n) { return std::string(1u << 20, static_cast<char>('a' + n)); }
    static FileWriter::Work WriteOf(fs::path file, int n) {
        return [file = std::move(file), n] { (void)Files::WriteAtomic(file, Content(n)); };
    }

    TempFolder temp_;
};

TEST_F(FileWriterTest, PostReturnsBeforeTheWriteAndFlushWaitsForAllInOrder) {
    ThreadFileWriter writer;
    const std::thread::id main = std::this_thread::get_id();
    std::thread::id workedOn = main;
    std::vector<int> order;
    for (int n = 0; n < 4; ++n) {
        writer.Post(WriteOf(temp_ / ("f" + std::to_string(n)), n));
        writer.Post([&order, &workedOn, n] {
            order.push_back(n);
            workedOn = std::this_thread::get_id();
        });
    }
    // Four slow writes are queued; the main thread has not waited for them.
    EXPECT_LT(SlowCalls::writes.load(), 4);
    writer.Flush();
    EXPECT_EQ(SlowCalls::writes.load(), 4);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_NE(workedOn, main);
    for (int n = 0; n < 4; ++n)
        EXPECT_EQ(ReadFile(temp_ / ("f" + std::to_string(n))), Content(n)) << n;
}

// A failed write, or work that throws, is logged with its reason; the writer goes on.
TEST_F(FileWriterTest, FailuresAreLoggedAndTheNextWriteWorks) {
    ThreadFileWriter writer;
    SlowCalls::failNext = true;
    writer.Post(WriteOf(temp_ / "failed", 0));
    writer.Post([] { throw std::runtime_error("folder gone"); });
    writer.Post(WriteOf(temp_ / "written", 1));
    writer.Flush();
    EXPECT_TRUE(
        Log::Contains("cannot write " + (temp_ / "failed").string() + ": Input/output error"));
    EXPECT_TRUE(Log::Contains("background write failed: folder gone"));
    EXPECT_FALSE(fs::exists(temp_ / "failed"));
    EXPECT_EQ(ReadFile(temp_ / "written"), Content(1));
    // Nothing half-written is left: the failed one's temp file went too.
    EXPECT_EQ(std::distance(fs::directory_iterator(temp_.path()), fs::directory_iterator()), 1);
}

// As the program ends: the writer goes with writes still queued, and each is written whole.
TEST_F(FileWriterTest, DestroyedWithWritesQueuedStillWritesThemWhole) {
    {
        auto writer = std::make_unique<ThreadFileWriter>();
        FileWriter::Install(writer.get());
        for (int n = 0; n < 5; ++n)
            FileWriter::Current().Post(WriteOf(temp_ / ("f" + std::to_string(n)), n));
        ASSERT_LT(SlowCalls::writes.load(), 5);
        writer.reset();
    }
    for (int n = 0; n < 5; ++n)
        EXPECT_EQ(ReadFile(temp_ / ("f" + std::to_string(n))), Content(n)) << n;
    // Work posted afterwards is done at once, in the caller's thread.
    const std::thread::id main = std::this_thread::get_id();
    std::thread::id workedOn;
    FileWriter::Current().Post([&workedOn] { workedOn = std::this_thread::get_id(); });
    EXPECT_EQ(workedOn, main);
}

// A failed write logs from the writer's thread while the frame logs too: every line comes whole.
TEST_F(FileWriterTest, LinesFromBothThreadsAllArrive) {
    const bool echo = Log::echo();
    Log::SetEcho(false);
    ThreadFileWriter writer;
    constexpr int kLines = 2000;  // both threads' lines fit the sink
    std::atomic<bool> started{false};
    writer.Post([&started] {
        started = true;
        for (int n = 0; n < kLines; ++n)
            Log::Line("writer " + std::to_string(n));
    });
    while (!started)
        std::this_thread::yield();
    for (int n = 0; n < kLines; ++n)
        Log::Line("frame " + std::to_string(n));
    writer.Flush();
    Log::SetEcho(echo);
    const std::vector<std::string> lines = Log::Lines();
    ASSERT_EQ(lines.size(), 2u * kLines);
    int writerNext = 0;
    int frameNext = 0;
    for (const std::string& line : lines) {
        if (line == "writer " + std::to_string(writerNext)) {
            ++writerNext;
        } else {
            EXPECT_EQ(line, "frame " + std::to_string(frameNext));
            ++frameNext;
        }
    }
    EXPECT_EQ(writerNext, kLines);
    EXPECT_EQ(frameNext, kLines);
}

// The web's: no thread, the work done before Post returns, and a throw logged there.
TEST_F(FileWriterTest, InlineWriterWorksInThePost) {
    InlineFileWriter writer;
    writer.Post(WriteOf(temp_ / "now", 2));
    EXPECT_EQ(ReadFile(temp_ / "now"), Content(2));
    writer.Post([] { throw std::runtime_error("no room"); });
    EXPECT_TRUE(Log::Contains("background write failed: no room"));
}

}  // namespace
}  // namespace engine
