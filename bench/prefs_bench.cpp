// Cost of one profile write on the SQLite store: every set is its own committed transaction.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/prefs/sqlite_preference_store.h"

namespace {

namespace fs = std::filesystem;

// Owns a temporary folder and the store inside it, both made fresh for each benchmark run and
// removed afterwards.
class ScratchProfile {
public:
    ScratchProfile() {
        std::string pattern = (fs::temp_directory_path() / "bladefin-bench-XXXXXX").string();
        // mkdtemp overwrites the trailing X characters in place, so it needs a writable,
        // null-terminated buffer rather than the string's constant data.
        std::vector<char> buf(pattern.begin(), pattern.end());
        buf.push_back('\0');
        if (mkdtemp(buf.data())) _folder = buf.data();
        engine::Log::SetQuiet(true);
        _store = std::make_unique<engine::SqlitePreferenceStore>(_folder / "profile.db");
        // A profile of realistic size, so lookups walk a real table.
        for (int i = 0; i < 40; ++i) _store->SetInt("Key" + std::to_string(i), i);
    }
    ~ScratchProfile() {
        // The store goes first so that its database is closed before the folder is deleted. The
        // error_code overload keeps a failed removal from throwing out of the destructor.
        _store.reset();
        std::error_code ec;
        fs::remove_all(_folder, ec);
    }
    engine::SqlitePreferenceStore& Store() { return *_store; }

private:
    fs::path _folder;
    std::unique_ptr<engine::SqlitePreferenceStore> _store;
};

void BM_SqliteSetInt(benchmark::State& state) {
    ScratchProfile profile;
    int32_t value = 0;
    // The increment makes each write differ from the stored value. The key is not among the 40
    // filler keys, so the first set adds it and later ones replace it.
    for (auto _ : state) profile.Store().SetInt("UserFishCollected", ++value);
    benchmark::DoNotOptimize(profile.Store().GetInt("UserFishCollected", 0));
}
BENCHMARK(BM_SqliteSetInt);

void BM_SqliteSetString(benchmark::State& state) {
    ScratchProfile profile;
    std::string unlock = "10000000000000000000";
    size_t i = 0;
    for (auto _ : state) {
        // The codes of '0' and '1' differ only in the lowest bit, so the xor swaps them. The index
        // wraps at 20, so the length never changes while each write still carries a new string.
        unlock[i++ % unlock.size()] ^= 1;  // flips between '0' and '1'
        profile.Store().SetString("FishUnlock", unlock);
    }
    benchmark::DoNotOptimize(profile.Store().GetString("FishUnlock", ""));
}
BENCHMARK(BM_SqliteSetString);

}  // namespace

BENCHMARK_MAIN();
