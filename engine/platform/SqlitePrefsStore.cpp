#include "engine/platform/SqlitePrefsStore.h"

#include <sqlite3.h>

#include <climits>
#include <cstdint>
#include <optional>
#include <system_error>
#include <utility>

#include "engine/core/Log.h"
#include "engine/platform/Files.h"
#include "engine/platform/SqlitePageScan.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

// Failure kind for writes while no database is open; SQLite result codes are all positive.
constexpr int kMemoryOnly = -1;

// Owns a one-off statement so every early return finalizes it.
struct Statement {
    sqlite3_stmt* handle = nullptr;
    Statement() = default;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement() { sqlite3_finalize(handle); }
};

// Text with its byte length, so values holding NUL bytes survive the round trip.
std::string ColumnText(sqlite3_stmt* row, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, column));
    if (text == nullptr) return {};
    return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(row, column)));
}

// A stored value as the game may read it: an int in range or a text; anything else is skipped.
std::optional<MemoryPrefsStore::Value> RowValue(sqlite3_stmt* row) {
    switch (sqlite3_column_type(row, 1)) {
        case SQLITE_INTEGER: {
            const std::int64_t number = sqlite3_column_int64(row, 1);
            if (number < INT_MIN || number > INT_MAX) return std::nullopt;
            return static_cast<int>(number);
        }
        case SQLITE_TEXT:
            return ColumnText(row, 1);
        default:
            return std::nullopt;
    }
}

bool IsDamage(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

int BindText(sqlite3_stmt* statement, int index, std::string_view text) {
    if (text.size() > static_cast<std::size_t>(INT_MAX)) return SQLITE_TOOBIG;
    // An empty string_view may carry a null pointer, which SQLite would store as NULL.
    const char* data = text.data() != nullptr ? text.data() : "";
    return sqlite3_bind_text(statement, index, data, static_cast<int>(text.size()),
                             SQLITE_TRANSIENT);
}

// A stale -wal next to a fresh database could be replayed into it, so it goes with the main file
// or, failing that, is deleted.
bool MoveCompanion(const fs::path& file, const fs::path& aside, const char* suffix) {
    const fs::path from = file.string() + suffix;
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(from, ec))) return true;  // a dangling link is there too
    fs::rename(from, aside.string() + suffix, ec);
    if (!ec) return true;
    fs::remove(from, ec);
    if (!ec) return true;
    Log::Line("prefs: cannot move or remove " + from.string() + ": " + ec.message());
    return false;
}

bool MoveAside(const fs::path& file, const std::string& why = "was damaged") {
    const fs::path aside = Files::AsideName(file);
    std::error_code ec;
    fs::rename(file, aside, ec);
    if (ec && ec != std::errc::no_such_file_or_directory) {
        Log::Line("prefs: cannot move damaged " + file.string() + " aside: " + ec.message());
        return false;
    }
    const bool wal = MoveCompanion(file, aside, "-wal");
    const bool shm = MoveCompanion(file, aside, "-shm");
    const bool journal = MoveCompanion(file, aside, "-journal");
    Log::Line("prefs: " + file.string() + " " + why + "; kept it as " + aside.string() +
              " and started a fresh one");
    return wal && shm && journal;
}

bool IsSymlink(const fs::path& file) {
    std::error_code ec;
    return fs::is_symlink(fs::symlink_status(file, ec));
}

// A link would let the store read and write a file outside the data folder, wherever it points;
// such a file is no store of ours, so the link is kept aside like a damaged file. The link itself
// is moved (rename does not follow it); its target is not touched.
bool MoveMainLinkAside(const fs::path& file) {
    if (!IsSymlink(file)) return true;
    std::error_code ec;
    const fs::path target = fs::read_symlink(file, ec);
    return MoveAside(file, "is a symbolic link to " + target.string());
}

