/*
 * Checks that a key-value settings store keeps its values, in memory and on disk, through
 * overwrites, reopening, a killed process, damage and refused writes. One group of tests runs
 * against both store kinds through a shared fixture; the others mostly drive the SQLite store on a
 * file in a temporary folder. The usual course is to prepare a file with the store, raw bytes or
 * SQLite itself, open a store on it while a log capture is alive, then compare values, folder
 * contents and logged lines. Stores often sit in inner scopes, so they are destroyed before the
 * file is looked at again.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sqlite3.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/prefs/memory_preference_store.h"
#include "engine/prefs/preference_store.h"
#include "engine/prefs/sqlite_preference_store.h"
#include "tests/support/TempFolder.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// A fresh folder per test, removed afterwards.
using test_support::TempFolder;

// Reads in binary mode so the bytes compare exactly. A file that cannot be opened gives an empty
// string rather than an error, so a comparison against it fails only if the other side has
// content.
std::string ReadBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Replaces whatever the file held. The stream is closed when the function returns, so a store
// opened right afterwards sees all the bytes.
void WriteBytes(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Matches the marker anywhere in the name, so a journal moved along with a damaged profile counts
// as a second entry.
std::vector<fs::path> SetAsideFiles(const fs::path& folder) {
    std::vector<fs::path> found;
    for (const auto& e : fs::directory_iterator(folder)) {
        if (e.path().filename().string().find(".corrupt-") != std::string::npos) found.push_back(e.path());
    }
    return found;
}

// Runs one statement on the file with SQLite directly, as another program would.
void RawExec(const fs::path& file, const std::string& sql) {
    // The ASSERT below leaves only this helper, not the calling test. Opening also creates a
    // missing file, which some tests rely on to make a database the store has not touched.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.string().c_str(), &db), SQLITE_OK);
    char* err = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "");
    sqlite3_free(err);
    sqlite3_close(db);
}

// Reads the keys past the store, so a test sees what is really in the table. The list is empty
// when the file cannot be opened or has no prefs table. The order is by bytes, SQLite's default
// for text.
std::vector<std::string> RawKeys(const fs::path& file) {
    std::vector<std::string> keys;
    sqlite3* db = nullptr;
    if (sqlite3_open(file.string().c_str(), &db) != SQLITE_OK) return keys;
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, "SELECT key FROM prefs ORDER BY key", -1, &stmt, nullptr);
    // A failed prepare leaves the statement null; the check then skips the loop, and finalizing
    // null does nothing.
    while (stmt && sqlite3_step(stmt) == SQLITE_ROW) {
        // The length comes from SQLite instead of a terminating zero, so a key with a zero byte
        // inside would not be cut short.
        keys.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)),
                          static_cast<size_t>(sqlite3_column_bytes(stmt, 0)));
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return keys;
}

// ---- behaviour every store shares ----

struct StoreKind {
    // Also becomes the suffix of the generated test name, so it must be unique among the kinds and
    // hold only characters GoogleTest accepts there, with no spaces or dashes.
    const char* name;
    std::function<std::unique_ptr<PreferenceStore>(const fs::path& folder)> make;
};

// GoogleTest finds this overload through the type's namespace and uses it in failure messages;
// without it the parameter would be printed as raw bytes.
void PrintTo(const StoreKind& kind, std::ostream* os) {
    *os << kind.name;
}

// Each test written on this fixture runs once per StoreKind, with a new folder and a new store. A
// rule belongs here only if both stores keep it; what concerns the file goes into the SQLite
// fixtures.
class PreferenceStoreContract : public ::testing::TestWithParam<StoreKind> {
protected:
    void SetUp() override { store = GetParam().make(folder.Path()); }
    // Declared before the store so that it is destroyed after it: the store is gone before its
    // folder is removed.
    TempFolder folder;
    std::unique_ptr<PreferenceStore> store;
};

TEST_P(PreferenceStoreContract, NeverWrittenKeyReadsTheCallersDefault) {
    EXPECT_EQ(store->GetInt("UserLevel", 0), 0);
    EXPECT_EQ(store->GetInt("IsEnableSound", 1), 1);
    EXPECT_EQ(store->GetInt("Missing", -7), -7);
    EXPECT_EQ(store->GetString("UserName", "Player"), "Player");
    EXPECT_EQ(store->GetString("AdsSpinTime", ""), "");
    // Reading with a default must not write that default: the key asked for in the first line is
    // still absent.
    EXPECT_FALSE(store->HasKey("UserLevel"));
}

TEST_P(PreferenceStoreContract, KeepsIntsAndStringsIncludingExtremes) {
    const std::vector<int32_t> ints = {0, 1, -1, 37, INT32_MAX, INT32_MIN};
    // One key is written again and again, so overwriting is covered too. The default 12345 is not
    // in the list, so a lost write cannot pass for a stored value.
    for (int32_t v : ints) {
        store->SetInt("n", v);
        EXPECT_EQ(store->GetInt("n", 12345), v);
    }
    // The text with a zero byte needs its explicit length of 3; built from the literal alone it
    // would end after the first letter and test nothing special.
    const std::vector<std::string> texts = {"",
                                            "Player",
                                            "10000000000000000000",
                                            std::string("a\0b", 3),
                                            "07/03/2024 18:05:09",
                                            std::string(10000, 'x')};
    for (const std::string& t : texts) {
        store->SetString("s", t);
        EXPECT_EQ(store->GetString("s", "default"), t);
    }
    EXPECT_TRUE(store->HasKey("n"));
    EXPECT_TRUE(store->HasKey("s"));
}

// A key has one value of one kind, and setting the other kind replaces it. The text "5" is not
// converted to the number 5, and after the last SetInt the old text is gone instead of hiding
// beside the number.
TEST_P(PreferenceStoreContract, KeyHoldsOneKindAndTheOtherKindReadsDefault) {
    store->SetInt("k", 5);
    EXPECT_EQ(store->GetString("k", "dflt"), "dflt");
    store->SetString("k", "5");
    EXPECT_EQ(store->GetInt("k", -1), -1);
    EXPECT_EQ(store->GetString("k", "dflt"), "5");
    store->SetInt("k", 9);
    EXPECT_EQ(store->GetInt("k", -1), 9);
    EXPECT_EQ(store->GetString("k", "dflt"), "dflt");
}

TEST_P(PreferenceStoreContract, OddKeysAreKeptVerbatimAndApart) {
    const std::vector<std::string> keys = {
        "",
        "'",
        "\"quoted\"",
        "a'; DROP TABLE prefs; --",
        "semi;colon",
        "Sprites/Flags/DEF",
        "percent%_wild*",
        "\xC3\xA9t\xC3\xA9 \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x90\x9F",
        "ChallengeData0",
        "challengedata0",
        std::string("nul\0inside", 10),
    };
    // Each key gets its own number, 100 to 110, and all are written before any is read. If the two
    // spellings at positions 8 and 9 were taken as one key, position 8 would read 109 instead of
    // 108.
    for (size_t i = 0; i < keys.size(); ++i) store->SetInt(keys[i], static_cast<int32_t>(i) + 100);
    for (size_t i = 0; i < keys.size(); ++i) {
        EXPECT_TRUE(store->HasKey(keys[i])) << i;
        EXPECT_EQ(store->GetInt(keys[i], -1), static_cast<int32_t>(i) + 100) << i;
    }
    // This is what the last key would shrink to if it were cut at its zero byte.
    EXPECT_FALSE(store->HasKey("nul"));
    store->SetString(keys[3], keys[3]);
    EXPECT_EQ(store->GetString(keys[3], ""), keys[3]);
}

// Deleting a key that is not there is allowed and leaves the others alone, and a store emptied by
// DeleteAll still takes new values.
TEST_P(PreferenceStoreContract, DeleteKeyAndDeleteAll) {
    store->SetInt("a", 1);
    store->SetString("b", "two");
    store->DeleteKey("a");
    store->DeleteKey("never-there");
    EXPECT_FALSE(store->HasKey("a"));
    EXPECT_EQ(store->GetInt("a", 42), 42);
    EXPECT_EQ(store->GetString("b", ""), "two");
    store->DeleteAll();
    EXPECT_FALSE(store->HasKey("b"));
    store->SetInt("a", 3);
    EXPECT_EQ(store->GetInt("a", 0), 3);
}

INSTANTIATE_TEST_SUITE_P(
    PreferenceStore, PreferenceStoreContract,
    ::testing::Values(StoreKind{"Memory",
                                [](const fs::path&) { return std::make_unique<MemoryPreferenceStore>(); }},
                      StoreKind{"Sqlite",
                                [](const fs::path& folder) {
                                    return std::make_unique<SqlitePreferenceStore>(folder / "profile.db");
                                }}),
    [](const ::testing::TestParamInfo<StoreKind>& info) { return std::string(info.param.name); });

// ---- the SQLite file ----

class PreferenceStoreSqlite : public ::testing::Test {
protected:
    // Gives the path only; nothing is created, so a test decides what stands there before a store
    // opens it.
    fs::path File() const { return folder.Path() / "profile.db"; }
    TempFolder folder;
};

TEST_F(PreferenceStoreSqlite, ValuesSurviveAProcessThatNeverClosesTheStore) {
    // The child dies without running any destructor: only what was committed on each set remains.
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        Log::SetQuiet(true);
        // Left undeleted on purpose: a destructor could write something late and hide a value that
        // had not been committed when it was set.
        auto* store = new SqlitePreferenceStore(File());
        store->SetInt("UserLevel", 12);
        store->SetString("UserName", "Nemo");
        store->SetString("FishUnlock", "11000000000000000000");
        store->SetInt("UserLevel", 13);
        // _exit skips destructors and exit handlers, including those of the test framework copied
        // by the fork. Code 3 tells the parent that the store was not on disk, so the reads below
        // would prove nothing.
        _exit(store->IsPersistent() ? 0 : 3);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    // False if a signal ended the child, in which case the exit code below would have no meaning.
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);

    SqlitePreferenceStore reopened(File());
    EXPECT_TRUE(reopened.IsPersistent());
    EXPECT_EQ(reopened.GetInt("UserLevel", 0), 13);
    EXPECT_EQ(reopened.GetString("UserName", "Player"), "Nemo");
    EXPECT_EQ(reopened.GetString("FishUnlock", ""), "11000000000000000000");
    EXPECT_EQ(reopened.GetInt("MapUnlocked", 0), 0);
}

// Covers what a reopened file could get wrong: a lost value, a deleted key coming back and a text
// read as a number. The empty set-aside path shows that a sound file is not mistaken for a damaged
// one.
TEST_F(PreferenceStoreSqlite, ReopenKeepsValuesDeletionsAndKinds) {
    {
        SqlitePreferenceStore store(File());
        store.SetInt("a", 1);
        store.SetInt("gone", 2);
        store.SetString("k", "text");
        store.DeleteKey("gone");
    }
    SqlitePreferenceStore store(File());
    EXPECT_EQ(store.GetInt("a", 0), 1);
    EXPECT_FALSE(store.HasKey("gone"));
    EXPECT_EQ(store.GetInt("k", -1), -1);
    EXPECT_EQ(store.GetString("k", ""), "text");
    EXPECT_TRUE(store.SetAsidePath().empty());
}

TEST_F(PreferenceStoreSqlite, KeysReachTheTableAsGiven) {
    const std::string nasty = "x'); DELETE FROM prefs; --";
    {
        SqlitePreferenceStore store(File());
        store.SetInt("plain", 1);
        store.SetString(nasty, "v");
    }
    std::vector<std::string> keys = RawKeys(File());
    // "plain" comes first because p sorts before x. That both keys are listed also shows that the
    // DELETE inside the second one was stored as text and not run.
    EXPECT_EQ(keys, (std::vector<std::string>{"plain", nasty}));
}

TEST_F(PreferenceStoreSqlite, CreatesMissingFolders) {
    fs::path nested = folder.Path() / "a" / "b" / "profile.db";
    {
        SqlitePreferenceStore store(nested);
        EXPECT_TRUE(store.IsPersistent());
        store.SetInt("x", 4);
    }
    SqlitePreferenceStore store(nested);
    EXPECT_EQ(store.GetInt("x", 0), 4);
}

// Writes a real profile with enough rows to span many pages, then damages it.
void MakeProfile(const fs::path& file) {
    SqlitePreferenceStore store(file);
    // The texts alone come to 400 times 300, or 120,000 bytes, so cutting or overwriting the
    // middle of the file is sure to hit stored rows. The store is local and is destroyed before
    // the caller does its damage.
    for (int i = 0; i < 400; ++i) store.SetString("key" + std::to_string(i), std::string(300, 'a' + i % 26));
    store.SetInt("UserLevel", 20);
}

struct Damage {
    const char* name;
    // Leaves an unusable file at the given path. The path starts out empty, so the function makes
    // the file itself.
    std::function<void(const fs::path&)> apply;
};

void PrintTo(const Damage& damage, std::ostream* os) {
    *os << damage.name;
}

class PreferenceStoreDamagedFile : public ::testing::TestWithParam<Damage> {
protected:
    fs::path File() const { return folder.Path() / "profile.db"; }
    TempFolder folder;
};

// Takes one kind of damage through the whole course: the store opens, moves the bad file away
// unchanged, starts empty in a new file at the old path, and finds that new file sound on the next
// open.
TEST_P(PreferenceStoreDamagedFile, IsKeptAsideAndTheStoreStartsFromDefaults) {
    GetParam().apply(File());
    // Taken before the store opens, because afterwards the path holds the replacement.
    const std::string damagedBytes = ReadBytes(File());

    LogCapture log;
    {
        SqlitePreferenceStore store(File());
        EXPECT_TRUE(store.IsPersistent());
        // Two of the damages start from a profile with UserLevel 20, so 0 shows that nothing is
        // salvaged from the old file.
        EXPECT_EQ(store.GetInt("UserLevel", 0), 0);
        EXPECT_EQ(store.GetString("key1", "dflt"), "dflt");
        store.SetInt("UserLevel", 3);
        EXPECT_EQ(store.GetInt("UserLevel", 0), 3);

        ASSERT_FALSE(store.SetAsidePath().empty());
        // Compared inside EXPECT_TRUE so that a mismatch prints the short message and not two
        // whole files of bytes.
        EXPECT_TRUE(ReadBytes(store.SetAsidePath()) == damagedBytes) << "set-aside file was changed";
        EXPECT_NE(store.SetAsidePath().filename().string().find("profile.db.corrupt-"), std::string::npos);
    }
    // One entry means the profile alone was moved, with no journal beside it and no second
    // attempt.
    EXPECT_EQ(SetAsideFiles(folder.Path()).size(), 1u);
    size_t errors = 0;
    for (const LogLine& l : log.Lines()) {
        if (l.level == LogLevel::Error && l.text.find("damaged") != std::string::npos) ++errors;
    }
    EXPECT_EQ(errors, 1u);

    // The replacement is a sound profile from now on.
    LogCapture second;
    // Reads 3, which was written to the replacement, so the new start was itself saved to disk.
    SqlitePreferenceStore reopened(File());
    EXPECT_EQ(reopened.GetInt("UserLevel", 0), 3);
    EXPECT_TRUE(reopened.SetAsidePath().empty());
    EXPECT_FALSE(second.Contains("damaged"));
}

INSTANTIATE_TEST_SUITE_P(
    PreferenceStore, PreferenceStoreDamagedFile,
    ::testing::Values(Damage{"NotADatabase",
                             [](const fs::path& f) {
                                 WriteBytes(f, "UserLevel=12\nUserName=Nemo\n this is no database");
                             }},
                      Damage{"RandomBytes",
                             [](const fs::path& f) {
                                 std::string bytes(8192, '\0');
                                 // A fixed formula keeps the bytes the same on each run: the first
                                 // is 13, the second (7919 + 13) % 251 = 151, and all lie between
                                 // 0 and 250.
                                 for (size_t i = 0; i < bytes.size(); ++i)
                                     bytes[i] = static_cast<char>((i * 7919 + 13) % 251);
                                 WriteBytes(f, bytes);
                             }},
                      Damage{"Truncated",
                             [](const fs::path& f) {
                                 MakeProfile(f);
                                 // The start of the file stays intact, so it still looks like a
                                 // database, but its header counts more pages than are left.
                                 fs::resize_file(f, fs::file_size(f) / 2);
                             }},
                      Damage{"PagesOverwritten",
                             [](const fs::path& f) {
                                 MakeProfile(f);
                                 // The loop spares the first and the last 4096 bytes. The
                                 // subtraction is unsigned and would wrap on a shorter file; the
                                 // profile made here is far longer than that.
                                 std::string bytes = ReadBytes(f);
                                 // Keep the 100-byte header so the file still looks like a database.
                                 for (size_t i = 4096; i < bytes.size() - 4096; ++i)
                                     bytes[i] = static_cast<char>(0xA5);
                                 WriteBytes(f, bytes);
                             }}),
    [](const ::testing::TestParamInfo<Damage>& info) { return std::string(info.param.name); });

TEST_F(PreferenceStoreSqlite, JournalOfADamagedFileGoesAsideWithIt) {
    WriteBytes(File(), "garbage that is not a database at all, long enough to have a header");
    WriteBytes(folder.Path() / "profile.db-wal", "old journal");
    SqlitePreferenceStore store(File());
    ASSERT_FALSE(store.SetAsidePath().empty());
    // The journal takes the new name of its database plus "-wal", so the two still belong
    // together. Left under the old name it would lie beside the replacement, which it has nothing
    // to do with.
    EXPECT_EQ(ReadBytes(store.SetAsidePath().string() + "-wal"), "old journal");
    store.SetInt("a", 1);
    EXPECT_EQ(store.GetInt("a", 0), 1);
}

// A bad row costs only its own value. 9999999999 is beyond the int32 limit of 2147483647, 2.5 is
// no whole number, and kind 7 is neither 0 (number) nor 1 (text), so that row reads as default
// although both its value columns are filled. The file as a whole is sound, so it is not set
// aside.
TEST_F(PreferenceStoreSqlite, TamperedRowsReadAsDefault) {
    {
        SqlitePreferenceStore store(File());
        store.SetInt("big", 1);
        store.SetString("nulltext", "x");
        store.SetInt("realnum", 1);
    }
    RawExec(File(),
            "UPDATE prefs SET int_value = 9999999999 WHERE key = 'big';"
            "UPDATE prefs SET text_value = NULL WHERE key = 'nulltext';"
            "UPDATE prefs SET int_value = 2.5 WHERE key = 'realnum';"
            "INSERT INTO prefs VALUES ('oddkind', 7, 1, 'x');");
    LogCapture log;
    SqlitePreferenceStore store(File());
    EXPECT_EQ(store.GetInt("big", -1), -1);
    EXPECT_EQ(store.GetString("nulltext", "dflt"), "dflt");
    EXPECT_EQ(store.GetInt("realnum", -1), -1);
    EXPECT_EQ(store.GetInt("oddkind", -1), -1);
    EXPECT_EQ(store.GetString("oddkind", "dflt"), "dflt");
    EXPECT_TRUE(log.Contains("big"));
    EXPECT_TRUE(store.SetAsidePath().empty());
}

TEST_F(PreferenceStoreSqlite, UnusablePathFallsBackToThisRunOnly) {
    // A folder where the file should be: nothing to move aside, nothing to open.
    fs::create_directories(File());
    LogCapture log;
    SqlitePreferenceStore store(File());
    EXPECT_FALSE(store.IsPersistent());
    EXPECT_TRUE(store.SetAsidePath().empty());
    // The folder in the way must be left standing; the store works from memory instead.
    EXPECT_TRUE(fs::is_directory(File()));
    EXPECT_TRUE(log.Contains("settings last only for this run"));
    store.SetInt("a", 5);
    store.SetString("b", "c");
    EXPECT_EQ(store.GetInt("a", 0), 5);
    EXPECT_EQ(store.GetString("b", ""), "c");
}

// What sits in the folder besides the profile: a journal left behind would show here.
std::vector<std::string> FolderNames(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
    // The directory iterator promises no order, so the names are sorted to make two listings
    // comparable.
    std::sort(names.begin(), names.end());
    return names;
}

size_t ErrorLines(const LogCapture& log) {
    size_t n = 0;
    for (const LogLine& l : log.Lines()) n += l.level == LogLevel::Error;
    return n;
}

TEST_F(PreferenceStoreSqlite, AnotherProgramsDatabaseIsNeverChanged) {
    struct Foreign {
        const char* what;
        const char* sql;
        // The reason in brackets within the logged line; the rest of the line is the same for both
        // cases.
        const char* said;
    };
    const Foreign cases[] = {
        {"tables of its own",
         "CREATE TABLE notes (id INTEGER PRIMARY KEY, body TEXT); INSERT INTO notes VALUES (1, 'x');",
         "it holds 1 table of its own and no prefs table"},
        {"a table of our name with other columns", "CREATE TABLE prefs (id INTEGER, blob BLOB);",
         "its prefs table has no key column"},
    };
    for (const Foreign& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the file of the case before; on the first pass there is none, and removing
        // nothing is no error.
        fs::remove(File());
        RawExec(File(), c.sql);
        // Bytes and names are taken after SQLite has closed the file and before the store opens
        // it, so any difference later comes from the store.
        const std::string bytes = ReadBytes(File());
        const auto before = FolderNames(folder.Path());
        LogCapture log;
        {
            SqlitePreferenceStore store(File());
            EXPECT_FALSE(store.IsPersistent());
            EXPECT_TRUE(store.SetAsidePath().empty());
            store.SetInt("UserLevel", 4);
            EXPECT_EQ(store.GetInt("UserLevel", 0), 4) << "the run plays on in memory";
        }
        EXPECT_EQ(ReadBytes(File()), bytes) << "the file is as it was";
        EXPECT_EQ(FolderNames(folder.Path()), before) << "no journal, nothing set aside";
        EXPECT_EQ(ErrorLines(log), 1u);
        EXPECT_TRUE(log.Contains("is not a profile (" + std::string(c.said) +
                                 "); it is left as it is and settings last only for this run"));
    }
    // Our table with another beside it is ours.
    fs::remove(File());
    {
        SqlitePreferenceStore store(File());
        store.SetInt("UserLevel", 9);
    }
    // Together with the cases above this draws the line: tables beside a proper prefs table do not
    // matter, while a missing or differently built prefs table makes the file someone else's.
    RawExec(File(), "CREATE TABLE extra (x INTEGER)");
    SqlitePreferenceStore store(File());
    EXPECT_TRUE(store.IsPersistent());
    EXPECT_EQ(store.GetInt("UserLevel", 0), 9);
}

TEST_F(PreferenceStoreSqlite, APathThatIsNoRegularFileIsRefusedAndANewFileIsMade) {
    // A link to the null device stands for any device: SQLite would open it and leave a journal.
    const fs::path device = folder.Path() / "device";
    fs::create_symlink("/dev/null", device);
    {
        LogCapture log;
        SqlitePreferenceStore store(device);
        EXPECT_FALSE(store.IsPersistent());
        store.SetString("UserName", "Nemo");
        EXPECT_EQ(store.GetString("UserName", ""), "Nemo");
        EXPECT_EQ(ErrorLines(log), 1u);
        EXPECT_TRUE(
            log.Contains(device.string() + " is not a regular file; settings last only for this run"));
    }
    EXPECT_EQ(FolderNames(folder.Path()), std::vector<std::string>{"device"}) << "no device-journal";

    // Neither the folder nor the file exists yet. A missing file must not be taken for an
    // irregular one, so no error is logged here.
    const fs::path fresh = folder.Path() / "new" / "profile.db";
    LogCapture log;
    {
        SqlitePreferenceStore store(fresh);
        EXPECT_TRUE(store.IsPersistent());
        store.SetInt("UserLevel", 2);
    }
    // The temporary store lives only for this expression, which is enough to show that the value
    // reached the disk.
    EXPECT_EQ(SqlitePreferenceStore(fresh).GetInt("UserLevel", 0), 2);
    EXPECT_EQ(ErrorLines(log), 0u);
}

// Takes writing away from a file or a folder while it lives: its mode for a player, the immutable
// flag where the tests run as root (whom modes do not stop).
class WriteProtect {
public:
    // The order matters: the mode is saved before it is changed, and the immutable flag comes last
    // because it would block the change of mode as well.
    explicit WriteProtect(fs::path path) : _path(std::move(path)) {
        _mode = fs::status(_path).permissions();
        fs::permissions(_path, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                        fs::perm_options::remove);
        if (geteuid() == 0) _immutable = SetImmutable(true);
    }
    ~WriteProtect() {
        // The flag has to go first, since an immutable file refuses to have its mode restored.
        if (_immutable) SetImmutable(false);
        fs::permissions(_path, _mode);
    }
    WriteProtect(const WriteProtect&) = delete;
    WriteProtect& operator=(const WriteProtect&) = delete;

    // Whether writing is really refused here.
    bool Holds() const {
        const bool isFolder = fs::is_directory(_path);
        const fs::path probe = isFolder ? _path / "probe" : _path;
        const int fd = open(probe.c_str(), O_WRONLY | (isFolder ? O_CREAT : 0), 0644);
        if (fd < 0) return true;
        close(fd);
        if (isFolder) fs::remove(probe);
        return false;
    }

private:
    bool SetImmutable(bool on) const {
        const int fd = open(_path.c_str(), O_RDONLY | O_NONBLOCK);
        if (fd < 0) return false;
        int flags = 0;
        bool ok = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        // Changes one bit and hands the others back as they were read. If reading failed, the
        // write below is skipped, so made-up flags are never set.
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        ok = ok && ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        close(fd);
        return ok;
    }

    fs::path _path;
    fs::perms _mode;
    // True only if this object managed to set the flag, so the destructor does not touch it
    // otherwise.
    bool _immutable = false;
};

TEST_F(PreferenceStoreSqlite, AReadOnlyProfileKeepsItsValuesAndSaysChangesAreNotSaved) {
    struct Case {
        const char* what;
        bool walFile;       // written by the game (WAL) or by another tool (rollback journal)
        bool folderLocked;  // else the file itself is read-only
    };
    const Case cases[] = {
        {"rollback-journal file, read-only", false, false},
        {"rollback-journal file, read-only folder", false, true},
        {"game file, read-only", true, false},
        {"game file, read-only folder", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts each case from an empty folder. The names are a finished list, so removing
        // entries does not disturb the loop.
        for (const std::string& name : FolderNames(folder.Path())) fs::remove_all(folder.Path() / name);
        if (c.walFile) {
            SqlitePreferenceStore store(File());
            store.SetInt("UserLevel", 20);
            store.SetString("FishUnlock", "11100000000000000000");
        } else {
            RawExec(File(),
                    "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, int_value "
                    "INTEGER, text_value TEXT);"
                    "INSERT INTO prefs VALUES ('UserLevel', 0, 20, NULL), ('FishUnlock', 1, NULL, "
                    "'11100000000000000000');");
        }
        const std::string bytes = ReadBytes(File());
        const auto before = FolderNames(folder.Path());
        {
            // Declared before the store and so released after it: the store closes while writing
            // is still refused, and that too must leave no trace.
            WriteProtect guard(c.folderLocked ? folder.Path() : File());
            // Skips the whole test, not just this case. The guard is still destroyed on the way
            // out, so the folder can be removed.
            if (!guard.Holds()) GTEST_SKIP() << "writing cannot be taken away here";
            LogCapture log;
            SqlitePreferenceStore store(File());
            EXPECT_FALSE(store.IsPersistent());
            EXPECT_EQ(store.GetInt("UserLevel", 0), 20) << "the level is kept";
            EXPECT_EQ(store.GetString("FishUnlock", ""), "11100000000000000000") << "and the skins";
            store.SetInt("UserLevel", 21);
            EXPECT_EQ(store.GetInt("UserLevel", 0), 21) << "changes hold for the run";
            EXPECT_EQ(ErrorLines(log), 1u);
            EXPECT_TRUE(log.Contains(File().string() + " is read-only; changes will not be saved"));
            // The one error above is the whole log: the failed writes that follow must not each
            // add a line.
            EXPECT_EQ(log.Lines().size(), 1u) << "and nothing else";
        }
        EXPECT_EQ(ReadBytes(File()), bytes);
        EXPECT_EQ(FolderNames(folder.Path()), before);
    }
}

TEST_F(PreferenceStoreSqlite, UsesWalJournal) {
    {
        SqlitePreferenceStore store(File());
        store.SetInt("a", 1);
        // While open, writes go to the journal next to the file.
        EXPECT_TRUE(fs::exists(folder.Path() / "profile.db-wal"));
    }
    // The journal mode is recorded in the file, so a new connection that sets nothing reports what
    // the store chose.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(File().string().c_str(), &db), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &stmt, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)), "wal");
    sqlite3_finalize(stmt);
    sqlite3_close(db);
}

// ---- default file location ----

class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : _name(name) {
        // Copied into a string at once, because the pointer from getenv may no longer hold the old
        // value after setenv.
        if (const char* old = std::getenv(name)) _old = old;
        if (value) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnv() {
        if (_old) {
            setenv(_name, _old->c_str(), 1);
        } else {
            unsetenv(_name);
        }
    }

private:
    // Only the pointer is kept, so the name must outlive the object; the tests pass literals.
    const char* _name;
    // No value means the variable was not set, which is different from set but empty, and is
    // restored by unsetting it.
    std::optional<std::string> _old;
};

TEST(PreferenceStoreDefaultPath, FollowsXdgDataHomeOrFallsBackToHome) {
    TempFolder folder;
    const fs::path xdg = folder.Path() / "xdg";
    const fs::path home = folder.Path() / "home";
    fs::create_directories(home);
    // Points the home folder into the temporary one, so the folders created by the fallback do not
    // land in the real home.
    ScopedEnv homeEnv("HOME", home.c_str());
    {
        ScopedEnv env("XDG_DATA_HOME", xdg.c_str());
        EXPECT_EQ(DefaultProfilePath("bladefin"), xdg / "bladefin" / "profile.db");
        EXPECT_TRUE(fs::is_directory(xdg / "bladefin"));
    }
    const fs::path fallback = home / ".local" / "share" / "bladefin" / "profile.db";
    // Unset, empty and relative values all count as not given. The cast gives the null the same
    // type as the literals, which the list in the loop needs.
    for (const char* value : {static_cast<const char*>(nullptr), "", "relative/dir"}) {
        ScopedEnv env("XDG_DATA_HOME", value);
        EXPECT_EQ(DefaultProfilePath("bladefin"), fallback) << (value ? value : "(unset)");
    }
    EXPECT_TRUE(fs::is_directory(fallback.parent_path()));
}

// ---- the current store ----

TEST(PreferenceStoreCurrent, StartsInMemoryAndCanBeReplaced) {
    // Holds only if no earlier test in this process left another store installed; that is why this
    // test ends by going back to memory.
    EXPECT_NE(dynamic_cast<MemoryPreferenceStore*>(&Prefs::Current()), nullptr);

    TempFolder folder;
    Prefs::Install(std::make_unique<SqlitePreferenceStore>(folder.Path() / "profile.db"));
    Prefs::Current().SetInt("UserLevel", 8);
    EXPECT_NE(dynamic_cast<SqlitePreferenceStore*>(&Prefs::Current()), nullptr);
    EXPECT_EQ(Prefs::Current().GetInt("UserLevel", 0), 8);

    LogCapture log;
    // Null asks for a new memory store. It starts empty, so the level 8 set above is not carried
    // over.
    Prefs::Install(nullptr);
    EXPECT_TRUE(log.Contains("in-memory"));
    EXPECT_NE(dynamic_cast<MemoryPreferenceStore*>(&Prefs::Current()), nullptr);
    EXPECT_EQ(Prefs::Current().GetInt("UserLevel", 0), 0);
}

}  // namespace
