#pragma once

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/platform/MemoryPrefsStore.h"
#include "engine/platform/PrefsStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// Preferences in one SQLite file. Every Set is committed before it returns (WAL, synchronous=FULL)
// so a crash or power cut never loses a saved score; reads come from an in-memory copy.
// When the file cannot be used the store keeps working in memory and says so in the log.
class SqlitePrefsStore final : public PrefsStore {
public:
    // Never null. A damaged file is moved aside under a timestamped name and a fresh one started
    // with every value still readable in it; a -wal, -shm or -journal that is a link or not a
    // regular file is moved aside alone. An unwritable location leaves the store in memory only
    // (see Persistent()).
    [[nodiscard]] static std::unique_ptr<SqlitePrefsStore> Open(const std::filesystem::path& file);

    // The saved values, read while another process holds the file; nothing is ever written and
    // a damaged file is left as it is (the values still readable in it are shown). Persistent()
    // is false.
    [[nodiscard]] static std::unique_ptr<SqlitePrefsStore> OpenReadOnly(
        const std::filesystem::path& file);

    ~SqlitePrefsStore() override;
    SqlitePrefsStore(const SqlitePrefsStore&) = delete;
    SqlitePrefsStore& operator=(const SqlitePrefsStore&) = delete;

    int GetInt(std::string_view key, int defaultValue = 0) override;
    void SetInt(std::string_view key, int value) override;
    std::string GetString(std::string_view key, std::string_view defaultValue = "") override;
    void SetString(std::string_view key, std::string_view value) override;
    bool HasKey(std::string_view key) override;
    void DeleteKey(std::string_view key) override;

    // False when values are kept in memory only and will not survive the process.
    [[nodiscard]] bool Persistent() const { return db_ != nullptr; }
    // True once a value could not be written to the file (a full disk, no database).
    [[nodiscard]] bool WriteFailed() const { return !reportedFailures_.empty(); }
    [[nodiscard]] const std::filesystem::path& File() const { return file_; }

private:
    enum class Status { Ok, Corrupt, Unavailable };

    explicit SqlitePrefsStore(std::filesystem::path file);

    Status OpenDatabase();
    Status QuickCheck();
    Status Configure();
    Status LoadValues();
    bool LoadRow(sqlite3_stmt* row);
    // What can still be read from a damaged database, before it is moved aside: through SQLite
    // where it can walk the table, else from the leaf pages read by hand (SqlitePageScan.h).
    using Salvaged = std::vector<std::pair<std::string, MemoryPrefsStore::Value>>;
    Salvaged Salvage();
    // Into the fresh database: a kept answer or setting is not asked for again.
    void Restore(const Salvaged& values);
    Status PrepareStatements();
    // immutable: for a file nobody may write (no locks, no -wal); else a plain read-only
    // connection, which sees what a live writer has committed to its -wal.
    void LoadReadOnly(bool immutable = true);
    void CloseDatabase();
    Status Fail(int code, std::string_view what);

    void WriteInt(std::string_view key, int value);
    void WriteString(std::string_view key, std::string_view value);
    void Erase(std::string_view key);
    bool Run(sqlite3_stmt* statement, int bindResult, std::string_view key);
    void ReportWriteFailure(int kind, std::string_view key, std::string_view reason);

    std::filesystem::path file_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* erase_ = nullptr;
    MemoryPrefsStore cache_;
    std::set<int> reportedFailures_;
};

}  // namespace engine
