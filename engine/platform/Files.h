#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The system calls behind WriteAtomic, so a test can record their order or make one fail.
struct FileSyscalls {
    int (*open)(const char* path, int flags, mode_t mode);
    ssize_t (*write)(int fd, const void* data, std::size_t size);
    int (*fsync)(int fd);
    int (*close)(int fd);
    int (*rename)(const char* from, const char* to);
    int (*unlink)(const char* path);

    // The real ones.
    static const FileSyscalls& System();
};

// The per-user data folder (preferences, replays) and whole-file reads and crash-safe writes.
// The reads and writes of a whole path (ReadAtMost, WriteAtomic, Exists) may run on the file
// writer's thread (FileWriter) beside the main thread; the settings (data folder, read-only, the
// calls) are made on the main thread, and DataPath() is read there.
class Files {
public:
    // Overrides the data folder, e.g. from --data-dir or for tests.
    static void SetDataPath(std::filesystem::path path);
    // The folder set above, else DefaultDataPath().
    static const std::filesystem::path& DataPath();
    // $XDG_DATA_HOME/swarm-arena, else $HOME/.local/share/swarm-arena.
    static std::filesystem::path DefaultDataPath();
    // Creates DataPath() if needed; logs and returns false when it cannot.
    static bool EnsureDataPath();

    // nullopt when the file is missing (silently) or cannot be read (with a log line).
    [[nodiscard]] static std::optional<std::string> ReadAll(const std::filesystem::path& file);

    // notRegular: a FIFO, a device (/dev/zero) or a socket, which could block the reader forever
    // or never end. A folder is failed (EISDIR).
    enum class ReadStatus { ok, missing, tooLarge, failed, notRegular };
    struct BoundedRead {
        ReadStatus status = ReadStatus::ok;
        std::string text;  // the whole file when ok, else empty
    };
    // As ReadAll, but never holds more than `limit` bytes: a longer file or one that keeps growing
    // is refused as tooLarge after limit + 1 bytes. Only regular files are read (links followed);
    // the open never waits, so a FIFO is refused as notRegular like a device. Only failed is
    // logged here; the caller names what was too large or not a file.
    [[nodiscard]] static BoundedRead ReadAtMost(const std::filesystem::path& file,
                                                std::size_t limit);
    // The size of a regular file (links followed), or nullopt for anything else, for readers
    // that hand the path to a library and must refuse a huge file or a device first.
    [[nodiscard]] static std::optional<std::uintmax_t> RegularFileSize(
        const std::filesystem::path& file);
    // A file of the data folder that the game appends to (the log, the analytics outbox), opened
    // for appending, created when missing: a descriptor, or -1 with errno set. It is never written
    // through a symbolic link and never a FIFO or device: such an entry is kept aside (the link
    // itself, never its target; see AsideName) with a log line and a fresh file begins. While
    // ReadOnly() such an entry stays as it is and -1 is returned. A folder fails (EISDIR).
    [[nodiscard]] static int OpenForAppend(const std::filesystem::path& file);
    // Why the entry at file is no regular file of the folder's own: "is a symbolic link to
    // <target>", "is not a regular file" (a FIFO, device, socket); empty for a regular file, a
    // folder (which every read or write fails on anyway) or nothing at all.
    [[nodiscard]] static std::string NotOwnFile(const std::filesystem::path& file);
    // Replaces the file's content all at once: a crash leaves either the old or the new content,
    // never a mix. On failure the old content stays, a log line says why, and it returns false.
    [[nodiscard]] static bool WriteAtomic(const std::filesystem::path& file,
                                          std::string_view content);
    static bool Exists(const std::filesystem::path& path);
    // While set, WriteAtomic writes nothing and says so once: another process holds the data
    // folder (see DataLock), and this one plays with what it has in memory.
    static void SetReadOnly(bool readOnly);
    static bool ReadOnly();
    // Tests only: the calls WriteAtomic makes from now on; nullptr puts the real ones back.
    static void SetSyscalls(const FileSyscalls* calls);
    // Deletes what writes cut short by a crash left in folder: files named as WriteAtomic names
    // its temp files, ".<name>.tmp-<pid>-<n>", whose process is gone. Logs and returns how many.
    static int RemoveStaleTempFiles(const std::filesystem::path& folder);
    // Where a damaged file is kept for a person to look at: "<file>.corrupt-<local time>", with
    // "-<n>" added when that name is taken, so no kept copy is ever overwritten.
    static std::filesystem::path AsideName(const std::filesystem::path& file);
};

}  // namespace engine
