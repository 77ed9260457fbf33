#pragma once

#include <functional>

namespace engine {

// Where file work that a frame must not wait for goes: an atomic write and what follows it (a
// folder pruned). The platform picks the writer: the desktop's works on a thread of its own, the
// web's (no threads there) at once on the caller's. Work runs one piece at a time, in the order
// posted; what it throws is logged, never let through.
class FileWriter {
public:
    // It may run on another thread: it may touch only what it owns and what is safe to share
    // (Files' reads and writes given whole paths, Log).
    using Work = std::function<void()>;

    FileWriter() = default;
    FileWriter(const FileWriter&) = delete;
    FileWriter& operator=(const FileWriter&) = delete;
    virtual ~FileWriter() = default;

    // Called from the main thread only.
    virtual void Post(Work work) = 0;
    // Returns once all work posted before has finished, e.g. before the files it writes are read.
    virtual void Flush() = 0;

    // The one in use: the inline one unless the platform installed another.
    static FileWriter& Current();
    // nullptr puts the inline one back. The writer must outlive its installation.
    static void Install(FileWriter* writer);

protected:
    static void Run(Work& work);
};

// Works at once, on the caller's thread.
class InlineFileWriter final : public FileWriter {
public:
    void Post(Work work) override;
    void Flush() override {}
};

}  // namespace engine
