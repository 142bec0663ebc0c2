// The content folder check the game makes before it starts: the shipped folder is complete, a
// missing or partial one is named with what it lacks, and the game stops with a non-zero exit.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "shell/ContentFolder.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

// A folder with a stand-in for everything the check looks for.
void FillContent(const fs::path& root) {
    // One file for each thing the check wants. The folders under Models, and Sounds, hold a single
    // file, so removing it leaves that part empty.
    for (const char* file : {"Data/BotInfo.json", "Data/BotBehaviour.json", "Data/ChallengeConfig.json",
                             "Data/ShopConfig.json", "Models/Effects/fish_head.json", "Sprites/Flags/DEF.svg",
                             "Models/Fishes/00_a.json", "Models/Weapons/0/0_a.json", "Models/Boss/0_a.json",
                             "Models/Trails/0_a.json", "Models/Maps/0_a.json", "Sounds/start.json"}) {
        fs::create_directories((root / file).parent_path());
        // Opening truncates and the temporary stream closes at the end of the statement, so the
        // function can be called again to restore a removed file.
        std::ofstream(root / file) << "{}";
    }
}

// Runs the game's binary; its exit status and what it wrote on stderr.
std::pair<int, std::string> RunGame(const std::string& args) {
    std::string out;
    // The order of the redirections matters: stderr is first pointed at the pipe, then stdout
    // alone is discarded. Swapped, both would be lost.
    FILE* p = popen((std::string(BLADEFIN_BINARY) + " " + args + " 2>&1 >/dev/null").c_str(), "r");
    if (!p) return {-1, out};
    char buf[512];
    while (fgets(buf, sizeof buf, p)) out += buf;
    const int status = pclose(p);
    // The value from pclose is a wait status, not an exit code. A process ended by a signal gives
    // -1, as does a failed popen, so a non-zero status alone does not prove an orderly stop; the
    // test also checks the message.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

}  // namespace

TEST(ContentFolder, TheShippedFolderIsCompleteAndEachMissingPartIsNamed) {
    EXPECT_TRUE(MissingContent(BLADEFIN_CONTENT_DIR).empty());
    test_support::TempFolder folder("content");
    FillContent(folder.Path());
    EXPECT_TRUE(MissingContent(folder.Path()).empty());
    struct Case {
        const char* removed;
        const char* named;
    };
    // Two kinds of requirement: a particular file is named without its extension, while a folder
    // that needs some content is named with a trailing slash.
    const Case cases[] = {
        {"Data/ShopConfig.json", "Data/ShopConfig"},
        {"Data/BotInfo.json", "Data/BotInfo"},
        {"Sprites/Flags/DEF.svg", "Sprites/Flags/DEF"},
        {"Models/Fishes/00_a.json", "Models/Fishes/"},
        {"Sounds/start.json", "Sounds/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.removed);
        // Puts back what the previous case removed, so exactly one part is missing and the
        // comparison below can demand a list of one.
        FillContent(folder.Path());
        fs::remove(folder.Path() / c.removed);
        EXPECT_EQ(MissingContent(folder.Path()), std::vector<std::string>{c.named});
        const std::string line = ContentFolderProblem(folder.Path());
        EXPECT_NE(line.find(folder.Path().string() + " is incomplete: it lacks " + c.named),
                  std::string::npos)
            << line;
    }
    // The last case left Sounds empty. After this refill the two problems below come from the path
    // itself: one that does not exist, and one that is a file.
    FillContent(folder.Path());
    EXPECT_NE(ContentFolderProblem(folder.Path() / "nowhere").find("nowhere does not exist"),
              std::string::npos);
    EXPECT_NE(
        ContentFolderProblem(folder.Path() / "Data" / "BotInfo.json").find("BotInfo.json is not a folder"),
        std::string::npos);
}

TEST(ContentFolder, TheGameStopsWithOneLineAndANonZeroExit) {
    test_support::TempFolder folder("content");
    FillContent(folder.Path());
    // Here the whole folder goes, not just its file; it is reported under the same kind of name as
    // an empty one.
    fs::remove_all(folder.Path() / "Models" / "Boss");
    struct Case {
        std::string content;
        std::string said;
    };
    const Case cases[] = {
        {"/nonexistent-bladefin-content", "/nonexistent-bladefin-content does not exist"},
        {folder.Path().string(), "is incomplete: it lacks Models/Boss/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content);
        // Both ways of running headless, by matches and by frames, must stop at the check.
        for (const char* mode : {"--headless --autoplay --matches 1", "--headless --frames 5"}) {
            const auto [status, err] = RunGame(std::string(mode) + " --quiet --content " + c.content);
            EXPECT_NE(status, 0) << mode;
            EXPECT_NE(err.find(c.said), std::string::npos) << err;
            // Counting newlines over all of stderr catches any further output after the message,
            // such as a start-up that carried on.
            EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << "one line: " << err;
        }
    }
}
