#include "engine/prefs/sqlite_preference_store.h"

#include <pwd.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <system_error>
#include <vector>

#include "engine/core/log.h"

namespace engine {

namespace {

constexpr int KIND_INT = 0;
constexpr int KIND_STRING = 1;

const char* const SCHEMA =
    "CREATE TABLE IF NOT EXISTS prefs ("
    "key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, int_value INTEGER, text_value TEXT)";

// An empty view may carry a null pointer, which SQLite would bind as NULL instead of "".
void BindText(sqlite3_stmt* stmt, int index, std::string_view text) {
    static const char EMPTY[] = "";
    const char* data = text.empty() ? EMPTY : text.data();
    sqlite3_bind_text64(stmt, index, data, static_cast<sqlite3_uint64>(text.size()), SQLITE_STATIC,
                        SQLITE_UTF8);
}

// Leaves a statement ready for its next use whatever way the call ends.
struct StatementReset {
    sqlite3_stmt* stmt;
    ~StatementReset() {
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
    }
};

// The file or its folder takes no write: a read-only file, no room for a journal.
bool IsNotWritable(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_READONLY || primary == SQLITE_CANTOPEN || primary == SQLITE_PERM ||
           primary == SQLITE_AUTH;
}

bool IsDamage(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_ERROR;
}

// quick_check reports one problem per line; the first few are enough for the log.
std::string OneLine(std::string text) {
    for (char& c : text) {
        if (c == '\n' || c == '\r') c = ' ';
    }
    if (text.size() > 160) text = text.substr(0, 160) + "...";
    return text;
}

// SQLite would open any file and only complain later, after touching its journal. A non-empty file
// without the database header is known to be foreign before that.
bool LooksLikeDatabase(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return true;
    auto size = std::filesystem::file_size(file, ec);
    if (ec || size == 0) return true;
    static const char HEADER[16] = {'S', 'Q', 'L', 'i', 't', 'e', ' ', 'f',
                                    'o', 'r', 'm', 'a', 't', ' ', '3', '\0'};
    char head[16] = {};
    std::ifstream in(file, std::ios::binary);
    in.read(head, sizeof head);
    return in.gcount() == sizeof head && std::memcmp(head, HEADER, sizeof head) == 0;
}

// "file:" + the path with the characters a URI gives a meaning to escaped, "?immutable=1".
std::string UnchangingUri(const std::string& file) {
    std::string uri = "file:";
    for (char c : file) {
        if (c == '%' || c == '?' || c == '#') {
            static const char HEX[] = "0123456789abcdef";
            uri += '%';
            uri += HEX[(static_cast<unsigned char>(c) >> 4) & 0xf];
            uri += HEX[static_cast<unsigned char>(c) & 0xf];
        } else {
            uri += c;
        }
    }
    uri += "?immutable=1";
    return uri;
}

std::string Timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

}  // namespace

struct SqlitePreferenceStore::Row {
    int kind = -1;
    int valueType = SQLITE_NULL;
    int64_t intValue = 0;
    std::string textValue;
};

SqlitePreferenceStore::SqlitePreferenceStore(std::filesystem::path path) : _path(std::move(path)) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // A device, a folder or a pipe is no profile: SQLite would open it and leave its journal beside
    // it (a /dev/null-journal). A missing file is made, in a folder made for it if need be.
    const fs::file_status status = fs::status(_path, ec);
    if (fs::exists(status) && !fs::is_regular_file(status)) {
        OpenInMemory("Preferences: " + _path.string() +
                     " is not a regular file; settings last only for this run");
        return;
    }
    if (_path.has_parent_path()) fs::create_directories(_path.parent_path(), ec);

    std::string reason = "not a database file";
    OpenResult result = LooksLikeDatabase(_path) ? TryOpen(_path.string(), reason) : OpenResult::Damaged;
    if (result == OpenResult::Damaged) {
        std::string damage = reason;
        if (SetAside(reason)) {
            Log::Error("Preferences: " + _path.string() + " is damaged (" + damage + "); kept it as " +
                       _setAsidePath.string() + " and started from defaults");
            result = TryOpen(_path.string(), reason);
        } else {
            result = OpenResult::Unavailable;
        }
    }
    switch (result) {
        case OpenResult::Ok:
            _persistent = true;
            return;
        case OpenResult::ReadOnly:
            Log::Error("Preferences: " + _path.string() + " is read-only; changes will not be saved");
            return;
        case OpenResult::Foreign:
            OpenInMemory("Preferences: " + _path.string() + " is not a profile (" + reason +
                         "); it is left as it is and settings last only for this run");
            return;
        case OpenResult::Damaged:
        case OpenResult::Unavailable:
            break;
    }
    OpenInMemory("Preferences: cannot use " + _path.string() + " (" + reason +
                 "); settings last only for this run");
}

