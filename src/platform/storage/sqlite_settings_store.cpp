/*
 * Saves settings to an SQLite table and reads them back at construction. Open prepares the
 * statements that Write reuses for each save, and Close releases them with the connection. db_ is
 * null whenever the file is not in use; Persist then tries to open it again before writing. Errors
 * travel as strings, empty meaning success, up to the constructor or Persist, which log them.
 */
#include "platform/storage/sqlite_settings_store.h"

#include <sqlite3.h>

#include "platform/core/log.h"

namespace engine {

namespace {

// The value column has no declared type, so SQLite keeps each value's own type
// (INTEGER, REAL, TEXT) and that is the type the key is read back with.
constexpr const char* kSchema =
    "PRAGMA journal_mode=WAL;"
    "PRAGMA synchronous=FULL;"
    "CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;";

// Runs a statement that needs no result rows and readies it for its next use. Clearing the
// bindings also drops the pointers to the caller's strings that SQLITE_STATIC left in it.
bool Step(sqlite3_stmt* statement) {
    int rc = sqlite3_step(statement);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return rc == SQLITE_DONE || rc == SQLITE_ROW;
}

// Text is bound without a copy, so the value must stay alive until Step has run. A float is bound
// as a double and stored as REAL, so 3.0f comes back as a float and not as an int.
void BindValue(sqlite3_stmt* statement, int index, const SettingValue& value) {
    if (const int* i = std::get_if<int>(&value)) {
        sqlite3_bind_int(statement, index, *i);
    } else if (const float* f = std::get_if<float>(&value)) {
        sqlite3_bind_double(statement, index, *f);
    } else {
        const std::string& s = std::get<std::string>(value);
        sqlite3_bind_text(statement, index, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
    }
}

}  // namespace

SqliteSettingsStore::SqliteSettingsStore(std::filesystem::path file) : file_(std::move(file)) {
    std::string error = Open(true);
    if (error.empty()) return;
    MoveBrokenFileAside();
    std::error_code ec;
    bool moved = !std::filesystem::exists(file_, ec);
    LogError("Settings file " + file_.string() + " cannot be used (" + error + "); " +
             (moved ? "moved it to " + file_.string() + ".broken and starting with empty settings"
                    : "starting with empty settings kept in memory"));
}

SqliteSettingsStore::~SqliteSettingsStore() { Close(); }

// Persist passes loadValues as false when it reopens the file: by then the values in memory are
// the newer ones, and Load would overwrite them with those on disk.
std::string SqliteSettingsStore::Open(bool loadValues) {
    std::error_code ec;
    if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ec);

