#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <thread>

#include "engine/platform/FileWriter.h"

namespace engine {

// The desktop's writer: one thread of its own works through a short queue, so that the frame
// that posts only hands the bytes over. Destroying it first puts the inline writer back, then
// finishes all work posted (a write queued as the program ends is still written whole).
class ThreadFileWriter final : public FileWriter {
public:
    // More waiting than this and Post waits for room: a match ends far less often than a write
    // takes.
    static constexpr std::size_t kMaxQueued = 8;

    ThreadFileWriter();
    ~ThreadFileWriter() override;

    void Post(Work work) override;
    void Flush() override;

private:
    void Loop();

    std::mutex mutex_;
    std::condition_variable posted_;  // work came, or the writer stops
    std::condition_variable done_;    // a piece of work finished
    std::deque<Work> queue_;
    bool working_ = false;
    bool stopping_ = false;
    std::thread thread_;  // last: starts once the rest is built
};

}  // namespace engine