void SqlitePreferenceStore::OpenInMemory(const std::string& line) {
    Log::Error(line);
    std::string memoryReason;
    if (TryOpen(":memory:", memoryReason) != OpenResult::Ok) {
        Log::Error("Preferences: in-memory store failed too (" + memoryReason + "); nothing is kept");
    }
}

SqlitePreferenceStore::~SqlitePreferenceStore() {
    Close();
}

SqlitePreferenceStore::OpenResult SqlitePreferenceStore::TryOpen(const std::string& file, std::string& reason,
                                                                 bool asUnchanging) {
    Close();
    // Unchanging: read as a file nobody writes, without the lock and journal files SQLite would
    // otherwise make beside it (a read-only folder takes none, and a read-only file keeps its folder
    // as it was).
    int rc = asUnchanging
                 ? sqlite3_open_v2(UnchangingUri(file).c_str(), &_db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI,
                                   nullptr)
                 : sqlite3_open_v2(file.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        reason = _db ? sqlite3_errmsg(_db) : sqlite3_errstr(rc);
        Close();
        return OpenResult::Unavailable;
    }
    sqlite3_extended_result_codes(_db, 1);
    sqlite3_busy_timeout(_db, 2000);
    // A file opened read-only is read again unchanging, before any read makes files beside it; a
    // journal still holding changes is read as SQLite reads it, which needs those files.
    const bool journalHoldsChanges = [&] {
        std::error_code ec;
        const auto size = std::filesystem::file_size(file + "-wal", ec);
        return !ec && size > 0;
    }();
    if (!asUnchanging && file != ":memory:" && sqlite3_db_readonly(_db, "main") == 1 && !journalHoldsChanges)
        return TryOpen(file, reason, true);

    auto fail = [&](int code) {
        reason = sqlite3_errmsg(_db);
        Close();
        return IsDamage(code) ? OpenResult::Damaged : OpenResult::Unavailable;
    };

    // Checked before anything is written, so a damaged file is kept aside as it was found.
    sqlite3_stmt* stmt = nullptr;
    // A journaled file in a folder that takes no lock file cannot be read as it stands.
    const bool mayReadUnchanging = !asUnchanging && file != ":memory:";
    rc = sqlite3_prepare_v2(_db, "PRAGMA quick_check", -1, &stmt, nullptr);
    if (rc != SQLITE_OK && IsNotWritable(rc) && mayReadUnchanging) return TryOpen(file, reason, true);
    if (rc != SQLITE_OK) return fail(rc);
    rc = sqlite3_step(stmt);
    std::string verdict =
        rc == SQLITE_ROW ? reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)) : std::string();
    sqlite3_finalize(stmt);
    if (rc != SQLITE_ROW && IsNotWritable(rc) && mayReadUnchanging) return TryOpen(file, reason, true);
    if (rc != SQLITE_ROW) return fail(rc);
    if (verdict != "ok") {
        reason = "quick_check: " + OneLine(verdict);
        Close();
        return OpenResult::Damaged;
    }
    // Another program's database is never touched: no table added, no journal switched.
    if (!IsOurs(reason)) {
        Close();
        return OpenResult::Foreign;
    }

    // A file the player may read but not write (or in a folder that takes no journal): the run
    // plays on a copy in memory, so the level, skins and settings are all there.
    bool readOnly = asUnchanging || sqlite3_db_readonly(_db, "main") == 1;
    if (!readOnly) {
        rc = sqlite3_exec(_db, SCHEMA, nullptr, nullptr, nullptr);
        readOnly = IsNotWritable(rc);
        if (rc != SQLITE_OK && !readOnly) return fail(rc);
    }
    if (!readOnly && file != ":memory:") {
        rc = sqlite3_prepare_v2(_db, "PRAGMA journal_mode=WAL", -1, &stmt, nullptr);
        if (rc != SQLITE_OK) return fail(rc);
        rc = sqlite3_step(stmt);
        std::string mode =
            rc == SQLITE_ROW ? reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)) : "";
        sqlite3_finalize(stmt);
        readOnly = IsNotWritable(rc);
        if (rc != SQLITE_ROW && !readOnly) return fail(rc);
        if (!readOnly && mode != "wal")
            Log::Warning("Preferences: journal mode is " + mode + " instead of wal for " + file);
    }
    if (readOnly) {
        if (!CopyIntoMemory(reason)) {
            Close();
            return OpenResult::Unavailable;
        }
        rc = sqlite3_exec(_db, SCHEMA, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) return fail(rc);
    }

    // A table of the same name with other columns was turned away above; this is a last guard.
    struct Prepared {
        sqlite3_stmt** target;
        const char* sql;
    };
    const Prepared statements[] = {
        {&_select, "SELECT kind, int_value, text_value FROM prefs WHERE key = ?1"},
        {&_exists, "SELECT 1 FROM prefs WHERE key = ?1"},
        {&_setInt,
         "INSERT OR REPLACE INTO prefs (key, kind, int_value, text_value) VALUES (?1, 0, ?2, NULL)"},
        {&_setString,
         "INSERT OR REPLACE INTO prefs (key, kind, int_value, text_value) VALUES (?1, 1, NULL, ?2)"},
        {&_delete, "DELETE FROM prefs WHERE key = ?1"},
        {&_deleteAll, "DELETE FROM prefs"},
    };
    for (const Prepared& p : statements) {
        rc = sqlite3_prepare_v3(_db, p.sql, -1, SQLITE_PREPARE_PERSISTENT, p.target, nullptr);
        if (rc != SQLITE_OK) return fail(rc);
    }
    rc = sqlite3_exec(_db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
    return readOnly ? OpenResult::ReadOnly : OpenResult::Ok;
}

