// Cost of profile reads and writes through UserData on the SQLite store. Nothing is cached, so each
// get is a lookup and each set a committed transaction.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/UserData.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/prefs/memory_preference_store.h"
#include "engine/prefs/preference_store.h"
#include "engine/prefs/sqlite_preference_store.h"

namespace {

namespace fs = std::filesystem;

// A played-in profile on disk, installed as the current store for the benchmark's lifetime.
class ScratchProfile {
public:
    ScratchProfile() {
        std::string pattern = (fs::temp_directory_path() / "bladefin-profile-bench-XXXXXX").string();
        std::vector<char> buf(pattern.begin(), pattern.end());
        buf.push_back('\0');
        if (mkdtemp(buf.data())) _folder = buf.data();
        engine::Log::SetQuiet(true);
        _engine.CreateScene("Game");
        engine::Prefs::Install(std::make_unique<engine::SqlitePreferenceStore>(_folder / "profile.db"));
        UserData::_userLevel(14);
        UserData::_userName("Nemo");
        UserData::_fishUnlockStatus("11010010000000000000");
        UserData::_selectedFish(3);
        for (int i = 0; i < 3; ++i) UserData::Instance()->SetChallengeData(i, 4);
    }
    ~ScratchProfile() {
        engine::Prefs::Install(std::make_unique<engine::MemoryPreferenceStore>());
        std::error_code ec;
        fs::remove_all(_folder, ec);
    }
    UserData* Data() { return UserData::Instance(); }

private:
    fs::path _folder;
    engine::Engine _engine{1};
};

void BM_ProfileReadLevel(benchmark::State& state) {
    ScratchProfile profile;
    for (auto _ : state) benchmark::DoNotOptimize(UserData::_userLevel());
}
BENCHMARK(BM_ProfileReadLevel);

void BM_ProfileReadSelectedFish(benchmark::State& state) {
    ScratchProfile profile;
    for (auto _ : state) benchmark::DoNotOptimize(UserData::_selectedFish());
}
BENCHMARK(BM_ProfileReadSelectedFish);

void BM_ProfileReadUnlockString(benchmark::State& state) {
    ScratchProfile profile;
    for (auto _ : state) benchmark::DoNotOptimize(UserData::_fishUnlockStatus());
}
BENCHMARK(BM_ProfileReadUnlockString);

void BM_ProfileReadNeverWritten(benchmark::State& state) {
    ScratchProfile profile;
    for (auto _ : state) benchmark::DoNotOptimize(UserData::_dailySpinTime());
}
BENCHMARK(BM_ProfileReadNeverWritten);

void BM_ProfileWriteInt(benchmark::State& state) {
    ScratchProfile profile;
    int32_t n = 0;
    for (auto _ : state) UserData::_userFishCollected(++n);
}
BENCHMARK(BM_ProfileWriteInt);

// One read and one write of the whole string.
void BM_ProfileWriteUnlockPosition(benchmark::State& state) {
    ScratchProfile profile;
    int n = 0;
    for (auto _ : state) {
        profile.Data()->SetFishUnlockStatus(n % 20, n & 1);
        ++n;
    }
}
BENCHMARK(BM_ProfileWriteUnlockPosition);

// What the results screen writes after a level-up: heads reset, level, an unlock and a selection.
void BM_ProfileLevelUpWrites(benchmark::State& state) {
    ScratchProfile profile;
    int n = 0;
    for (auto _ : state) {
        UserData::_userFishCollected(0);
        UserData::_userLevel(n % 37);
        profile.Data()->SetWeaponUnlockStatus(n % 20, 1);
        UserData::_selectedWeapon(n % 20);
        ++n;
    }
}
BENCHMARK(BM_ProfileLevelUpWrites);

// The shop's check on every visit, when nothing needs converting.
void BM_ProfileCheckConvertData(benchmark::State& state) {
    ScratchProfile profile;
    for (auto _ : state) profile.Data()->CheckConvertData();
}
BENCHMARK(BM_ProfileCheckConvertData);

}  // namespace

BENCHMARK_MAIN();
