// A writer killed with SIGKILL in the middle of a burst of profile writes: the next start must open the
// profile as it is (nothing set aside), with every value whole and nothing that was committed lost.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/UserData.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/prefs/memory_preference_store.h"
#include "engine/prefs/preference_store.h"
#include "engine/prefs/sqlite_preference_store.h"
#include "tests/support/TempFolder.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// One burst of the writes a match end and a shop visit make. Every value is derived from n, so a
// reader can tell a whole value from a torn one.
void WriteBurst(UserData* data, int32_t n) {
    UserData::_userLevel(n % 38);
    UserData::_userFishCollected(n);
    data->SetFishUnlockStatus(n % 20, n % 2);
    data->SetTrailUnlockStatus(n % 13, 1);
    UserData::_userName("Writer " + std::to_string(n));
    data->SetChallengeData(n % 3, n % 11);
    UserData::_dailySpinTime(UserData::FormatSpinTime(MakeLocalTime(2024, 1, 1) + std::chrono::seconds(n)));
    UserData::_totalSpinCount(n);  // last: the burst counter
}

[[noreturn]] void RunWriter(const fs::path& file, int readyFd) {
    Log::SetQuiet(true);
    Prefs::Install(std::make_unique<SqlitePreferenceStore>(file));
    UserData* data = UserData::Instance();
    int32_t n = UserData::_totalSpinCount();
    WriteBurst(data, ++n);
    char ready = 1;
    if (write(readyFd, &ready, 1) != 1) _exit(2);
    while (true) WriteBurst(data, ++n);
}

bool AllDigits(const std::string& s) {
    for (char c : s) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    }
    return true;
}

struct ChildGuard {
    pid_t pid = -1;
    ~ChildGuard() {
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }
};

}  // namespace

TEST(ProfileCrash, KilledWriterNeverLeavesAProfileThatFailsToOpen) {
    const test_support::TempFolder scratch("crash");
    ASSERT_FALSE(scratch.Path().empty());
    const fs::path folder = scratch.Path();
    const fs::path file = folder / "profile.db";

    Engine engine{3};
    engine.CreateScene("Game");
    int32_t lastCount = 0;
    constexpr int ROUNDS = 24;
    for (int round = 0; round < ROUNDS; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        ChildGuard child;
        child.pid = fork();
        ASSERT_GE(child.pid, 0);
        if (child.pid == 0) {
            close(fds[0]);
            RunWriter(file, fds[1]);
        }
        close(fds[1]);
        char ready = 0;
        ASSERT_EQ(read(fds[0], &ready, 1), 1) << "writer did not start";
        close(fds[0]);
        // Spread the kills over the burst: from at once to a few tens of milliseconds in.
        std::this_thread::sleep_for(std::chrono::microseconds((round * 7919) % 30000));
        ASSERT_EQ(kill(child.pid, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(child.pid, &status, 0), child.pid);
        child.pid = -1;
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

        LogCapture log;
        auto store = std::make_unique<SqlitePreferenceStore>(file);
        EXPECT_TRUE(store->IsPersistent());
        EXPECT_TRUE(store->SetAsidePath().empty()) << "the profile was taken for damaged";
        Prefs::Install(std::move(store));
        EXPECT_EQ(log.Count("Preferences:"), 0u);

        // At least the burst before the ready signal was committed, and nothing earlier was lost.
        const int32_t count = UserData::_totalSpinCount();
        EXPECT_GT(count, lastCount);
        lastCount = count;
        const std::string fish = UserData::_fishUnlockStatus();
        EXPECT_EQ(fish.size(), 20u);
        EXPECT_TRUE(AllDigits(fish)) << fish;
        EXPECT_EQ(UserData::_trailUnlockStatus().size(), 13u);
        EXPECT_EQ(UserData::_userName().rfind("Writer ", 0), 0u);
        EXPECT_TRUE(UserData::ParseSpinTime(UserData::_dailySpinTime()).has_value());
        // Keys are written one transaction each, in burst order: the counter is written last, so
        // the values before it come from the same burst or a later, unfinished one.
        EXPECT_GE(UserData::_userFishCollected(), count);
        EXPECT_LE(UserData::_userFishCollected(), count + 1);
        Prefs::Install(std::make_unique<MemoryPreferenceStore>());
    }
}
