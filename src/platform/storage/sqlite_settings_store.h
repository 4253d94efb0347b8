#pragma once

#include <filesystem>

#include "platform/storage/settings_store.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// The settings store on an SQLite file (WAL journal, synchronous=FULL so a finished Save
// survives a kill or a power cut). All keys are read at open. A file that cannot be opened
// or read is logged once, moved aside as "<file>.broken", and the store starts empty; the
// next Save writes a fresh file.
class SqliteSettingsStore final : public SettingsStore {
public:
    explicit SqliteSettingsStore(std::filesystem::path file);
    ~SqliteSettingsStore() override;

    const std::filesystem::path& File() const { return file_; }
    // False while the store runs in memory only, after a failed open.
    bool IsOpen() const { return db_ != nullptr; }

protected:
    bool Persist(const Changes& changes) override;

private:
    // Opens or creates the file and prepares the statements; empty on success, else the reason.
    std::string Open(bool loadValues);
    void Close();
    void MoveBrokenFileAside();
    // Empty on success, else the reason.
    std::string Write(const Changes& changes);

    std::filesystem::path file_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    sqlite3_stmt* deleteAll_ = nullptr;
    bool failureLogged_ = false;
};

}  // namespace engine
