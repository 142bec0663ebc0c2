// Every input a fuzz target once failed on (tests/fuzz/cases/<target>/<case>) replayed through the
// entry functions the fuzzers call, one test per case; and the shipped content, which must pass every
// check the fuzzers make.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "fuzz/entries/support.h"
#include "fuzz/fuzz_entries.h"

namespace {

namespace fs = std::filesystem;

const fs::path CASES = fs::path(__FILE__).parent_path() / "cases";
const fs::path CONTENT = BLADEFIN_CONTENT_DIR;

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct Case {
    std::string target;
    fs::path file;
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.target << "/" << c.file.filename().string();
}

std::vector<Case> KeptCases() {
    std::vector<Case> out;
    std::error_code ec;
    for (const auto& dir : fs::directory_iterator(CASES, ec)) {
        if (!dir.is_directory()) continue;
        for (const auto& f : fs::directory_iterator(dir.path(), ec))
            if (f.is_regular_file() && f.path().filename().string()[0] != '.')
                out.push_back({dir.path().filename().string(), f.path()});
    }
    std::sort(out.begin(), out.end(), [](const Case& a, const Case& b) { return a.file < b.file; });
    return out;
}

// Runs the entry in a child process, so a case that still crashes or hangs fails its own test
// instead of taking the whole run down. Empty when every check held.
std::string RunIsolated(fuzz::Entry entry, const std::string& input, int seconds) {
    int fds[2];
    if (pipe(fds) != 0) return "no pipe";
    const pid_t pid = fork();
    if (pid < 0) return "no fork";
    if (pid == 0) {
        close(fds[0]);
        const std::string problem = entry(input);
        fuzz::RemoveScratchFolders();
        if (!problem.empty() && write(fds[1], problem.data(), problem.size()) < 0) _exit(3);
        _exit(problem.empty() ? 0 : 1);
    }
    close(fds[1]);
    std::string message;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    bool timedOut = false;
    while (true) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            timedOut = true;
            break;
        }
        pollfd pfd{fds[0], POLLIN, 0};
        if (poll(&pfd, 1, static_cast<int>(left.count())) <= 0) continue;
        char buf[512];
        const ssize_t n = read(fds[0], buf, sizeof buf);
        if (n <= 0) break;  // the child closed its end: it has ended
        message.append(buf, static_cast<size_t>(n));
    }
    close(fds[0]);
    if (timedOut) kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    if (timedOut) return "did not finish within " + std::to_string(seconds) + " s";
    if (WIFSIGNALED(status)) return "crashed with signal " + std::to_string(WTERMSIG(status));
    if (WIFEXITED(status) && WEXITSTATUS(status) != 0 && message.empty())
        return "exited with status " + std::to_string(WEXITSTATUS(status));
    return message;
}

class FuzzCaseTest : public ::testing::TestWithParam<Case> {};

TEST_P(FuzzCaseTest, PassesItsTarget) {
    const Case& c = GetParam();
    const fuzz::Target* target = fuzz::FindTarget(c.target);
    ASSERT_NE(target, nullptr) << c.target << " is not a fuzz target (folder of " << c.file << ")";
    EXPECT_EQ(RunIsolated(target->entry, ReadAll(c.file), 30), "") << c.file;
}

std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
    std::string name = info.param.target + "_" + info.param.file.filename().string();
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Kept, FuzzCaseTest, ::testing::ValuesIn(KeptCases()), CaseName);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(FuzzCaseTest);

std::vector<fs::path> FilesUnder(const fs::path& dir, const std::string& ext) {
    std::vector<fs::path> out;
    for (const auto& f : fs::recursive_directory_iterator(dir))
        if (f.is_regular_file() && (ext.empty() || f.path().extension() == ext)) out.push_back(f.path());
    std::sort(out.begin(), out.end());
    return out;
}

// The seeds the fuzzers start from are the shipped files: each must already pass, or the fuzzers
// would report the content instead of the readers.
TEST(FuzzSeedsTest, ShippedTablesAndDescriptorsPass) {
    const std::vector<fs::path> tables = FilesUnder(CONTENT / "Data", ".json");
    ASSERT_FALSE(tables.empty());
    for (const fs::path& f : tables) EXPECT_EQ(fuzz::BotTables(ReadAll(f)), "") << f;
    EXPECT_EQ(fuzz::BotTables(""), "") << "an empty text reads the shipped tables";

    const std::vector<fs::path> descriptors = FilesUnder(CONTENT / "Models", ".json");
    ASSERT_GT(descriptors.size(), 20u);
    for (const fs::path& f : descriptors) EXPECT_EQ(fuzz::TemplateDescriptor(ReadAll(f)), "") << f;
}

// The shop and challenge targets start from the shipped tables, which read without a complaint;
// the other tables and an empty text are not theirs and must be told apart cleanly.
TEST(FuzzSeedsTest, ShippedShopAndChallengeTablesPass) {
    EXPECT_EQ(fuzz::ShopTable(ReadAll(CONTENT / "Data" / "ShopConfig.json")), "");
    EXPECT_EQ(fuzz::ChallengeTable(ReadAll(CONTENT / "Data" / "ChallengeConfig.json")), "");
    for (const fs::path& f : FilesUnder(CONTENT / "Data", ".json")) {
        EXPECT_EQ(fuzz::ShopTable(ReadAll(f)), "") << f;
        EXPECT_EQ(fuzz::ChallengeTable(ReadAll(f)), "") << f;
    }
    EXPECT_EQ(fuzz::ShopTable(""), "");
    EXPECT_EQ(fuzz::ChallengeTable(""), "");
}

TEST(FuzzSeedsTest, ShippedResourcePathsStayInside) {
    for (const fs::path& f : FilesUnder(CONTENT, "")) {
        std::string path = fs::relative(f, CONTENT).replace_extension().generic_string();
        EXPECT_EQ(fuzz::ResourcePath(path), "") << path;
    }
}

TEST(FuzzSeedsTest, HandWrittenInputsPass) {
    const struct {
        fuzz::Entry entry;
        std::string input;
    } cases[] = {
        {fuzz::SpinTime, "07/03/2024 18:05:09"},
        {fuzz::SpinTime, "7/4/2024 6:05 PM"},
        {fuzz::SpinTime, "12/31/9999 23:59:59"},
        {fuzz::SpinTime, "02/29/2023 12:00:00"},
        {fuzz::SpinTime, ""},
        {fuzz::ProfileValues, std::string("\x02\x05\x04"
                                          "1101"
                                          "\x0a\x00",
                                          9)},                              // short fish string, converted
        {fuzz::ProfileValues, std::string("\x04\x00\x12\x01\x0b\x00", 6)},  // fish 18 owned
        {fuzz::ProfileValues, std::string("\x02\x0f\x04../x\x0b\x00", 9)},  // avatar leading outside
        {fuzz::ResourcePath, "Data/leak"},
        {fuzz::ResourcePath, "Sprites/Out/secret"},
        {fuzz::ResourcePath, "Models/Twin/BotInfo"},
        {fuzz::ResourcePath, "Models/Weapons/02\nModels/Weapons/2\nModels/Weapons/10"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.entry(c.input), "") << fuzz::detail::Quoted(c.input);
}

}  // namespace
