// A damaged preference database: the input is written as prefs.db in a private folder and opened
// as the game does on start (SqlitePrefsStore::Open), then a value is read, written and read back,
// and, when the store says it saved, found again by a second Open. The folder is emptied after
// every input, so kept-aside copies never pile up.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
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
    {
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes), static_cast<std::streamsize>(size));
        Require(static_cast<bool>(out), "the input written to prefs.db");
    }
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