bool SqlitePreferenceStore::IsOurs(std::string& reason) const {
    // Our file holds nothing yet, or our one table with its columns (other tables beside it are
    // left alone).
    std::vector<std::string> tables;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(_db,
                           "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'",
                           -1, &stmt, nullptr) == SQLITE_OK) {
        while (sqlite3_step(stmt) == SQLITE_ROW)
            tables.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
    }
    sqlite3_finalize(stmt);
    if (tables.empty()) return true;
    if (std::find(tables.begin(), tables.end(), "prefs") == tables.end()) {
        reason = "it holds " + std::to_string(tables.size()) + (tables.size() == 1 ? " table" : " tables") +
                 " of its own and no prefs table";
        return false;
    }
    std::vector<std::string> columns;
    if (sqlite3_prepare_v2(_db, "SELECT name FROM pragma_table_info('prefs')", -1, &stmt, nullptr) ==
        SQLITE_OK) {
        while (sqlite3_step(stmt) == SQLITE_ROW)
            columns.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
    }
    sqlite3_finalize(stmt);
    for (const char* column : {"key", "kind", "int_value", "text_value"}) {
        if (std::find(columns.begin(), columns.end(), column) == columns.end()) {
            reason = "its prefs table has no " + std::string(column) + " column";
            return false;
        }
    }
    return true;
}

bool SqlitePreferenceStore::CopyIntoMemory(std::string& reason) {
    sqlite3* memory = nullptr;
    int rc = sqlite3_open_v2(":memory:", &memory, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_backup* copy = sqlite3_backup_init(memory, "main", _db, "main");
        rc = copy ? sqlite3_backup_step(copy, -1) : sqlite3_errcode(memory);
        sqlite3_backup_finish(copy);
    }
    if (rc != SQLITE_DONE) {
        reason = "could not read it: ";
        reason += sqlite3_errstr(rc);
        sqlite3_close_v2(memory);
        return false;
    }
    Close();
    _db = memory;
    sqlite3_extended_result_codes(_db, 1);
    return true;
}

void SqlitePreferenceStore::Close() {
    for (sqlite3_stmt** s : {&_select, &_exists, &_setInt, &_setString, &_delete, &_deleteAll}) {
        sqlite3_finalize(*s);
        *s = nullptr;
    }
    if (_db) sqlite3_close_v2(_db);
    _db = nullptr;
}

bool SqlitePreferenceStore::SetAside(std::string& reason) {
    namespace fs = std::filesystem;
    std::string base = _path.string() + ".corrupt-" + Timestamp();
    fs::path target = base;
    std::error_code ec;
    for (int n = 1; fs::exists(target, ec); ++n) target = base + "-" + std::to_string(n);

    fs::rename(_path, target, ec);
    if (ec) {
        reason = "could not move the damaged file aside: " + ec.message();
        return false;
    }
    _setAsidePath = target;
    // The journal belongs to the damaged file: replaying it onto a fresh one would mix the two.
    fs::path wal = _path.string() + "-wal";
    if (fs::exists(wal, ec)) fs::rename(wal, target.string() + "-wal", ec);
    fs::remove(_path.string() + "-shm", ec);
    return true;
}

