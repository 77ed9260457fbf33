#pragma once

#include <filesystem>
#include <string>

namespace engine {

// One process at a time on a data folder: two game processes saving one profile would each write
// over the other's changes. The hold is an flock on "<folder>/.lock", so the system lets it go
// when the process ends, however it ends.
class DataLock {
public:
    enum class State {
        held,           // this process (or the batch that forked it) holds the folder
        heldElsewhere,  // another process does: this one must save nothing
        unavailable,    // no lock can be taken there (no folder, a folder as .lock ...): this
                        // process must save nothing either, for it could not keep others out
    };

    // Takes the folder, or finds who holds it; a process holds one folder at a time, so taking
    // another lets the first go. Asked again for the same folder (also in a forked worker, which
    // shares the parent's hold) it gives the first answer without trying again; *fresh says
    // whether this call made the attempt.
    static State Take(const std::filesystem::path& folder, bool* fresh = nullptr);
    static void Release();
    // The answer for the folder taken last; unavailable before any.
    static State Current();
    // While heldElsewhere: the process id the holder wrote into the lock file, or 0.
    static long Holder();
    // While unavailable: the lock file and why it could not be taken.
    static const std::string& Problem();

    static constexpr const char* kFileName = ".lock";
};

}  // namespace engine