// A -wal, -shm or -journal that is a link or not a regular file (a folder, a FIFO) is nothing
// SQLite wrote: it would make the database unusable or write outside the folder. Only that file
// goes aside; the database itself is whole without it (the last checkpoint, or the last commit of
// a rollback journal), so it is kept.
bool SetBadSideFilesAside(const fs::path& file) {
    bool ok = true;
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        const fs::path path = file.string() + suffix;
        std::error_code ec;
        const fs::file_status status = fs::symlink_status(path, ec);
        if (!fs::exists(status) || fs::is_regular_file(status)) continue;
        const std::string what =
            fs::is_symlink(status) ? "is a symbolic link to " + fs::read_symlink(path, ec).string()
                                   : std::string("is not a regular file");
        const fs::path aside = Files::AsideName(path);
        fs::rename(path, aside, ec);
        if (!ec) {
            Log::Line("prefs: " + path.string() + " " + what + "; kept it as " + aside.string() +
                      " and kept the database");
            continue;
        }
        fs::remove(path, ec);  // an empty folder, say, in a folder where nothing can be renamed
        if (!ec) {
            Log::Line("prefs: " + path.string() + " " + what +
                      "; removed it and kept the database");
            continue;
        }
        Log::Line("prefs: " + path.string() + " " + what +
                  " and cannot be moved or removed: " + ec.message());
        ok = false;
    }
    return ok;
}

// Far above any preferences the game keeps; the pages of a bigger file are not read by hand.
constexpr std::size_t kMaxScannedBytes = std::size_t{16} << 20;

// The rows on the file's leaf pages (and its -wal's), read without SQLite.
std::vector<ScannedRow> ScanFile(const fs::path& file) {
    const Files::BoundedRead main = Files::ReadAtMost(file, kMaxScannedBytes);
    if (main.status == Files::ReadStatus::tooLarge) {
        Log::Line("prefs: " + file.string() + " is too large to read page by page");
    }
    if (main.status != Files::ReadStatus::ok) return {};
    const fs::path walFile = file.string() + "-wal";
    std::error_code ec;
    Files::BoundedRead wal;
    if (fs::is_regular_file(fs::symlink_status(walFile, ec)))
        wal = Files::ReadAtMost(walFile, kMaxScannedBytes);
    return ScanLeafPages(main.text, wal.status == Files::ReadStatus::ok ? wal.text : "");
}

// The few characters that would end the path part of a file: URI.
std::string UriPath(const fs::path& file) {
    std::string out;
    for (const char c : file.string()) {
        if (c == '%' || c == '?' || c == '#') {
            static constexpr char kHex[] = "0123456789ABCDEF";
            out += '%';
            out += kHex[(static_cast<unsigned char>(c) >> 4) & 0xF];
            out += kHex[static_cast<unsigned char>(c) & 0xF];
        } else {
            out += c;
        }
    }
    return out;
}

bool EnsureParentFolder(const fs::path& file) {
    const fs::path parent = file.parent_path();
    if (parent.empty()) return true;
    std::error_code ec;
    fs::create_directories(parent, ec);
    std::error_code statError;  // keeps ec as the reason creation failed
    if (fs::is_directory(parent, statError)) return true;
    Log::Line("prefs: cannot create folder " + parent.string() + ": " +
              (ec ? ec.message() : std::string("not a folder")));
    return false;
}

}  // namespace

SqlitePrefsStore::SqlitePrefsStore(fs::path file) : file_(std::move(file)) {}

SqlitePrefsStore::~SqlitePrefsStore() {
    CloseDatabase();
}

std::unique_ptr<SqlitePrefsStore> SqlitePrefsStore::Open(const fs::path& file) {
    std::unique_ptr<SqlitePrefsStore> store(new SqlitePrefsStore(file));
    const bool usable =
        EnsureParentFolder(file) && MoveMainLinkAside(file) && SetBadSideFilesAside(file);
    Status status = usable ? store->OpenDatabase() : Status::Unavailable;
    if (status == Status::Corrupt) {
        // Read through the connection that is open: it sees the -wal too, and reading changes
        // nothing in the files that are kept.
        const Salvaged salvaged = store->Salvage();
        // Moved while still open: closing a connection to a file SQLite cannot read deletes the
        // -wal and -shm files by name, and those belong with the kept copy.
        const bool moved = MoveAside(file);
        store->CloseDatabase();
        status = moved ? store->OpenDatabase() : Status::Unavailable;
        if (status == Status::Ok) store->Restore(salvaged);
    }
    if (status != Status::Ok) {
        store->CloseDatabase();
        if (status == Status::Unavailable) store->LoadReadOnly();
        Log::Line("prefs: " + file.string() +
                  " is unavailable; preferences are kept in memory only");
    }
    return store;
}

