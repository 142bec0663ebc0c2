#pragma once
// The player's preferences in one SQLite file: one table, WAL journal, every set committed at once.
// A damaged file never stops the game: it is moved aside and the store starts from defaults. A
// read-only file is played on a copy in memory (its values kept, changes not saved); a device or
// another program's database is never touched: the run keeps its settings in memory.
#include <filesystem>

#include "engine/prefs/preference_store.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class SqlitePreferenceStore : public PreferenceStore {
public:
    explicit SqlitePreferenceStore(std::filesystem::path path);
    ~SqlitePreferenceStore() override;
    SqlitePreferenceStore(const SqlitePreferenceStore&) = delete;
    SqlitePreferenceStore& operator=(const SqlitePreferenceStore&) = delete;

    int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const override;
    void SetInt(std::string_view key, int32_t value) override;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const override;
    void SetString(std::string_view key, std::string_view value) override;
    bool HasKey(std::string_view key) const override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;

    const std::filesystem::path& Path() const { return _path; }
    // False when values only last for this run: the file could not be used, or is read-only.
    bool IsPersistent() const { return _persistent; }
    // Where a damaged file was moved to on open; empty when there was none.
    const std::filesystem::path& SetAsidePath() const { return _setAsidePath; }

private:
    struct Row;
    enum class OpenResult { Ok, ReadOnly, Foreign, Damaged, Unavailable };

    OpenResult TryOpen(const std::string& file, std::string& reason, bool asUnchanging = false);
    // Says why in `reason` when the open database is not a profile of ours.
    bool IsOurs(std::string& reason) const;
    // Replaces the open database by a copy of it in memory.
    bool CopyIntoMemory(std::string& reason);
    void OpenInMemory(const std::string& line);
    void Close();
    bool SetAside(std::string& reason);
    bool ReadRow(std::string_view key, Row& row) const;
    void RunWrite(sqlite3_stmt* stmt, const char* action, std::string_view key) const;
    void ReportError(const char* action, std::string_view key) const;

    std::filesystem::path _path;
    std::filesystem::path _setAsidePath;
    bool _persistent = false;
    sqlite3* _db = nullptr;
    sqlite3_stmt* _select = nullptr;
    sqlite3_stmt* _exists = nullptr;
    sqlite3_stmt* _setInt = nullptr;
    sqlite3_stmt* _setString = nullptr;
    sqlite3_stmt* _delete = nullptr;
    sqlite3_stmt* _deleteAll = nullptr;
    mutable bool _errorReported = false;
};

// $XDG_DATA_HOME/<app>/profile.db, or ~/.local/share/<app>/profile.db, for the app's own folder
// name; creates the folder.
std::filesystem::path DefaultProfilePath(std::string_view app);

}  // namespace engine
