/*
 * Moves work off the calling thread: Post queues it under the mutex and wakes Loop, which takes
 * one piece at a time and runs it unlocked, so posting can go on during a slow write. Finished
 * pieces signal both Post, waiting for room, and Flush, waiting for an idle writer. Without a
 * thread Post runs the work itself, so the queue stays empty and Flush returns at once.
 */
#include "engine/platform/ThreadFileWriter.h"

#include <string>
#include <system_error>
#include <utility>

#include "engine/core/Log.h"

namespace engine {

ThreadFileWriter::ThreadFileWriter() {
    try {
        thread_ = std::thread([this] { Loop(); });
    } catch (const std::system_error& e) {
        // Post then works at once, as the inline writer does.
        Log::Line(std::string("files: no writer thread, writing in the frame: ") + e.what());
    }
}

ThreadFileWriter::~ThreadFileWriter() {
    if (&Current() == this) Install(nullptr);
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    posted_.notify_one();
    if (thread_.joinable()) thread_.join();
}

void ThreadFileWriter::Post(Work work) {
    if (!thread_.joinable()) {
        Run(work);
        return;
    }
    {
        std::unique_lock<std::mutex> lock(mutex_);
        done_.wait(lock, [this] { return queue_.size() < kMaxQueued; });
        queue_.push_back(std::move(work));
    }
    posted_.notify_one();
}

void ThreadFileWriter::Flush() {
    std::unique_lock<std::mutex> lock(mutex_);
    // A piece being run has already left the queue, so an empty queue alone does not mean the work
    // is done.
    done_.wait(lock, [this] { return queue_.empty() && !working_; });
}

void ThreadFileWriter::Loop() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        posted_.wait(lock, [this] { return !queue_.empty() || stopping_; });
        // Stopping still works through what is queued.
        if (queue_.empty()) return;
        Work work = std::move(queue_.front());
        queue_.pop_front();
        working_ = true;
        lock.unlock();
        Run(work);
        work = nullptr;  // what it holds goes off the main thread too
        lock.lock();
        working_ = false;
        done_.notify_all();
    }
}

}  // namespace engine