    auto fail = [this](const char* what) {
        // The message belongs to the connection, so it is copied before Close. SQLite usually
        // returns a handle even when opening fails, and that handle has to be closed as well; a
        // null one means it could not be allocated.
        std::string reason = db_ ? sqlite3_errmsg(db_) : "out of memory";
        Close();
        return std::string(what) + ": " + reason;
    };
    if (sqlite3_open_v2(file_.string().c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK)
        return fail("open");
    // Waits up to 2000 ms for another connection's lock instead of failing at once.
    sqlite3_busy_timeout(db_, 2000);
    if (sqlite3_exec(db_, kSchema, nullptr, nullptr, nullptr) != SQLITE_OK) return fail("set up");

    auto prepare = [this](const char* sql, sqlite3_stmt** statement) {
        return sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr) == SQLITE_OK;
    };
    if (!prepare("BEGIN IMMEDIATE", &begin_) || !prepare("COMMIT", &commit_) ||
        !prepare("ROLLBACK", &rollback_) ||
        !prepare("INSERT INTO settings(key, value) VALUES(?1, ?2) "
                 "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                 &upsert_) ||
        !prepare("DELETE FROM settings WHERE key = ?1", &delete_) ||
        !prepare("DELETE FROM settings", &deleteAll_))
        return fail("prepare");
    if (!loadValues) return {};

    sqlite3_stmt* select = nullptr;
    if (!prepare("SELECT key, value FROM settings", &select)) return fail("read");
    int rc;
    while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
        auto text = [select](int column) {
            return std::string(reinterpret_cast<const char*>(sqlite3_column_text(select, column)),
                               static_cast<std::size_t>(sqlite3_column_bytes(select, column)));
        };
        // The stored type picks the variant alternative, so a key returns with the type it was
        // saved with.
        switch (sqlite3_column_type(select, 1)) {
            case SQLITE_INTEGER: Load(text(0), sqlite3_column_int(select, 1)); break;
            case SQLITE_FLOAT: Load(text(0), static_cast<float>(sqlite3_column_double(select, 1))); break;
            case SQLITE_TEXT: Load(text(0), text(1)); break;
            default: break;  // never written by us
        }
    }
    // Finalized before the check below, because sqlite3_close refuses to close a connection that
    // still has a statement open.
    sqlite3_finalize(select);
    if (rc != SQLITE_DONE) return fail("read");
    return {};
}

// Works after an Open that stopped halfway and when called twice: SQLite ignores null statements
// and a null connection.
void SqliteSettingsStore::Close() {
    for (sqlite3_stmt** s : {&begin_, &commit_, &rollback_, &upsert_, &delete_, &deleteAll_}) {
        sqlite3_finalize(*s);
        *s = nullptr;
    }
    sqlite3_close(db_);
    db_ = nullptr;
}

// Only a regular file is moved; a directory at that path stays. An earlier ".broken" file is
// replaced by the rename.
void SqliteSettingsStore::MoveBrokenFileAside() {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::is_regular_file(file_, ec)) return;
    std::string base = file_.string();
    fs::rename(file_, base + ".broken", ec);
    // A journal left from the broken file would otherwise be replayed into the new one.
    if (fs::exists(base + "-wal", ec)) fs::rename(base + "-wal", base + ".broken-wal", ec);
    // The -shm file is only an index of the journal, which SQLite rebuilds when needed.
    fs::remove(base + "-shm", ec);
}

// A failed save returns false, so the base class keeps its changes and the next Save tries them
// again. Success resets failureLogged_, so a later run of failures is logged once more.
bool SqliteSettingsStore::Persist(const Changes& changes) {
    std::string error;
    if (!db_) error = Open(false);
    if (error.empty()) error = Write(changes);
    if (error.empty()) {
        failureLogged_ = false;
        return true;
    }
    // A failing disk would otherwise log on every save.
    if (!failureLogged_) LogError("Settings could not be saved to " + file_.string() + ": " + error);
    failureLogged_ = true;
    return false;
}

// Puts the whole batch into one transaction. BEGIN IMMEDIATE takes the write lock up front, so a
// busy database shows before anything is changed.
std::string SqliteSettingsStore::Write(const Changes& changes) {
    if (!Step(begin_)) return sqlite3_errmsg(db_);
    // Clearing comes before the keys: after DeleteAll and then a set of "a", the table holds just
    // "a". The other order would delete the new value.
    bool ok = !changes.clearedFirst || Step(deleteAll_);
    for (auto it = changes.keys.begin(); ok && it != changes.keys.end(); ++it) {
        const auto& [key, value] = *it;
        // A key without a value was deleted, and the delete statement has only parameter 1.
        sqlite3_stmt* statement = value ? upsert_ : delete_;
        sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (value) BindValue(statement, 2, *value);
        ok = Step(statement);
    }
    if (ok && Step(commit_)) return {};
    std::string error = sqlite3_errmsg(db_);  // before ROLLBACK replaces it
    // Some errors, such as a full disk, can make SQLite roll back by itself. Autocommit is then on
    // again and a second ROLLBACK would fail.
    if (!sqlite3_get_autocommit(db_)) Step(rollback_);
    return error;
}

}  // namespace engine
