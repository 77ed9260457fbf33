/*
 * Gives file tests a scratch folder and a way to read files back. The constructor creates the
 * folder, Write and operator/ work on paths inside it, and the destructor deletes it, so paths
 * taken from it are of no use once the object is gone.
 */
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <string_view>
#include <system_error>

namespace engine::testing {

// A fresh folder per test, removed with everything in it afterwards.
class TempFolder {
public:
    TempFolder() {
        std::random_device random;
        // The process id and a random number keep tests that run at the same time out of each
        // other's folders.
        path_ = std::filesystem::temp_directory_path() /
                ("swarm-test-" + std::to_string(::getpid()) + "-" + std::to_string(random()));
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() {
        std::error_code ec;
        // Tests may leave read-only folders behind; make them removable first.
        for (const auto& entry : std::filesystem::recursive_directory_iterator(path_, ec)) {
            // The iterator enters a folder only when it advances, so the folder is opened up here
            // before its content is listed.
            std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, ec);
        }
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(path_, ec);
    }
    // A copy would delete the folder while the other object still uses it.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

    // Creates missing parent folders and replaces earlier content. The stream is a temporary, so
    // the file is closed before its path is returned.
    std::filesystem::path Write(std::string_view name, std::string_view content) const {
        std::filesystem::path file = path_ / name;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << content;
        return file;
    }

    // Root ignores permission bits, so read-only cases can only be checked as a normal user.
    static bool PermissionsEnforced(const std::filesystem::path& readOnlyFolder) {
        const std::filesystem::path probe = readOnlyFolder / ".probe";
        // Trying to create a file gives the real answer, whatever the permission bits say.
        const bool writable = static_cast<bool>(std::ofstream(probe));
        std::error_code ec;
        std::filesystem::remove(probe, ec);
        return !writable;
    }

private:
    std::filesystem::path path_;
};

// Returns the bytes unchanged; a file that cannot be opened gives an empty string, just like an
// empty file.
inline std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace engine::testing