std::unique_ptr<SqlitePrefsStore> SqlitePrefsStore::OpenReadOnly(const fs::path& file) {
    std::unique_ptr<SqlitePrefsStore> store(new SqlitePrefsStore(file));
    if (!IsSymlink(file)) store->LoadReadOnly(false);
    // Writes go to memory only; the store has said why in the log.
    store->reportedFailures_.insert(kMemoryOnly);
    return store;
}

SqlitePrefsStore::Status SqlitePrefsStore::OpenDatabase() {
    cache_.Clear();
    const int rc =
        sqlite3_open_v2(file_.c_str(), &db_,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW, nullptr);
    if (rc != SQLITE_OK) return Fail(rc, "cannot open");
    // A second game instance holding the lock briefly should not turn saves into failures.
    sqlite3_busy_timeout(db_, 2000);
    Status status = QuickCheck();
    if (status != Status::Ok) return status;
    if (sqlite3_db_readonly(db_, "main") == 1) {
        Log::Line("prefs: " + file_.string() + " is read-only");
        return Status::Unavailable;
    }
    status = Configure();
    if (status == Status::Ok) status = LoadValues();
    if (status == Status::Ok) status = PrepareStatements();
    return status;
}

SqlitePrefsStore::Status SqlitePrefsStore::QuickCheck() {
    Statement check;
    // Not quick_check: it passes a key index that disagrees with its table, and then every write
    // of such a key lands in another row and is gone on the next start. The file is small.
    int rc = sqlite3_prepare_v2(db_, "PRAGMA integrity_check", -1, &check.handle, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(check.handle);
    // A plain error here is a header SQLite will not read ("unsupported file format": a schema
    // format or file version it does not know); the file is ours, so that is damage too.
    if (rc == SQLITE_ERROR) return Fail(SQLITE_CORRUPT, "cannot read");
    if (rc != SQLITE_ROW) return Fail(rc, "cannot read");
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(check.handle, 0));
    const std::string verdict = text != nullptr ? text : "";
    if (verdict == "ok") return Status::Ok;
    Log::Line("prefs: " + file_.string() + " failed its integrity check: " + verdict);
    return Status::Corrupt;
}