void SqlitePreferenceStore::ReportError(const char* action, std::string_view key) const {
    if (_errorReported) return;
    _errorReported = true;
    std::string message = _db ? sqlite3_errmsg(_db) : "store is not open";
    Log::Error("Preferences: " + std::string(action) + " \"" + std::string(key) + "\" failed: " + message +
               " (further store errors are not logged)");
}

bool SqlitePreferenceStore::ReadRow(std::string_view key, Row& row) const {
    if (!_select) return false;
    StatementReset reset{_select};
    BindText(_select, 1, key);
    int rc = sqlite3_step(_select);
    if (rc == SQLITE_DONE) return false;
    if (rc != SQLITE_ROW) {
        ReportError("read of", key);
        return false;
    }
    row.kind = sqlite3_column_int(_select, 0);
    if (row.kind == KIND_INT) {
        row.valueType = sqlite3_column_type(_select, 1);
        row.intValue = sqlite3_column_int64(_select, 1);
    } else if (row.kind == KIND_STRING) {
        row.valueType = sqlite3_column_type(_select, 2);
        const unsigned char* text = sqlite3_column_text(_select, 2);
        int bytes = sqlite3_column_bytes(_select, 2);
        if (text) row.textValue.assign(reinterpret_cast<const char*>(text), static_cast<size_t>(bytes));
    }
    return true;
}

void SqlitePreferenceStore::RunWrite(sqlite3_stmt* stmt, const char* action, std::string_view key) const {
    int rc = sqlite3_step(stmt);
    if (rc != SQLITE_DONE) ReportError(action, key);
}

int32_t SqlitePreferenceStore::GetInt(std::string_view key, int32_t defaultValue) const {
    Row row;
    if (!ReadRow(key, row) || row.kind != KIND_INT) return defaultValue;
    if (row.valueType != SQLITE_INTEGER || row.intValue < INT32_MIN || row.intValue > INT32_MAX) {
        Log::Warning("Preferences: value of " + std::string(key) +
                     " is not a 32-bit integer; using the default");
        return defaultValue;
    }
    return static_cast<int32_t>(row.intValue);
}

void SqlitePreferenceStore::SetInt(std::string_view key, int32_t value) {
    if (!_setInt) return;
    StatementReset reset{_setInt};
    BindText(_setInt, 1, key);
    sqlite3_bind_int(_setInt, 2, value);
    RunWrite(_setInt, "write of", key);
}

std::string SqlitePreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
    Row row;
    if (!ReadRow(key, row) || row.kind != KIND_STRING) return std::string(defaultValue);
    if (row.valueType != SQLITE_TEXT) {
        Log::Warning("Preferences: value of " + std::string(key) + " is not text; using the default");
        return std::string(defaultValue);
    }
    return row.textValue;
}

void SqlitePreferenceStore::SetString(std::string_view key, std::string_view value) {
    if (!_setString) return;
    StatementReset reset{_setString};
    BindText(_setString, 1, key);
    BindText(_setString, 2, value);
    RunWrite(_setString, "write of", key);
}

bool SqlitePreferenceStore::HasKey(std::string_view key) const {
    if (!_exists) return false;
    StatementReset reset{_exists};
    BindText(_exists, 1, key);
    int rc = sqlite3_step(_exists);
    if (rc == SQLITE_ROW) return true;
    if (rc != SQLITE_DONE) ReportError("lookup of", key);
    return false;
}

void SqlitePreferenceStore::DeleteKey(std::string_view key) {
    if (!_delete) return;
    StatementReset reset{_delete};
    BindText(_delete, 1, key);
    RunWrite(_delete, "delete of", key);
}

void SqlitePreferenceStore::DeleteAll() {
    if (!_deleteAll) return;
    StatementReset reset{_deleteAll};
    RunWrite(_deleteAll, "delete of", "*");
}

std::filesystem::path DefaultProfilePath(std::string_view app) {
    namespace fs = std::filesystem;
    fs::path dataHome;
    // Relative values are not valid for XDG_DATA_HOME and are ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg && fs::path(xdg).is_absolute()) {
        dataHome = xdg;
    } else {
        const char* home = std::getenv("HOME");
        if (!home || !*home) {
            if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) home = pw->pw_dir;
        }
        if (home && *home) {
            dataHome = fs::path(home) / ".local" / "share";
        } else {
            Log::Warning("Preferences: no home folder found; keeping the profile in the working folder");
            dataHome = fs::current_path();
        }
    }
    fs::path folder = dataHome / std::string(app);
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) Log::Error("Preferences: cannot create " + folder.string() + ": " + ec.message());
    return folder / "profile.db";
}

}  // namespace engine
