// A damaged preference database: the input is written as prefs.db in a private folder and opened
// as the game does on start (SqlitePrefsStore::Open), then a value is read, written and read back,
// and, when the store says it saved, found again by a second Open. From the first -wal magic number
// on (37 7f 06 82 or 83), the input is prefs.db-wal instead, so that the salvage's reading of
// committed frames is fuzzed too. The folder is emptied after every input, so kept-aside copies
// never pile up.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/platform/SqlitePrefsStore.h"
#include "fuzz/Check.h"

namespace {

namespace fs = std::filesystem;
using engine::Log;
using engine::SqlitePrefsStore;
using fuzz::Require;

fs::path& Folder() {
    static fs::path folder;
    return folder;
}

void Empty(const fs::path& folder) {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec))
        fs::remove_all(entry.path(), ec);
}

void WriteFile(const fs::path& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    Require(static_cast<bool>(out), "the input written to its file");
}

// Where the -wal part of the input begins, or its end.
std::size_t WalStart(std::string_view input) {
    for (std::size_t at = 0; at + 4 <= input.size(); ++at) {
        if (input.compare(at, 3, "\x37\x7f\x06") == 0 &&
            (static_cast<unsigned char>(input[at + 3]) | 1U) == 0x83U)
            return at;
    }
    return input.size();
}

void RemoveFolder() {
    std::error_code ec;
    fs::remove_all(Folder(), ec);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Log::SetEcho(false);
    std::string name = (fs::temp_directory_path() / "swarm-fuzz-prefs-XXXXXX").string();
    Require(mkdtemp(name.data()) != nullptr, "a private temporary folder");
    Folder() = name;
    std::atexit(RemoveFolder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    const fs::path file = Folder() / "prefs.db";
    Empty(Folder());
    const std::string_view input(reinterpret_cast<const char*>(bytes), size);
    const std::size_t walStart = WalStart(input);
    WriteFile(file, input.substr(0, walStart));
    if (walStart < input.size()) WriteFile(file.string() + "-wal", input.substr(walStart));
    Log::Clear();
    bool saved = false;
    {
        const auto store = SqlitePrefsStore::Open(file);
        // Whatever the file held, reads give a value of the asked type.
        (void)store->GetInt("keyCoinNunber", 10000);
        (void)store->GetString("keyPlayerName", "hello world");
        (void)store->HasKey("hasrataed");
        store->SetInt("keyCoinNunber", 1234);
        store->SetString("keyPlayerName", std::string("na\0me", 5));
        Require(store->GetInt("keyCoinNunber") == 1234, "an int reads back at once");
        Require(store->GetString("keyPlayerName") == std::string("na\0me", 5),
                "a string reads back at once");
        store->DeleteKey("hasrataed");
        Require(!store->HasKey("hasrataed"), "a deleted key is gone");
        saved = store->Persistent() && !Log::Contains("could not save");
    }
    if (saved) {
        const auto again = SqlitePrefsStore::Open(file);
        Require(again->Persistent(), "a file the store just wrote opens again");
        Require(again->GetInt("keyCoinNunber") == 1234, "a saved int survives a reopen");
        Require(again->GetString("keyPlayerName") == std::string("na\0me", 5),
                "a saved string survives a reopen");
        Require(!again->HasKey("hasrataed"), "a deleted key stays deleted");
    }
    Empty(Folder());
    return 0;
}
