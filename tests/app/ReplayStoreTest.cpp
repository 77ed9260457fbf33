#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/ReplayRun.h"
#include "engine/core/Log.h"
#include "engine/platform/FileWriter.h"
#include "engine/platform/Files.h"
#include "engine/platform/ThreadFileWriter.h"
#include "src/replay/ReplayFile.h"

namespace {

namespace fs = std::filesystem;

// Each temp file's write waits a little, so that stores are still queued when the test goes on;
// failNext makes the next temp file's fsync fail with EIO, once.
struct SlowCalls {
    static inline std::atomic<bool> failNext{false};
    static inline std::atomic<int> writes{0};

    static constexpr engine::FileSyscalls kShim{
        [](const char* path, int flags, mode_t mode) {
            return engine::FileSyscalls::System().open(path, flags, mode);
        },
        [](int fd, const void* data, std::size_t size) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            ++writes;
            return engine::FileSyscalls::System().write(fd, data, size);
        },
        [](int fd) {
            if (failNext.exchange(false)) {
                errno = EIO;
                return -1;
            }
            return engine::FileSyscalls::System().fsync(fd);
        },
        [](int fd) { return engine::FileSyscalls::System().close(fd); },
        [](const char* from, const char* to) {
            return engine::FileSyscalls::System().rename(from, to);
        },
        [](const char* path) { return engine::FileSyscalls::System().unlink(path); },
    };
};

// The data folder of one test, with the desktop's writer installed and slow writes.
class ReplayStore : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() /
                  ("swarm-replay-store-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        engine::Files::SetDataPath(folder_);
        SlowCalls::failNext = false;
        SlowCalls::writes = 0;
        engine::Files::SetSyscalls(&SlowCalls::kShim);
        engine::FileWriter::Install(writer_.get());
        engine::Log::Clear();
    }
    void TearDown() override {
        writer_.reset();
        engine::Files::SetSyscalls(nullptr);
        engine::Files::SetDataPath(fs::path());
        fs::remove_all(folder_);
    }

    static replay::Replay Match(std::int64_t startedAt) {
        replay::Replay r;
        r.gameVersion = std::string(replay::GameVersion());
        r.seed = static_cast<std::uint64_t>(startedAt);
        r.random = {1, 2, 3, 4};
        r.startedAt = startedAt;
        r.place = 3;
        r.steps.assign(7200, 1.0f / 60.0f);  // two minutes
        r.joystick = {{1, 90.0f, 1.0f}, {4000, 180.5f, 0.5f}};
        return r;
    }
    std::vector<fs::path> Files() const {
        std::vector<fs::path> out;
        for (const auto& entry : fs::directory_iterator(app::ReplayFolder()))
            out.push_back(entry.path().filename());
        std::sort(out.begin(), out.end());
        return out;
    }

    fs::path folder_;
    std::unique_ptr<engine::ThreadFileWriter> writer_ =
        std::make_unique<engine::ThreadFileWriter>();
};

// The welcome screen lists the match that just ended, and only the newest are kept.
TEST_F(ReplayStore, StoresAreListedAtOnceAndTheOldestGo) {
    const auto stores = static_cast<std::int64_t>(app::kKeptReplays + 2);
    for (std::int64_t t = 1000; t < 1000 + stores; ++t)
        ASSERT_TRUE(app::StoreReplay(Match(t)));
    EXPECT_LT(SlowCalls::writes.load(), static_cast<int>(app::kKeptReplays));  // not waited for
    const std::vector<app::StoredReplay> listed = app::ListReplays();
    ASSERT_EQ(listed.size(), app::kKeptReplays);
    EXPECT_EQ(listed.front().startedAt, 1000 + 21);
    EXPECT_EQ(listed.back().startedAt, 1000 + 2);
    EXPECT_EQ(listed.front().place, 3u);
    EXPECT_EQ(Files().size(), app::kKeptReplays);  // the two oldest removed, no temp file left
}

// A failed write says why; the store after it is kept, under the next name of the same second.
TEST_F(ReplayStore, AFailedWriteIsLoggedAndTheNextIsKept) {
    SlowCalls::failNext = true;
    ASSERT_TRUE(app::StoreReplay(Match(5)));
    ASSERT_TRUE(app::StoreReplay(Match(5)));
    const std::vector<app::StoredReplay> listed = app::ListReplays();
    EXPECT_TRUE(engine::Log::Contains("cannot write " +
                                      (app::ReplayFolder() / "000000000005-00.swrp").string() +
                                      ": Input/output error"));
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(Files(), (std::vector<fs::path>{"000000000005-00.swrp"}));
}

// As the window closes: the writer goes with stores queued, and each file is there whole.
TEST_F(ReplayStore, TheEndOfTheProgramWritesWhatIsQueued) {
    for (std::int64_t t = 1; t <= 3; ++t)
        ASSERT_TRUE(app::StoreReplay(Match(t)));
    ASSERT_LT(SlowCalls::writes.load(), 3);
    writer_.reset();
    ASSERT_EQ(Files().size(), 3u);
    for (std::int64_t t = 1; t <= 3; ++t) {
        const app::LoadedReplay loaded =
            app::LoadReplay(app::ReplayFolder() / ("00000000000" + std::to_string(t) + "-00.swrp"));
        ASSERT_TRUE(loaded.replay) << loaded.error;
        EXPECT_EQ(loaded.replay->frames(), 7200u);
        EXPECT_EQ(loaded.replay->seed, static_cast<std::uint64_t>(t));
    }
}

}  // namespace