SqlitePrefsStore::Status SqlitePrefsStore::Configure() {
    Statement journal;
    int rc = sqlite3_prepare_v2(db_, "PRAGMA journal_mode=WAL", -1, &journal.handle, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(journal.handle);
    if (rc != SQLITE_ROW) return Fail(rc, "cannot set up");
    const auto* mode = reinterpret_cast<const char*>(sqlite3_column_text(journal.handle, 0));
    if (mode == nullptr || std::string_view(mode) != "wal") {
        // Some file systems cannot share memory for WAL; the rollback journal is still safe.
        Log::Line("prefs: " + file_.string() + " runs without WAL (" +
                  std::string(mode != nullptr ? mode : "?") + ")");
    }
    rc = sqlite3_exec(db_,
                      "PRAGMA synchronous=FULL;"
                      // Freed pages zeroed: a salvage that reads pages by hand must not find a
                      // deleted key, or an old value, on them.
                      "PRAGMA secure_delete=ON;"
                      "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value)",
                      nullptr, nullptr, nullptr);
    return rc == SQLITE_OK ? Status::Ok : Fail(rc, "cannot set up");
}

SqlitePrefsStore::Status SqlitePrefsStore::LoadValues() {
    Statement select;
    int rc = sqlite3_prepare_v2(db_, "SELECT key, value FROM prefs", -1, &select.handle, nullptr);
    // A prefs table with other columns is not ours to read: treat the file as damaged.
    if (rc == SQLITE_ERROR) return Fail(SQLITE_CORRUPT, "unexpected table layout in");
    int skipped = 0;
    while (rc == SQLITE_OK || rc == SQLITE_ROW) {
        rc = sqlite3_step(select.handle);
        if (rc == SQLITE_ROW && !LoadRow(select.handle)) ++skipped;
    }
    if (skipped > 0) {
        Log::Line("prefs: ignored " + std::to_string(skipped) + " unusable values in " +
                  file_.string());
    }
    return rc == SQLITE_DONE ? Status::Ok : Fail(rc, "cannot read");
}

bool SqlitePrefsStore::LoadRow(sqlite3_stmt* row) {
    std::optional<MemoryPrefsStore::Value> value = RowValue(row);
    if (!value) return false;
    const std::string key = ColumnText(row, 0);
    if (const int* number = std::get_if<int>(&*value)) {
        cache_.SetInt(key, *number);
    } else {
        cache_.SetString(key, std::get<std::string>(*value));
    }
    return true;
}

SqlitePrefsStore::Salvaged SqlitePrefsStore::Salvage() {
    Salvaged out;
    std::set<std::string, std::less<>> seen;
    bool whole = false;
    // A scan stops at the first damaged page; one from each end reads all on either side of it.
    for (const char* sql : {"SELECT key, value FROM prefs ORDER BY rowid",
                            "SELECT key, value FROM prefs ORDER BY rowid DESC"}) {
        Statement select;
        if (db_ == nullptr ||
            sqlite3_prepare_v2(db_, sql, -1, &select.handle, nullptr) != SQLITE_OK) {
            break;
        }
        int rc = SQLITE_ROW;
        while ((rc = sqlite3_step(select.handle)) == SQLITE_ROW) {
            std::string key = ColumnText(select.handle, 0);
            std::optional<MemoryPrefsStore::Value> value = RowValue(select.handle);
            if (value && seen.insert(key).second) out.emplace_back(std::move(key), *value);
        }
        whole = rc == SQLITE_DONE;
        if (whole) break;  // the whole table was read
    }
    if (whole) return out;
    // SQLite stops at a damaged header, schema or interior page, and every row behind it is
    // lost although the leaf pages that hold them are intact: read those by hand. What SQLite
    // did read wins, as it went through the live tree.
    std::size_t found = 0;
    for (ScannedRow& row : ScanFile(file_)) {
        if (!seen.insert(row.key).second) continue;
        out.emplace_back(std::move(row.key), std::move(row.value));
        ++found;
    }
    if (found > 0) {
        Log::Line("prefs: read " + std::to_string(found) + " value" + (found == 1 ? "" : "s") +
                  " from the leaf pages of the damaged " + file_.string());
    }
    return out;
}

void SqlitePrefsStore::Restore(const Salvaged& values) {
    if (values.empty()) {
        Log::Line("prefs: nothing could be read from the damaged " + file_.string());
        return;
    }
    // One commit for all, not one sync per value.
    const bool batched = sqlite3_exec(db_, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK;
    for (const auto& [key, value] : values) {
        if (const int* number = std::get_if<int>(&value)) {
            SetInt(key, *number);
        } else {
            SetString(key, std::get<std::string>(value));
        }
    }
    if (batched && sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        Log::Line("prefs: could not save the values carried over to " + file_.string() + ": " +
                  sqlite3_errmsg(db_) + " (kept in memory)");
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    Log::Line("prefs: carried " + std::to_string(values.size()) + " value" +
              (values.size() == 1 ? "" : "s") + " over from the damaged " + file_.string());
}

SqlitePrefsStore::Status SqlitePrefsStore::PrepareStatements() {
    int rc = sqlite3_prepare_v3(db_,
                                "INSERT INTO prefs (key, value) VALUES (?1, ?2) "
                                "ON CONFLICT (key) DO UPDATE SET value = excluded.value",
                                -1, SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_prepare_v3(db_, "DELETE FROM prefs WHERE key = ?1", -1,
                                SQLITE_PREPARE_PERSISTENT, &erase_, nullptr);
    }
    return rc == SQLITE_OK ? Status::Ok : Fail(rc, "cannot prepare");
}

void SqlitePrefsStore::LoadReadOnly(bool immutable) {
    std::error_code ec;
    if (!fs::is_regular_file(file_, ec)) return;
    // immutable: no locks, no -wal or -shm, so this works where nothing may be written. Changes
    // still waiting in a -wal are missed, which is acceptable for a best-effort read.
    const std::string uri = "file:" + UriPath(file_) + (immutable ? "?immutable=1" : "?mode=ro");
    const bool opened =
        sqlite3_open_v2(uri.c_str(), &db_,
                        SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOFOLLOW,
                        nullptr) == SQLITE_OK;
    if (opened) sqlite3_busy_timeout(db_, 2000);  // a live writer's commit in progress
    Status status = opened ? QuickCheck() : Status::Unavailable;
    if (status == Status::Ok) status = LoadValues();
    // A damaged file stays as it is, but what can be read from it is shown.
    const Salvaged salvaged = status == Status::Corrupt ? Salvage() : Salvaged{};
    CloseDatabase();
    if (status != Status::Ok) {
        cache_.Clear();
        for (const auto& [key, value] : salvaged) {
            if (const int* number = std::get_if<int>(&value)) {
                cache_.SetInt(key, *number);
            } else {
                cache_.SetString(key, std::get<std::string>(value));
            }
        }
        if (salvaged.empty()) return;
    }
    Log::Line("prefs: read the saved values from " + file_.string() +
              "; changes will not be saved");
}

void SqlitePrefsStore::CloseDatabase() {
    sqlite3_finalize(upsert_);
    sqlite3_finalize(erase_);
    sqlite3_close_v2(db_);
    upsert_ = nullptr;
    erase_ = nullptr;
    db_ = nullptr;
}

SqlitePrefsStore::Status SqlitePrefsStore::Fail(int code, std::string_view what) {
    const char* reason = db_ != nullptr ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
    Log::Line("prefs: " + std::string(what) + " " + file_.string() + ": " + reason);
    return IsDamage(code) ? Status::Corrupt : Status::Unavailable;
}

int SqlitePrefsStore::GetInt(std::string_view key, int defaultValue) {
    return cache_.GetInt(key, defaultValue);
}

void SqlitePrefsStore::SetInt(std::string_view key, int value) {
    cache_.SetInt(key, value);
    WriteInt(key, value);
}

std::string SqlitePrefsStore::GetString(std::string_view key, std::string_view defaultValue) {
    return cache_.GetString(key, defaultValue);
}

void SqlitePrefsStore::SetString(std::string_view key, std::string_view value) {
    cache_.SetString(key, value);
    WriteString(key, value);
}

bool SqlitePrefsStore::HasKey(std::string_view key) {
    return cache_.HasKey(key);
}

void SqlitePrefsStore::DeleteKey(std::string_view key) {
    cache_.DeleteKey(key);
    Erase(key);
}

void SqlitePrefsStore::WriteInt(std::string_view key, int value) {
    if (db_ == nullptr) return ReportWriteFailure(kMemoryOnly, key, "no database");
    int rc = BindText(upsert_, 1, key);
    if (rc == SQLITE_OK) rc = sqlite3_bind_int(upsert_, 2, value);
    Run(upsert_, rc, key);
}

void SqlitePrefsStore::WriteString(std::string_view key, std::string_view value) {
    if (db_ == nullptr) return ReportWriteFailure(kMemoryOnly, key, "no database");
    int rc = BindText(upsert_, 1, key);
    if (rc == SQLITE_OK) rc = BindText(upsert_, 2, value);
    Run(upsert_, rc, key);
}

void SqlitePrefsStore::Erase(std::string_view key) {
    if (db_ == nullptr) return ReportWriteFailure(kMemoryOnly, key, "no database");
    Run(erase_, BindText(erase_, 1, key), key);
}

bool SqlitePrefsStore::Run(sqlite3_stmt* statement, int bindResult, std::string_view key) {
    const int rc = bindResult == SQLITE_OK ? sqlite3_step(statement) : bindResult;
    std::string reason;
    if (rc != SQLITE_DONE)
        reason = bindResult != SQLITE_OK ? sqlite3_errstr(rc) : sqlite3_errmsg(db_);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    if (rc == SQLITE_DONE) return true;
    ReportWriteFailure(rc & 0xff, key, reason);
    return false;
}

void SqlitePrefsStore::ReportWriteFailure(int kind, std::string_view key, std::string_view reason) {
    // One line per kind of failure: a broken disk must not flood the log on every score update.
    if (!reportedFailures_.insert(kind).second) return;
    Log::Line("prefs: could not save '" + std::string(key) + "' to " + file_.string() + ": " +
              std::string(reason) + " (kept in memory; further failures like this are not logged)");
}

}  // namespace engine
